// Game over: the test after each turn, the continue's set-back, the continue dialog's and the result
// screen's answers.
#include "engine/runtime/Director.h"
#include "persistence/PlayerStatus.h"
#include "scene/HelloWorld.h"
#include "screens/UIResult.h"

using namespace engine;

namespace {
constexpr int kResultTag = 103;
}  // namespace

void HelloWorld::checkGameOver() {}

void HelloWorld::gameOverControlFunc() {}

void HelloWorld::retryFunc() {}

void HelloWorld::doEndGameItemClicked(UIEndGame*, bool) {}

void HelloWorld::doResultItemClicked(UIResult*, RESULT_TAG) {}

void HelloWorld::showResultScreen(const std::string& name) {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    PlayerStatus* player = PlayerStatus::sharedInstance();
    _gameState = GAME_PAUSE;
    _isPauseShown = false;
    UIResult* result = UIResult::create(player->getScore(), player->getBestScore(), "Game Result");
    result->setDelegate(this);
    if (!name.empty()) result->setName(name);
    result->setPosition(visible.width / 2.0f + origin.x, visible.height / 2.0f + origin.y);
    addChild(result, 1, kResultTag);
    result->jumpAnimation();
    _isResultShown = true;
}
