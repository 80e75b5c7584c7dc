// A single pass over the tags. Comments, CDATA sections, processing instructions and the document type
// hold no elements and are skipped whole; text between tags is only looked at inside <integer>.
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
    // The open elements; for each, where its dictionary's key count is (or npos).
    std::vector<std::pair<std::string_view, std::size_t>> open;
    const std::string_view xml = bytes;
    std::size_t at = 0;
    auto skipPast = [&](std::string_view end) {
        const std::size_t found = xml.find(end, at);
        at = found == std::string_view::npos ? xml.size() : found + end.size();
    };
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        if (rest.substr(0, 4) == "<!--") {
            skipPast("-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            skipPast("]]>");
        } else if (rest.substr(0, 2) == "<?") {
            skipPast("?>");
        } else if (rest.substr(0, 2) == "<!") {
            // A document type, with its internal subset in brackets when it has one.
            const std::size_t bracket = xml.find('[', at), close = xml.find('>', at);
            skipPast(bracket < close ? "]>" : ">");
        } else if (rest.substr(0, 2) == "</") {
            std::size_t end = 2;
            while (end < rest.size() && isNameChar(rest[end])) ++end;
            const std::string_view name = rest.substr(2, end - 2);
            if (open.empty() || open.back().first != name) {
                problem = "a closing tag that closes no open element";
                return false;
            }
            open.pop_back();
            at += end;
            skipPast(">");
        } else {
            std::size_t end = 1;
            while (end < rest.size() && isNameChar(rest[end])) ++end;
            const std::string_view name = rest.substr(1, end - 1);
            // The tag's end, past quoted attribute values, which may hold '>'.
            char quote = 0;
            while (end < rest.size() && (quote != 0 || rest[end] != '>')) {
                if (quote == 0 && (rest[end] == '"' || rest[end] == '\'')) {
                    quote = rest[end];
                } else if (quote == rest[end]) {
                    quote = 0;
                }
                ++end;
            }
            if (name.empty()) {
                ++at;
                continue;
            }
            const bool empty = end < rest.size() && rest[end - 1] == '/';
            at += end < rest.size() ? end + 1 : end;
            if (name == "key" && !open.empty() && open.back().second != std::string_view::npos)
                ++scan.dictKeyCounts[open.back().second];
            std::size_t dict = std::string_view::npos;
            if (name == "dict") {
                dict = scan.dictKeyCounts.size();
                scan.dictKeyCounts.push_back(0);
            }
            if (name == "integer" && scan.inexact.empty()) {
                const std::string_view text =
                    empty ? std::string_view() : xml.substr(at, xml.find('<', at) - at);
                if (!isExactInteger(text))
                    scan.inexact = "the integer \"" + std::string(trimmed(text).substr(0, 40)) +
                                   "\" is not a plain decimal within 64 bits";
            }
            // An empty element is an object too, as deep as any other.
            if (open.size() + 1 > kMaxElementDepth) {
                problem = "nested too deeply";
                return false;
            }
            if (!empty) open.emplace_back(name, dict);
        }
    }
    return true;
}

}  // namespace engine
