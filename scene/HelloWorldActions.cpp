// The bottom-bar buttons, the back key, the yes/no questions' answers and the share after a screenshot.
#include "scene/HelloWorld.h"

using namespace engine;

namespace {
constexpr int kSkipTag = 4;
}  // namespace

void HelloWorld::menuCloseCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (item->getTag() == kSkipTag && _skipItem->isVisible()) {
        _isBallDestroy = true;
        _skipItem->setVisible(false);
    }
}

void HelloWorld::clickedPauseBtn() {}

void HelloWorld::onKeyReleased(int, Event*) {}

void HelloWorld::doPopUpItemClicked(UIPopUp*, bool) {}

void HelloWorld::alertAction(int, int) {}

void HelloWorld::alertExeBallDestroy() {}

void HelloWorld::afterCaptured(bool, const std::string&) {}
