// The scene's answers to the pause overlay.
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "persistence/PlayerStatus.h"
#include "platform/DeviceServices.h"
#include "scene/HelloWorld.h"
#include "screens/UIBtn.h"

using namespace engine;

void HelloWorld::doBtnItemClicked(UIBtn* overlay, BTN_TAG tag) {
    log("btn tag %d", static_cast<int>(tag));
    switch (tag) {
        case BTN_TAG_HOME:
            // Set before the scene is replaced, so the value is already in the shared player
            // status when the new scene is made.
            PlayerStatus::sharedInstance()->setGameState(1);
            replaceWithNewScene();
            break;
        case BTN_TAG_RESUME:
            // With a result shown there is no game to go back to, so resuming leads to a new
            // scene, just as home does.
            if (_isResultShown) {
                PlayerStatus::sharedInstance()->setGameState(1);
                replaceWithNewScene();
            } else {
                overlay->removeAllChildren();
                overlay->removeFromParent();
                _isPauseShown = false;
                // Goes back to the state saved in _prevGameState; if that was shooting, onDraw
                // carries on with the volley.
                _gameState = _prevGameState;
            }
            break;
        case BTN_TAG_LEADERBOARD:
            DeviceServices::showLeaderboard();
            break;
        case BTN_TAG_SHARE:
            captureForShare();
            break;
        default:
            break;
    }
}

void HelloWorld::doBtnItemEndShowBannder() {}

// Stores the choice and applies it at once to effects and music. Muting sets the volume to 0 and
// does not stop the music.
void HelloWorld::doBtnItemVolumn(bool isSoundOff) {
    PlayerStatus::sharedInstance()->setIsSoundOff(isSoundOff);
    const float volume = isSoundOff ? 0.0f : 1.0f;
    AudioEngine::getInstance().setEffectsVolume(volume);
    AudioEngine::getInstance().setBackgroundMusicVolume(volume);
}
