// A new game scene in place of a played one frees everything the old one held.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

namespace {

class SceneReplacementTest : public SceneTest {
  protected:
    // Starts a game in the running scene, fires one volley up and to the left and plays it to its end.
    void playOneVolley() {
        currentScene->doMenuItemClicked(dynamic_cast<UIMenu*>(currentScene->getChildByTag(100)),
                                        MENU_TAG_START);
        engine::AutoreleasePool::getInstance().drain();
        ticks(10);
        drag(100, 300, 130, 270);
        ticks(900);
    }
    // The 0.6 s zoom-and-flip and a few ticks after it, with the pool drained.
    void replaceAndSettle() {
        HelloWorldTestAccess::replaceWithNewScene(currentScene);
        ticks(60);
        engine::AutoreleasePool::getInstance().drain();
    }
};

TEST_F(SceneReplacementTest, AReplacementAfterAPlayedTurnReturnsTheLiveObjectCountToWhereItWas) {
    startScene();
    playOneVolley();
    ASSERT_EQ(PlayerStatus::sharedInstance()->getScore(), 2) << "the volley ended its turn";
    replaceAndSettle();
    const long settled = engine::Ref::getLiveObjectCount();
    const HelloWorld* second = currentScene;

    playOneVolley();
    ASSERT_EQ(currentScene, second);
    ASSERT_EQ(PlayerStatus::sharedInstance()->getScore(), 2);
    replaceAndSettle();
    EXPECT_NE(currentScene, second);
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), settled);
}

}  // namespace
