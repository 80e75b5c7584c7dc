// A single pass over the tags, strict enough that any reasonable tokenizer sees the same ones: every tag
// ends at its first '>', with no '<' inside and its quotes paired, and comments and CDATA sections hold
// no '<'. What would leave room for another reading is refused. Text between tags is only looked at
// inside <integer>.
#include "engine/services/XmlPlistCheck.h"

#include <cstring>
#include <string_view>

#include "engine/services/BinaryPlistCheck.h"

namespace engine {

namespace {

// The plist element, the top object and the objects under it.
constexpr std::size_t kMaxElementDepth = 2 + kMaxPlistDepth;

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whether libplist reads the text as the number it says: decimal digits, a minus sign at most, no
// leading zero, from -2^63 to 2^64 - 1.
bool isExactInteger(std::string_view text) {
    text = trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    return text.size() < limit.size() || (text.size() == limit.size() && text <= limit);
}

}  // namespace

bool isSafeXmlPlist(const std::string& bytes, XmlPlistScan& scan, std::string& problem) {
    scan = {};
    const auto refuse = [&](const char* why) {
        problem = why;
        return false;
    };
    // The open elements; for each, where its dictionary's key count is (or npos).
    std::vector<std::pair<std::string_view, std::size_t>> open;
    const std::string_view xml = bytes;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        // A comment or CDATA section holds no '<' at all, so it hides no tag wherever a parser ends it.
        const bool comment = rest.substr(0, 4) == "<!--", cdata = rest.substr(0, 9) == "<![CDATA[";
        if (comment || cdata) {
            const std::size_t end = rest.find(comment ? "-->" : "]]>");
            if (end == std::string_view::npos) return true;  // unterminated: the parser refuses it
            if (rest.substr(1, end - 1).find('<') != std::string_view::npos)
                return refuse("a comment or CDATA section holds '<'");
            at += end + 3;
            continue;
        }
        // Any other tag ends at the first '>': it may hold no '<', and its quotes must pair up, so a
        // parser that honours quotes ends it there too.
        const std::size_t close = rest.find('>');
        if (close == std::string_view::npos) return true;
        const std::string_view tag = rest.substr(1, close - 1);
        if (tag.find('<') != std::string_view::npos) return refuse("a tag holds '<'");
        std::size_t quotes = 0, apostrophes = 0;
        for (const char c : tag) {
            quotes += c == '"';
            apostrophes += c == '\'';
        }
        if (quotes % 2 != 0 || apostrophes % 2 != 0) return refuse("a tag with an unpaired quote");
        at += close + 1;
        if (tag.empty() || tag.front() == '?' || tag.front() == '!') continue;  // declarations
        std::size_t nameEnd = tag.front() == '/' ? 1 : 0;
        while (nameEnd < tag.size() && isNameChar(tag[nameEnd])) ++nameEnd;
        if (tag.front() == '/') {
            if (open.empty() || open.back().first != tag.substr(1, nameEnd - 1))
                return refuse("a closing tag that closes no open element");
            open.pop_back();
            continue;
        }
        const std::string_view name = tag.substr(0, nameEnd);
        // Empty only as a bare "<name/>": with anything more a parser might take it for an opening tag.
        const bool empty = tag.back() == '/';
        if (empty && trimmed(tag.substr(nameEnd, tag.size() - 1 - nameEnd)).size() != 0)
            return refuse("an empty element with attributes");
        if (name.empty()) return refuse("a tag without a name");
        if (open.size() + 1 > kMaxElementDepth) return refuse("nested too deeply");
        if (name == "key" && !open.empty() && open.back().second != std::string_view::npos)
            ++scan.dictKeyCounts[open.back().second];
        std::size_t dict = std::string_view::npos;
        if (name == "dict") {
            dict = scan.dictKeyCounts.size();
            scan.dictKeyCounts.push_back(0);
        }
        if (name == "integer" && scan.inexact.empty()) {
            const std::string_view text = empty ? std::string_view() : xml.substr(at, xml.find('<', at) - at);
            if (!isExactInteger(text))
                scan.inexact = "the integer \"" + std::string(trimmed(text).substr(0, 40)) +
                               "\" is not a plain decimal within 64 bits";
        }
        if (!empty) open.emplace_back(name, dict);
    }
    return true;
}

}  // namespace engine
