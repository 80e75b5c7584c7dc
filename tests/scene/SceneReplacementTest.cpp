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

TEST_F(SceneReplacementTest, AGameOverTheContinueAndAResumeLeaveNothingOfTheSceneBehind) {
    // Each new scene draws the same first row, so that two of them hold the same objects.
    startScene();
    engine::seedRandom(7);
    replaceAndSettle();
    const long fresh = engine::Ref::getLiveObjectCount();

    // A game to its end: game over, the continue, the second game over, a new game from the result screen.
    playOneVolley();
    reachGameOver(currentScene);
    currentScene->successRewardAd(0);
    ASSERT_TRUE(currentScene->getIsRetryUsed());
    reachGameOver(currentScene);
    ASSERT_TRUE(currentScene->getIsResultShown());
    engine::seedRandom(7);
    currentScene->doResultItemClicked(nullptr, RESULT_TAG_RETRY);
    ticks(60);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), fresh);

    // A save resumed twice: the second rebuilt scene stands where the first stood.
    playOneVolley();
    const engine::RefList<Monster>& field = currentScene->getBricks()->getBrickList();
    PlayerStatus::sharedInstance()->setIndexCount(static_cast<int>(field.size()));
    ASSERT_TRUE(PlayerStatus::sharedInstance()->saveCurrentStatePreference(field));
    const auto resume = [this] {
        currentScene->alertExeReplaceScene();
        ticks(60);
        engine::AutoreleasePool::getInstance().drain();
        ASSERT_GT(currentScene->getBricks()->getBrickList().size(), 6u) << "the saved field came back";
    };
    resume();
    const long resumed = engine::Ref::getLiveObjectCount();
    resume();
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), resumed);
}

}  // namespace
