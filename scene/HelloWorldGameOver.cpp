// Game over: the test after each turn, the continue's set-back, the continue dialog's and the result
// screen's answers.
#include "dialogs/UIEndGame.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/AudioEngine.h"
#include "persistence/PlayerStatus.h"
#include "platform/DeviceServices.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"
#include "screens/UIResult.h"

using namespace engine;

namespace {
// The test that waits for the scene to come back to the turn end (a pause opened during the 0.4 s wait).
const char* const kWaitingCheckKey = "checkGameOver";
}  // namespace

void HelloWorld::checkGameOver() {
    // A volley fired during the wait runs in the frame loop, which works only while shooting; its own turn
    // end checks again.
    if (_gameState == GAME_SHOOTING) return;
    if (_gameState != GAME_TURN_END) {
        schedule(
            [this](float) {
                if (_gameState != GAME_TURN_END && _gameState != GAME_SHOOTING) return;
                unschedule(kWaitingCheckKey);
                checkGameOver();
            },
            kTickSeconds, Node::kRepeatForever, 0.0f, kWaitingCheckKey);
        return;
    }
    _gameState = GAME_READY;
    _isGameOverDue = false;
    if (isBrickAtGameOverLine(0.0f)) gameOverControlFunc();
}

bool HelloWorld::isBrickAtGameOverLine(float drop) const {
    for (const Monster* brick : _bricks->getBrickList()) {
        if (!brick) continue;
        const Sprite* sprite = brick->getSprite();
        const float h = sprite->getContentSize().height;
        if (sprite->getPositionY() + drop - h / 2.0f <= _groundY + h / 2.0f) return true;
    }
    return false;
}

void HelloWorld::planRetryBricks() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->retryBricks.clear();
    player->retryPositions.clear();

    const RefList<Monster>& bricks = _bricks->getBrickList();
    const Monster* front = nullptr;
    for (const Monster* brick : bricks) {
        if (brick) {
            front = brick;
            break;
        }
    }
    if (!front) return;

    // The line of the top row and the (negative) step from one row to the next one below.
    const double H = visible.height;
    const double top = static_cast<double>(origin.y) + H - H / 12.0 - static_cast<double>(_brickHeight) / 2.0;
    const double step = -(static_cast<double>(_brickHeight) + static_cast<double>(_retryRowFactor));
    const double frontY = front->getSprite()->getPositionY();

    // How far the front row has come decides how many rows go up and which rows are kept.
    bool keepAll = false;
    int rowsUp = 0;
    double keepAtOrBelow = 0.0;
    if (frontY >= top + 3.1 * step) {
        keepAll = true;
    } else if (frontY >= top + 4.1 * step) {
        rowsUp = 1;
        keepAtOrBelow = top + 2.0 * step;
    } else if (frontY >= top + 5.1 * step) {
        rowsUp = 2;
        keepAtOrBelow = top + 3.0 * step;
    } else {
        rowsUp = _retryRowCount;
        keepAtOrBelow = top + 4.0 * step;
    }
    for (Monster* brick : bricks) {
        if (!brick) continue;
        const Vec2 at = brick->getSprite()->getPosition();
        if (!keepAll && !(static_cast<double>(at.y) <= keepAtOrBelow)) continue;
        player->retryBricks.pushBack(brick);
        player->retryPositions.emplace_back(at.x, static_cast<float>(at.y - rowsUp * step));
    }
}

void HelloWorld::gameOverControlFunc() {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    planRetryBricks();
    AudioEngine::getInstance().playEffect("sounds/gameover.mp3", false, 1.0f, 0.0f, 1.0f);
    if (player->getScore() > player->getBestScore()) {
        player->setBestScore(player->getScore());
        player->savePreference();
    }
    DeviceServices::updateTopScore(player->getScore());

    if (_isRetryUsed && !player->getIsEndlessContinue()) {
        showResultScreen("");
        return;
    }
    _gameState = GAME_CONTINUE;
    UIEndGame* dialog = UIEndGame::create();
    dialog->setPosition(getVisibleCentre());
    dialog->setDelegate(this);
    addChild(dialog, 1, SCENE_TAG_CONTINUE_DIALOG);
    dialog->scaleAnimation();
    // The one answer this game over takes (the dialog can ask the host again and again).
    _isContinueOffered = true;
}

void HelloWorld::retryFunc() {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    AudioEngine::getInstance().stopBackgroundMusic(false);
    _guideDraw->clear();
    _touchDraw->clear();

    RefList<Monster>& bricks = _bricks->getBrickList();
    for (Monster* brick : bricks) {
        if (!brick) continue;
        // A brick that does not come back leaves the game without a burst.
        if (!player->retryBricks.contains(brick)) brick->removeBurstEffect();
        brick->removeFromParent();
    }
    bricks.clear();
    log("size %zd", bricks.size());

    for (std::size_t i = 0; i < player->retryBricks.size() && i < player->retryPositions.size(); ++i) {
        Monster* brick = player->retryBricks[i];
        brick->getSprite()->setPosition(player->retryPositions[i]);
        bricks.pushBack(brick);
        _bricks->addChild(brick);
    }
    player->retryBricks.clear();
    player->retryPositions.clear();

    _fireAngle = 1.5707964f;
    drawRestingGuide();
    _isDelayGameStart = false;
    _isFired = false;
    _isAimMoved = false;
    if (_brickHP > 10) _brickHP -= _retryRowCount;
    _gameState = GAME_READY;
}

void HelloWorld::doEndGameItemClicked(UIEndGame* endGame, bool continueChosen) {
    if (continueChosen) {
        DeviceServices::showRewardAd(kContinueAdKind);
        return;
    }
    showResultScreen("");
    if (endGame) {
        endGame->removeAllChildren();
        endGame->removeFromParent();
    }
}

void HelloWorld::doResultItemClicked(UIResult* result, RESULT_TAG tag) {
    log("RESULT_TAG tag %d", static_cast<int>(tag));
    switch (tag) {
        case RESULT_TAG_RETRY:
            if (!_isResultShown) {
                if (result) {
                    result->removeAllChildren();
                    result->removeFromParent();
                }
                _gameState = _prevGameState;
                return;
            }
            PlayerStatus::sharedInstance()->setGameState(1);
            replaceWithNewScene();
            break;
        case RESULT_TAG_LEADERBOARD:
            DeviceServices::showLeaderboard();
            break;
        case RESULT_TAG_SHARE:
            captureForShare();
            break;
        default:
            break;
    }
}

void HelloWorld::closeContinueDialog() {
    if (Node* endGame = getChildByTag(SCENE_TAG_CONTINUE_DIALOG)) {
        log("endGame != NULL");
        endGame->removeAllChildren();
        endGame->removeFromParent();
    }
}

void HelloWorld::showResultScreen(const std::string& name) {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    _gameState = GAME_PAUSE;
    _isPauseShown = false;
    UIResult* result = UIResult::create(player->getScore(), player->getBestScore(), "Game Result");
    result->setDelegate(this);
    if (!name.empty()) result->setName(name);
    result->setPosition(getVisibleCentre());
    addChild(result, 1, SCENE_TAG_RESULT_SCREEN);
    result->jumpAnimation();
    _isResultShown = true;
    // Behind the result screen the game is over: a late answer to the continue must not restore bricks.
    _isContinueOffered = false;
}
