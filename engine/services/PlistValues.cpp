// libplist 2.2 offers no sign test for integers; the node's own XML text carries the sign.
#include "engine/services/PlistValues.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Whether a node whose 64 bits read as negative holds an unsigned value of 2^63 or more.
bool isLargeUnsigned(plist_t node) {
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (xml == nullptr) return false;
    const char* value = std::strstr(xml, "<integer>");
    // The sign would stand right after the tag: "<integer>-1" is negative,
    // "<integer>18446744073709551615" is large. Without the tag the answer is false, so callers
    // keep the negative reading.
    const bool large = value != nullptr && value[std::strlen("<integer>")] != '-';
    plist_to_xml_free(xml);
    return large;
}

}  // namespace

std::int64_t plistIntegerValue(plist_t node) {
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    const auto value = static_cast<std::int64_t>(raw);
    // Only a value with its top bit set needs the XML rendering, so ordinary numbers skip that
    // cost. For 2^63 the cast gives INT64_MIN, and INT64_MAX is returned instead.
    if (value < 0 && isLargeUnsigned(node)) return std::numeric_limits<std::int64_t>::max();
    return value;
}

std::string plistIntegerText(plist_t node) {
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    const auto value = static_cast<std::int64_t>(raw);
    // The unsigned bits are the true number here: 2^64-1 would otherwise print as "-1".
    if (value < 0 && isLargeUnsigned(node)) return std::to_string(raw);
    return std::to_string(value);
}

void forEachDictEntry(plist_t dict, const std::function<void(const char* key, plist_t value)>& visit) {
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    if (iter == nullptr) return;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, iter, &key, &value);
        // libplist leaves the key null once the entries run out, which is the loop's only exit.
        if (key == nullptr) break;
        visit(key, value);
        // The key is an allocation handed over by libplist and dies after the visit, so a visitor
        // that wants to keep it must copy it. The value still belongs to the dictionary and must
        // not be freed.
        std::free(key);
    }
    std::free(iter);
}

std::string plistText(plist_t node) {
    if (plist_get_node_type(node) != PLIST_STRING) return {};
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text ? text : "";
    // The getter returns an allocated copy, released once its text is in the result; freeing null
    // is harmless.
    std::free(text);
    return result;
}

const char* plistTypeName(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN:
            return "a boolean";
        case PLIST_UINT:
            return "an integer";
        case PLIST_REAL:
            return "a real";
        case PLIST_STRING:
            return "a text";
        case PLIST_ARRAY:
            return "an array";
        case PLIST_DICT:
            return "a dictionary";
        case PLIST_DATE:
            return "a date";
        case PLIST_DATA:
            return "data";
        case PLIST_KEY:
            return "a key";
        case PLIST_UID:
            return "a uid";
        case PLIST_NONE:
            break;
    }
    return "an unknown value";
}

}  // namespace engine
