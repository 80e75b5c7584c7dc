// The bottom-bar buttons, the back key, the yes/no questions' answers and the share after a screenshot.
#include "dialogs/LocalizedMessages.h"
#include "dialogs/UIPopUp.h"
#include "dialogs/UIToastMessage.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/AudioEngine.h"
#include "persistence/PlayerStatus.h"
#include "persistence/SavedGameJournal.h"
#include "platform/DateStamp.h"
#include "platform/DeviceServices.h"
#include "platform/StoreLink.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "scene/HelloWorld.h"
#include "screens/UIBtn.h"

using namespace engine;

namespace {
// Turns button presses, the back key and dialog answers into changes of the game's state. Most
// actions depend on _gameState: saving and resuming are offered between volleys, destroying the
// balls during one. A question goes out through showQuestion() with a tag, and the answer returns
// to doPopUpItemClicked(), which handles quit and save itself and passes the others to
// alertAction(). Pausing overwrites _gameState, so the callers of clickedPauseBtn() first keep the
// old value in _prevGameState. Sharing runs separately, from captureForShare() to afterCaptured().
constexpr float kConfirmedActionDelay = 0.1f;

void playButtonSound() {
    AudioEngine::getInstance().playEffect("sounds/button.mp3", false, 1.0f, 0.0f, 1.0f);
}
}  // namespace

void HelloWorld::menuCloseCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case SCENE_TAG_MENU_BUTTON:
            // Must come before clickedPauseBtn(), which sets GAME_PAUSE; afterwards the state to
            // return to would be lost.
            _prevGameState = _gameState;
            clickedPauseBtn();
            break;
        case SCENE_TAG_SAVE_BUTTON:
            playButtonSound();
            if (_gameState == GAME_READY) {
                showQuestion(QUESTION_SAVE, getLocalizedMessage(LOCALIZED_MESSAGE_ASK_SAVE));
            } else if (_gameState == GAME_SHOOTING) {
                showToast(LOCALIZED_MESSAGE_USE_IN_STOP_STATE);
            }
            break;
        case SCENE_TAG_RESUME_BUTTON:
            playButtonSound();
            // Checked before the state, so without a whole save the player gets this message even
            // while balls are flying.
            if (!SavedGameJournal::hasWholeSave()) {
                showToast(LOCALIZED_MESSAGE_NO_SAVED_DATA);
            } else if (_gameState == GAME_READY) {
                showQuestion(QUESTION_RESUME, getLocalizedMessage(LOCALIZED_MESSAGE_ASK_RESUME));
            } else if (_gameState == GAME_SHOOTING) {
                showToast(LOCALIZED_MESSAGE_USE_IN_STOP_STATE);
            }
            break;
        case SCENE_TAG_DESTROY_BUTTON:
            playButtonSound();
            if (_gameState == GAME_READY) {
                showToast(LOCALIZED_MESSAGE_USE_WHEN_BALL_MOVES);
            } else if (_gameState == GAME_SHOOTING) {
                // A visible count label is taken to mean that balls are still waiting to be
                // launched, so destroying is refused until it is hidden.
                if (_ballCountLabel->isVisible()) {
                    showToast(LOCALIZED_MESSAGE_USE_AFTER_ALL_FIRED);
                } else {
                    // Holds the game while the question is open. NO sets GAME_SHOOTING at once in
                    // alertAction(), YES only after the balls have burst.
                    _gameState = GAME_PAUSE;
                    showQuestion(QUESTION_DESTROY, getLocalizedMessage(LOCALIZED_MESSAGE_ASK_DESTROY));
                }
            }
            break;
        case SCENE_TAG_SKIP_BUTTON:
            if (_skipItem->isVisible()) {
                _isBallDestroy = true;
                _skipItem->setVisible(false);
            }
            break;
        default:
            break;
    }
}

void HelloWorld::clickedPauseBtn() {
    playButtonSound();
    _gameState = GAME_PAUSE;
    _isPauseShown = true;
    PlayerStatus* player = PlayerStatus::sharedInstance();
    UIBtn* overlay = UIBtn::create(player->getScore(), player->getBestScore(), "Zantic");
    overlay->setDelegate(this);
    overlay->setPosition(getVisibleCentre());
    addChild(overlay, 1, SCENE_TAG_PAUSE_OVERLAY);
    overlay->jumpAnimation();
}

