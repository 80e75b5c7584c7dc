// The check made before libplist parses a binary property list: what it must turn away, and that real
// lists pass.
#include <cstdint>
#include <string>
#include <vector>

#include <plist/plist.h>

#include "ServicesTestSupport.h"
#include "engine/services/BinaryPlistCheck.h"

namespace engine::testing {
namespace {

TEST(BinaryPlistCheck, TurnsAwayWhatLibplistWouldChokeOn) {
    std::vector<std::string> bomb;  // each array holds the next one twice: 2^21 nodes once expanded
    // Object i is an array naming object i + 1 twice. Twenty such arrays and one integer take just
    // 62 bytes, so a limit on file size or on stored objects would not notice the expansion.
    for (int i = 0; i < 20; ++i) bomb.push_back(bytesOf({0xA2, i + 1, i + 1}));
    bomb.push_back(bytesOf({0x10, 0x01}));
    const struct {
        const char* name;
        // A std::string with its own length, since most cases hold NUL bytes.
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"too short", "bplist00", "too short for a binary property list"},
        {"array holding itself", binaryList({bytesOf({0xA1, 0x00})}), "nested too deeply"},
        {"shared references", binaryList(bomb), "too many objects"},
        // 2^17 references in one array, turned away before any of them is collected.
        {"huge array",
         binaryList({bytesOf({0xAF, 0x12, 0x00, 0x02, 0x00, 0x00}) + std::string(131072, '\0')}),
         "too many objects"},
        {"NUL in a UTF-16 key", binaryList({bytesOf({0xD1, 1, 2}), bytesOf({0x61, 0, 0}), bytesOf({0x09})}),
         "a text holds a NUL"},
        {"NUL in a text", binaryList({bytesOf({0xA1, 1}), bytesOf({0x53, 'a', 0, 'b'})}),
         "a text holds a NUL"},
        {"number as a key", binaryList({bytesOf({0xD1, 1, 1}), bytesOf({0x10, 0x05})}),
         "a dictionary key that is no text"},
        {"reference to no object", binaryList({bytesOf({0xA1, 7})}), "a reference to no object"},
        {"text past the end", binaryList({bytesOf({0x5F, 0x10, 0x7F, 'a'})}), "a text or data past the end"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        std::string problem;
        EXPECT_FALSE(isSafeBinaryPlist(bad.bytes, problem));
        // The whole message is compared, so each list must be refused for its own defect and not
        // for another one met earlier.
        EXPECT_EQ(problem, bad.problem);
    }
}

TEST(BinaryPlistCheck, LetsThroughWhatLibplistWrites) {
    plist_t root = plist_new_dict();
    // Text beyond ASCII is stored as UTF-16, where a plain "c" has a zero byte. The search for NUL
    // must therefore go by 16-bit units, not by bytes.
    plist_dict_set_item(root, "text", plist_new_string("caf\xc3\xa9 \xed\x95\x9c"));
    // More than 14 characters do not fit the length held in the marker byte, so a separate length
    // follows it. The 20 items of the list below take the same path.
    plist_dict_set_item(root, "long", plist_new_string(std::string(300, 'x').c_str()));
    plist_dict_set_item(root, "count", plist_new_uint(~std::uint64_t{0}));
    plist_dict_set_item(root, "ratio", plist_new_real(0.25));
    plist_t list = plist_new_array();
    for (int i = 0; i < 20; ++i) plist_array_append_item(list, plist_new_bool(i % 2));
    plist_dict_set_item(root, "list", list);
    // The ban on NUL holds for texts only; raw data may contain it.
    plist_dict_set_item(root, "blob", plist_new_data("\0\1", 2));
    char* data = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &data, &length);
    const std::string bytes(data, length);
    // The bytes were copied just above, so the library's buffer can go. Freeing the root also
    // frees the nodes that were set into it.
    plist_to_bin_free(data);
    plist_free(root);
    std::string problem;
    EXPECT_TRUE(isSafeBinaryPlist(bytes, problem)) << problem;
}

}  // namespace
}  // namespace engine::testing
