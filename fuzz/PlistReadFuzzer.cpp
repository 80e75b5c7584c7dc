// Any bytes as a property-list file, read the way the game reads its files: parsed, and flattened to
// the texts of a dictionary.
// fuzz runs: 30000
#include <plist/plist.h>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::writeInput("input.plist", data, size);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    plist_t root = nullptr;
    if (files.readPlistFile(path, &root)) plist_free(root);
    const engine::ValueMap map = files.getValueMapFromFile(path);
    // What was read must write back and read again to the same texts.
    if (!map.empty()) {
        if (!files.writeValueMapToFile(map, path) || files.getValueMapFromFile(path) != map) std::abort();
    }
    return 0;
}
