#include "persistence/PlayerStatus.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SavedGame.h"
#include "persistence/SavedGameJournal.h"
#include "playfield/Monster.h"

namespace {
const char* const kBestScoreKey = "BEST_SCORE";
const char* const kSaveTutorialKey = "SAVE_TUTORIAL";
const char* const kPullTutorialKey = "PULL_TUTORIAL";

const char* const kBrickHPKey = "Brick_HP";
const char* const kTotalBallCountKey = "Total_Ball_Count";
const char* const kSavedScoreKey = "Saved_Score";
const char* const kFirePosXKey = "Fire_Pos_X";
const char* const kRetryUsedKey = "Retry_Used";
const char* const kIndexCountKey = "Index_Count";

// Six bricks and six gaps of 6 units fill the visible width.
constexpr float kBrickGapTotal = 36.0f;
constexpr int kBricksPerRow = 6;
constexpr int kRestoredParticleCount = 40;

// Truncation toward zero; a value no int can hold (never a launch x on screen) is kept in range.
int truncatedToInt(float value) {
    if (std::isnan(value)) return 0;
    const float truncated = std::trunc(value);
    if (truncated <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (truncated >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

// The saved game's half in the store: its counters and the digest that ties them to the bricks file.
const char* const kSavedGameKeys[] = {
    kBrickHPKey,    kTotalBallCountKey,          kSavedScoreKey, kFirePosXKey, kRetryUsedKey,
    kIndexCountKey, SavedGameJournal::kDigestKey};

std::map<std::string, engine::SettingsValue> storedSavedGame(engine::SettingsStore& store) {
    std::map<std::string, engine::SettingsValue> stored;
    const std::map<std::string, engine::SettingsValue>& all = store.getAll();
    for (const char* key : kSavedGameKeys) {
        if (const auto it = all.find(key); it != all.end()) stored.emplace(key, it->second);
    }
    return stored;
}

// Puts back what storedSavedGame read before a save replaced it. A key it did not find reads as its
// default again, except the digest: a store without one took any bricks file, so the one in place now
// gets the digest that takes it.
void restoreSavedGame(engine::SettingsStore& store,
                      const std::map<std::string, engine::SettingsValue>& stored) {
    for (const char* key : kSavedGameKeys) {
        const auto it = stored.find(key);
        if (it == stored.end()) {
            if (std::string_view(key) == SavedGameJournal::kDigestKey) {
                store.setIntegerForKey(
                    key, SavedGameJournal::digestOf(
                             engine::FileUtils::getInstance().getValueMapFromFile(SavedGame::getFilePath())));
            } else if (std::string_view(key) == kRetryUsedKey) {
                store.setBoolForKey(key, false);
            } else {
                store.setIntegerForKey(key, 0);
            }
        } else if (const bool* flag = std::get_if<bool>(&it->second)) {
            store.setBoolForKey(key, *flag);
        } else {
            store.setIntegerForKey(key, std::get<int>(it->second));
        }
    }
}

// The stored launch x when it is a place in the field; otherwise the scene's own start, the middle.
float storedLaunchX(engine::SettingsStore& store) {
    const engine::Director& director = engine::Director::getInstance();
    const float left = director.getVisibleOrigin().x;
    const float width = director.getVisibleSize().width;
    if (store.hasKey(kFirePosXKey)) {
        const float x = static_cast<float>(store.getIntegerForKey(kFirePosXKey, 0));
        if (x > left && x < left + width) return x;
    }
    return left + width / 2.0f;
}
}  // namespace

PlayerStatus* PlayerStatus::sharedInstance() {
    // A function-local static is constructed exactly once even with concurrent first calls.
    static PlayerStatus* instance = new PlayerStatus();
    return instance;
}

PlayerStatus::PlayerStatus() {
    _isUsedTutorial = false;
    _gameState = 0;
    _usedPullCount = 0;
    playerStateSetUp();
}

void PlayerStatus::playerStateSetUp() {
    _score = 1;
    _bestScore = 1;
    _isSoundOff = false;
    retryBricks.clear();
    retryPositions.clear();
    _brickHP = 10;
    _totalBallCount = 1;
    _savedScore = 1;
    _indexCount = 1;
    _isResumeStart = false;
    _isRetryUsed = false;
    _isEndlessContinue = false;
    const engine::Director& director = engine::Director::getInstance();
    _firePosX = director.getVisibleSize().width / 2.0f + director.getVisibleOrigin().x;
}

void PlayerStatus::loadPreference() {
    retryBricks.clear();
    retryPositions.clear();
    _score = 1;
    _bestScore = engine::SettingsStore::getInstance().getIntegerForKey(kBestScoreKey, 0);
}

void PlayerStatus::savePreference() {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.setIntegerForKey(kBestScoreKey, _bestScore);
    store.flush();
}

void PlayerStatus::loadTutorial() {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    _isUsedTutorial = store.getBoolForKey(kSaveTutorialKey, false);
    _usedPullCount = store.getIntegerForKey(kPullTutorialKey, 0);
}

void PlayerStatus::saveTutorial() {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.setBoolForKey(kSaveTutorialKey, _isUsedTutorial);
    store.setIntegerForKey(kPullTutorialKey, _usedPullCount);
    store.flush();
}

bool PlayerStatus::saveCurrentStatePreference(engine::RefList<Monster> bricks) {
    // The bricks file would be written while the counters stay in memory: no resume could find them.
    if (engine::SettingsStore::getInstance().getKeepsChangesInMemory()) {
        engine::log("the game is not saved: this run keeps its changes in memory");
        return false;
    }
    SavedGameJournal::settle();
    engine::ValueMap entries;
    int index = 0;
    for (Monster* brick : bricks) {
        if (brick == nullptr) continue;
        const engine::Vec2 position = brick->getSprite()->getPosition();
        SavedGame::writeBrick(
            entries, index,
            {position.x, position.y, brick->getHp(), brick->getHpMax(), brick->getBrickType()});
        ++index;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string pending = SavedGameJournal::getPendingFilePath();
    if (!files.writeValueMapToFile(entries, pending)) {
        engine::logWarning("the game could not be saved; the previous save is kept");
        return false;
    }

    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    const std::map<std::string, engine::SettingsValue> previous = storedSavedGame(store);
    store.setIntegerForKey(kBrickHPKey, getBrickHP());
    store.setIntegerForKey(kTotalBallCountKey, getTotalBallCount());
    store.setIntegerForKey(kSavedScoreKey, getSavedScore());
    store.setIntegerForKey(kFirePosXKey, truncatedToInt(getFirePosX()));
    store.setBoolForKey(kRetryUsedKey, getIsRetryUsed());
    store.setIntegerForKey(kIndexCountKey, getIndexCount());
    store.setIntegerForKey(SavedGameJournal::kDigestKey, SavedGameJournal::digestOf(entries));
    if (!store.flush()) {
        // Back to the counters on disk, which still belong to the old bricks file.
        files.removeFile(pending);
        store.reload();
        engine::logWarning("the game could not be saved; the previous save is kept");
        return false;
    }
    if (files.renameFile(pending, SavedGame::getFilePath())) return true;
    // The bricks file cannot be replaced (immutable, or a folder in its place), so no later resume could
    // complete this save either: it fails, and the counters of the previous one go back to the store.
    restoreSavedGame(store, previous);
    if (store.flush()) {
        files.removeFile(pending);
    } else {
        engine::logWarning("the counters of the previous save cannot be stored back");
    }
    engine::logWarning("the game could not be saved; the previous save is kept");
    return false;
}

void PlayerStatus::loadCurrentStatePreference(engine::Layer* layer) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    setBrickHP(store.getIntegerForKey(kBrickHPKey, 0));
    setTotalBallCount(store.getIntegerForKey(kTotalBallCountKey, 0));
    setSavedScore(store.getIntegerForKey(kSavedScoreKey, 0));
    setIndexCount(store.getIntegerForKey(kIndexCountKey, 0));
    setFirePosX(storedLaunchX(store));
    setIsRetryUsed(store.getBoolForKey(kRetryUsedKey, false));

    restoredBricks.clear();
    SavedGameJournal::settle();
    const std::string path = SavedGame::getFilePath();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) return;
    const engine::ValueMap entries = SavedGame::readFile();
    if (entries.empty()) {
        engine::log("Error reading plist:");
        return;
    }
    if (!SavedGameJournal::belongsToCounters(entries)) {
        engine::log("saved game refused: the bricks file does not belong to the stored counters");
        return;
    }

    const float side = (engine::Director::getInstance().getVisibleSize().width - kBrickGapTotal) /
                       static_cast<float>(kBricksPerRow);
    int count = getIndexCount();
    if (count > SavedGame::kMaxBricks) {
        engine::log("saved game lists %d bricks; %d at most are rebuilt", count, SavedGame::kMaxBricks);
        count = SavedGame::kMaxBricks;
    }
    for (int i = 0; i < count; ++i) {
        const std::optional<SavedGame::Brick> saved = SavedGame::readBrick(entries, i);
        Monster* brick = nullptr;
        if (saved) {
            brick =
                Monster::create(engine::Vec2(saved->x, saved->y), engine::Size(side, side), 2.0f, saved->hp,
                                saved->hpMax, SavedGame::brickColor(saved->hp, saved->hpMax),
                                kRestoredParticleCount, static_cast<Brick_Type>(saved->type), 0.0f, layer);
        }
        if (brick == nullptr) {
            // Past a damaged entry the rest of the file is not trusted; the bricks before it are kept.
            engine::log("saved brick %d cannot be restored; %d of %d bricks restored", i, i, getIndexCount());
            return;
        }
        restoredBricks.pushBack(brick);
    }
}