void HelloWorld::onKeyReleased(int keyCode, Event*) {
    if (keyCode != kKeyCodeBack) return;
    switch (_gameState) {
        case GAME_MENU:
            // The name marks an open quit question, so a second press of the back key does not
            // stack another one on top.
            if (getChildByName("POPUP") == nullptr) showQuestion(QUESTION_QUIT, "Quit?", "POPUP");
            break;
        case GAME_READY:
        case GAME_SHOOTING:
        case GAME_TURN_END:
            _prevGameState = _gameState;
            clickedPauseBtn();
            break;
        case GAME_CONTINUE:
            // The same as the continue dialog's "End Game".
            if (getChildByName("RESULTBTN") == nullptr) showResultScreen("RESULTBTN");
            _gameState = GAME_PAUSE;
            _isPauseShown = false;
            _isResultShown = true;
            closeContinueDialog();
            break;
        case GAME_PAUSE:
            // Set before the replacement because the new scene is built within the next call. This
            // case also applies while the destroy question is open, since that too runs in
            // GAME_PAUSE.
            PlayerStatus::sharedInstance()->setGameState(1);
            replaceWithNewScene();
            break;
        default:
            break;
    }
}

// Turns the dialog's isNo into alertAction()'s yes, so YES arrives as 1. The tag is read from the
// pop-up, so it is removed last and must not be used after that.
void HelloWorld::doPopUpItemClicked(UIPopUp* popUp, bool isNo) {
    switch (popUp->getTag()) {
        case QUESTION_QUIT:
            if (!isNo) Director::getInstance().end();
            break;
        case QUESTION_SAVE:
            if (!isNo) saveCurrentState();
            break;
        default:
            alertAction(popUp->getTag(), isNo ? 0 : 1);
            break;
    }
    popUp->removeAllChildren();
    popUp->removeFromParent();
}

// NO to the resume question needs no action, because asking it never changed the state. YES only
// requests the advertisement; the resume itself waits for the host's answer.
void HelloWorld::alertAction(int tag, int yes) {
    if (yes == 0 && tag == QUESTION_DESTROY) {
        _gameState = GAME_SHOOTING;
    } else if (yes == 1 && tag == QUESTION_RESUME) {
        // Counted before the call: a host may answer within it.
        ++_resumeAdsAsked;
        DeviceServices::showRewardAd(kResumeAdKind);
    } else if (yes == 1 && tag == QUESTION_DESTROY) {
        // Runs after this call has returned and doPopUpItemClicked() has taken the question off
        // the scene. Until then the state stays GAME_PAUSE.
        scheduleOnce([this](float) { alertExeBallDestroy(); }, kConfirmedActionDelay, "alertExeBallDestroy");
    }
}

void HelloWorld::alertExeBallDestroy() {
    for (BallUnit* ball : _balls->getBallList()) {
        // Balls already marked for removal are passed over, so they do not burst a second time.
        if (ball && !ball->getIsRemoveSelf()) ball->onParticleExp(ball->getSprite()->getPosition());
    }
    _gameState = GAME_SHOOTING;
}

void HelloWorld::afterCaptured(bool succeeded, const std::string& path) {
    log("screen shot%s", path.c_str());
    const DateStamp stamp;
    // A failed capture still opens the share view with the link, only with an empty picture path.
    DeviceServices::showShareView(StoreLink::get(), succeeded ? path : std::string(), stamp.milliSecond());
}

void HelloWorld::captureForShare() {
    // The scene stays alive until its picture is taken, even if it is replaced meanwhile.
    RefPtr<HelloWorld> self(this);
    Director::getInstance().captureScreen(
        [self](bool succeeded, const std::string& path) { self->afterCaptured(succeeded, path); },
        "screenshot1.png");
}

void HelloWorld::showQuestion(int tag, const char* text, const std::string& name) {
    UIPopUp* popUp = UIPopUp::create(text);
    popUp->setTag(tag);
    if (!name.empty()) popUp->setName(name);
    popUp->setDelegate(this);
    popUp->setPosition(getVisibleCentre());
    addChild(popUp, 10);
    popUp->scaleAnimation();
}

void HelloWorld::showToast(Localized_Message message) {
    _toast->fadedAnimation(getLocalizedMessage(message));
}

// The values must be in PlayerStatus before saveCurrentStatePreference() stores them.
// buildBricksFromSave() reads back the hit points, ball count, saved score and used continue, so a
// counter added here needs its counterpart there.
void HelloWorld::saveCurrentState() {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->setBrickHP(_brickHP);
    player->setTotalBallCount(_totalBallCount);
    player->setSavedScore(player->getScore());
    player->setIndexCount(static_cast<int>(_bricks->getBrickList().size()));
    player->setIsRetryUsed(_isRetryUsed);
    const bool isSaved = player->saveCurrentStatePreference(_bricks->getBrickList());
    showToast(isSaved ? LOCALIZED_MESSAGE_STATUS_SAVED : LOCALIZED_MESSAGE_SAVE_FAILED);
}
