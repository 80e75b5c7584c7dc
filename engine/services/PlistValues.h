// Reading libplist's scalar nodes: integers past 2^63 told from negative ones, and names of node types.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <plist/plist.h>

namespace engine {

/** The integer of a PLIST_UINT node as a signed 64-bit value. libplist keeps a negative number and one
    of 2^63 or more in the same 64 bits; the latter is saturated to INT64_MAX here, never wrapped. */
std::int64_t plistIntegerValue(plist_t node);
/** The integer of a PLIST_UINT node as exact decimal text ("-1", "18446744073709551615"). */
std::string plistIntegerText(plist_t node);
/** Calls `visit(key, value)` for each entry of a PLIST_DICT node, in the file's order. */
void forEachDictEntry(plist_t dict, const std::function<void(const char* key, plist_t value)>& visit);
/** The text of a PLIST_STRING node (empty for any other node). */
std::string plistText(plist_t node);
/** "an integer", "a boolean", "a text", "a real", "an array", "a dictionary", "a date", "data", ... for
    log lines. */
const char* plistTypeName(plist_t node);

}  // namespace engine
