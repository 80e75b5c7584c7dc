// The scene's answers to the title menu.
#include "persistence/PlayerStatus.h"
#include "platform/DeviceServices.h"
#include "scene/HelloWorld.h"
#include "screens/UIMenu.h"

using namespace engine;

void HelloWorld::doMenuItemClicked(UIMenu* menu, MENU_TAG tag) {
    switch (tag) {
        case MENU_TAG_START:
            PlayerStatus::sharedInstance()->setGameState(0);
            menu->removeAllChildren();
            menu->removeFromParent();
            // From here on onTouchBegan accepts an aim.
            _gameState = GAME_READY;
            // Straight up, π/2. It must be set before drawRestingGuide, which draws with
            // _fireAngle.
            _fireAngle = 1.5707964f;
            drawRestingGuide();
            break;
        case MENU_TAG_LEADERBOARD:
            // This and sharing leave the menu open and the game state as it was.
            DeviceServices::showLeaderboard();
            break;
        case MENU_TAG_SHARE:
            captureForShare();
            break;
        default:
            break;
    }
}
