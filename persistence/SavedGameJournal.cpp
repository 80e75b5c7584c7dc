// The digest that ties the bricks file to the stored counters, and the completion of interrupted saves.
#include "persistence/SavedGameJournal.h"

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SavedGame.h"

namespace {
// These are the 32-bit FNV-1a parameters. Stored digests were made with them, so changing either
// one makes belongsToCounters refuse bricks saved earlier.
constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

void mix(std::uint32_t& hash, const std::string& text) {
    for (const char c : text) {
        // The cast keeps the digest the same on every platform: where char is signed, a byte above
        // 0x7f would otherwise widen to a negative number and flip the upper 24 bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    // A separator after each text, so that ("ab", "c") and ("a", "bc") differ.
    hash *= kFnvPrime;
}
}  // namespace

std::string SavedGameJournal::getPendingFilePath() {
    return SavedGame::getFilePath() + ".pending";
}

std::int32_t SavedGameJournal::digestOf(const engine::ValueMap& bricks) {
    std::uint32_t hash = kFnvOffsetBasis;
    for (const auto& [key, text] : bricks) {
        mix(hash, key);
        mix(hash, text);
    }
    // Clearing the top bit keeps the result from turning negative. An empty map mixes nothing and
    // gives 2166136261 − 2147483648 = 18652613, not 0.
    return static_cast<std::int32_t>(hash & 0x7fffffffu);
}

void SavedGameJournal::settle() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string pending = getPendingFilePath();
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    // A waiting file may be the save another process is making right now.
    if (store.getKeepsChangesInMemory() || !files.isFileExist(pending)) return;
    // Here a missing digest means the counters were not stored, so the waiting file is dropped;
    // belongsToCounters takes the same absence as acceptance.
    const bool isStored = store.hasKey(kDigestKey) &&
                          store.getIntegerForKey(kDigestKey) == digestOf(files.getValueMapFromFile(pending));
    if (isStored) {
        engine::logInfo("completing the saved game interrupted after its counters were stored");
        files.renameFile(pending, SavedGame::getFilePath());
    } else {
        engine::logInfo("dropping a saved game interrupted before its counters were stored");
        files.removeFile(pending);
    }
}

bool SavedGameJournal::belongsToCounters(const engine::ValueMap& bricks) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    if (!store.hasKey(kDigestKey)) return true;
    return store.getIntegerForKey(kDigestKey) == digestOf(bricks);
}

bool SavedGameJournal::hasWholeSave() {
    // Settling comes first because it may create the bricks file: after a crash during the first
    // save only the waiting file exists.
    settle();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = SavedGame::getFilePath();
    if (!files.isFileExist(path)) return false;
    if (!belongsToCounters(SavedGame::readFile())) {
        engine::log("saved game refused: the bricks file does not belong to the stored counters");
        return false;
    }
    return true;
}
