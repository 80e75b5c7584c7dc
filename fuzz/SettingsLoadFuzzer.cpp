// Any bytes as settings.plist: loaded, read under the game's keys, flushed, and loaded again. No byte of
// the input may be lost: it is either in the new file or in a copy kept beside it.
// fuzz runs: 20000
#include <plist/plist.h>

#include "engine/services/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeInput(engine::SettingsStore::kFileName, data, size);
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.resetForTests();
    store.getIntegerForKey("BEST_SCORE");
    store.getBoolForKey("SAVE_TUTORIAL");
    store.getIntegerForKey("PULL_TUTORIAL");
    store.setIntegerForKey("Index_Count", 3);
    const auto values = store.getAll();
    const std::size_t others = plist_dict_get_size(store.getOtherValues());
    if (!store.flush()) std::abort();

    store.resetForTests();
    if (store.getAll() != values || plist_dict_get_size(store.getOtherValues()) != others) std::abort();
    store.resetForTests();
    return 0;
}
