// The process-wide player record: scores, tutorial counters, the continue and resume hand-overs.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefList.h"

namespace engine {
class Layer;
}
class Monster;

class PlayerStatus {
  public:
    /** The single instance, created on first use. */
    static PlayerStatus* sharedInstance();

    /** Sets the values of a fresh player record; called by the constructor only. */
    void playerStateSetUp();
    /** Empties the continue lists, sets the score to 1 and reads the best score from the store. */
    void loadPreference();
    /** Stores the best score and flushes the store. */
    void savePreference();
    /** Reads the tutorial flag and the hint count from the store. */
    void loadTutorial();
    /** Stores the tutorial flag and the hint count, then flushes the store. */
    void saveTutorial();
    /** Saves the game: the bricks' positions, hit points and kinds to the bricks file (replacing it),
        then brick HP, total ball count, saved score, fire x (truncated), retry used and index count
        to the store with the bricks' digest, which is flushed. The counters are the caller's to set
        first. All or nothing: false, with the previous save kept whole, when a half cannot be written. */
    bool saveCurrentStatePreference(engine::RefList<Monster> bricks);
    /** Reads the six saved counters, then rebuilds the saved bricks into `restoredBricks` (emptied
        first), their bursts going on `layer`. Stops at the first brick the file cannot describe and after
        SavedGame::kMaxBricks; restores none from a bricks file the counters were not saved with. */
    void loadCurrentStatePreference(engine::Layer* layer);

    int getScore() const { return _score; }
    void setScore(int score) { _score = score; }
    int getBestScore() const { return _bestScore; }
    void setBestScore(int score) { _bestScore = score; }
    bool getIsSoundOff() { return _isSoundOff; }
    void setIsSoundOff(bool off) { _isSoundOff = off; }
    int getBrickHP() const { return _brickHP; }
    void setBrickHP(int hp) { _brickHP = hp; }
    int getTotalBallCount() const { return _totalBallCount; }
    void setTotalBallCount(int count) { _totalBallCount = count; }
    int getSavedScore() const { return _savedScore; }
    void setSavedScore(int score) { _savedScore = score; }
    int getIndexCount() const { return _indexCount; }
    void setIndexCount(int count) { _indexCount = count; }
    float getFirePosX() const { return _firePosX; }
    void setFirePosX(float x) { _firePosX = x; }
    bool getIsResumeStart() const { return _isResumeStart; }
    void setIsResumeStart(bool resume) { _isResumeStart = resume; }
    bool getIsRetryUsed() const { return _isRetryUsed; }
    void setIsRetryUsed(bool used) { _isRetryUsed = used; }
    bool getIsUsedTutorial() const { return _isUsedTutorial; }
    void setIsUsedTutorial(bool used) { _isUsedTutorial = used; }
    void setGameState(int state) { _gameState = state; }
    int getUsedPullCount() const { return _usedPullCount; }
    void setUsedPullCount(int count) { _usedPullCount = count; }
    /** A test tool for soak runs: every game over offers the continue, not only the first of a game, so
        one game scene can live for thousands of turns. Off in a fresh record. */
    bool getIsEndlessContinue() const { return _isEndlessContinue; }
    void setIsEndlessContinue(bool endless) { _isEndlessContinue = endless; }

    /** Bricks kept at game over for a continue, and where each is put back. */
    engine::RefList<Monster> retryBricks;
    std::vector<engine::Vec2> retryPositions;
    /** Bricks rebuilt from the saved game, adopted by the next game scene. */
    engine::RefList<Monster> restoredBricks;

  private:
    PlayerStatus();

    int _score = 1;
    int _bestScore = 1;
    bool _isSoundOff = false;
    int _brickHP = 10;
    int _totalBallCount = 1;
    int _savedScore = 1;
    int _indexCount = 1;
    float _firePosX = 0.0f;
    bool _isResumeStart = false;
    bool _isRetryUsed = false;
    bool _isUsedTutorial = false;
    int _gameState = 0;
    int _usedPullCount = 0;
    bool _isEndlessContinue = false;
};
