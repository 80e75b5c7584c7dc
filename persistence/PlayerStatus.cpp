#include "persistence/PlayerStatus.h"

#include "engine/runtime/Director.h"
#include "engine/services/SettingsStore.h"
#include "playfield/Monster.h"

namespace {
const char* const kBestScoreKey = "BEST_SCORE";
const char* const kSaveTutorialKey = "SAVE_TUTORIAL";
const char* const kPullTutorialKey = "PULL_TUTORIAL";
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
