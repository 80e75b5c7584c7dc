// A hostile host behind the real JNI bridge: every method throwing, answers of kinds the game never asked
// for, answers that reach a scene built after the request, and two answers to one request. Nothing may
// crash or leave an exception pending, and each request is answered once at most, whatever its kind.
#include <climits>
#include <functional>

#include "dialogs/UIEndGame.h"
#include "platform/DeviceServices.h"
#include "tests/platform/jni/JniTestSupport.h"
#include "tests/scene/HelloWorldTestAccess.h"

namespace {

using namespace jni_test;

class JniHostAnswersTest : public JniBridgeTest {
  protected:
    static long countLogLines(const std::string& part) {
        long count = 0;
        for (const std::string& line : engine::getLogLines()) count += line.find(part) != std::string::npos;
        return count;
    }
    /** A game over with its continue dialog open, the player's "continue" chosen: the host has been asked
        for the advertisement of kind 0. */
    HelloWorld* askForTheContinue() {
        HelloWorld* scene = startGame();
        reachGameOver(scene);
        EXPECT_EQ(scene->getGameState(), GAME_CONTINUE);
        scene->doEndGameItemClicked(dynamic_cast<UIEndGame*>(scene->getChildByTag(102)), true);
        return scene;
    }
    /** Runs `n` ticks; how many times the current scene changed meanwhile. */
    static int ticksCountingRebuilds(int n) {
        int rebuilds = 0;
        for (int i = 0; i < n; ++i) {
            const HelloWorld* before = currentScene;
            ticks(1);
            rebuilds += currentScene != before;
        }
        return rebuilds;
    }
};

TEST_F(JniHostAnswersTest, AHostWhoseEveryMethodThrowsLeavesNothingPendingAndTheGamePlaysOn) {
    setThrowIn("*");
    const std::vector<platform_test::HostOperation> operations = platform_test::everyHostOperation();
    for (const platform_test::HostOperation& op : operations) op.invoke();
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(countLogLines(" threw java.lang.IllegalStateException: no "),
              static_cast<long>(operations.size()));

    // A scene is built (its score report throws), a game ends, and the continue's advertisement cannot be
    // shown: the dialog stays up and live, so the player can still end the game.
    HelloWorld* scene = askForTheContinue();
    ticks(120);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(scene->getGameState(), GAME_CONTINUE);
    auto* dialog = dynamic_cast<UIEndGame*>(scene->getChildByTag(102));
    ASSERT_NE(dialog, nullptr);
    scene->doEndGameItemClicked(dialog, false);
    EXPECT_TRUE(scene->getIsResultShown());
    EXPECT_EQ(jvmSaid().find("WARNING"), std::string::npos) << jvmSaid();
}

TEST_F(JniHostAnswersTest, AnswersOfKindsNobodyAskedForChangeNothing) {
    HelloWorld* scene = startGame();
    const int kinds[] = {-1, 2, 99, INT_MIN, INT_MAX, 1, 0};
    for (const int kind : kinds) {
        callNative("successRewardAd", kind);
        callNative("failedRewardAd", kind);
    }
    EXPECT_EQ(ticksCountingRebuilds(60), 0);
    EXPECT_EQ(currentScene, scene);
    EXPECT_EQ(scene->getGameState(), GAME_READY);
    EXPECT_EQ(countLogLines("; ignored"), 2L * static_cast<long>(std::size(kinds)));

    // Nor does an answer of another kind stand in for the one asked for.
    scene->alertAction(0, 1);  // the resume question's YES: an advertisement of kind 1
    callNative("successRewardAd", 2);
    EXPECT_EQ(ticksCountingRebuilds(60), 0);
    callNative("successRewardAd", 1);
    EXPECT_EQ(ticksCountingRebuilds(60), 1);
}

TEST_F(JniHostAnswersTest, EachRequestTakesOneAnswerHoweverManyCome) {
    const struct {
        const char* name;
        const char* within;  // answers given inside the request's call
        int later;           // answers given by the host afterwards, alternating success and failure
    } ways[] = {{"two answers later", "", 2},
                {"two within the call", "both", 0},
                {"one within, one later", "success", 1}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        engine::clearLog();
        setAnswerWithin(way.within);
        // The continue: the bricks are set back once, and the second answer finds no continue open.
        HelloWorld* scene = askForTheContinue();
        for (int i = 0; i < way.later; ++i) callNative(i % 2 == 0 ? "successRewardAd" : "failedRewardAd", 0);
        ticks(10);
        EXPECT_EQ(scene->getGameState(), GAME_READY);
        EXPECT_TRUE(scene->getIsRetryUsed());
        EXPECT_EQ(scene->getChildByTag(102), nullptr);
        EXPECT_EQ(countLogLines("_adState == 0 size"), 1);
        EXPECT_EQ(countLogLines("reward answer 0: no continue is open; ignored"), 1);

        // The resume: the scene is rebuilt once, and the rebuilt scene is not rebuilt again.
        scene->alertAction(0, 1);
        for (int i = 0; i < way.later; ++i) callNative(i % 2 == 0 ? "successRewardAd" : "failedRewardAd", 1);
        EXPECT_EQ(ticksCountingRebuilds(120), 1);
        EXPECT_EQ(countLogLines("reward answer 1: no resume was asked; ignored"), 1);
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST_F(JniHostAnswersTest, AnAnswerAfterTheSceneWasReplacedFindsANewSceneThatAskedNothing) {
    const struct {
        const char* name;
        int ticksAfterReplacement;  // 0: during the 0.6 s transition
    } moments[] = {{"during the transition", 0}, {"after it", 60}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        // The continue and the resume both asked of the host, then the player leaves for a new game: the
        // back key over the continue shows the result screen, and over the result screen starts anew.
        HelloWorld* asked = askForTheContinue();
        asked->alertAction(0, 1);
        asked->onKeyReleased(engine::kKeyCodeBack, nullptr);
        asked->onKeyReleased(engine::kKeyCodeBack, nullptr);
        HelloWorld* fresh = currentScene;
        ASSERT_NE(fresh, asked);
        ticks(moment.ticksAfterReplacement);

        callNative("successRewardAd", 0);
        callNative("failedRewardAd", 1);
        EXPECT_EQ(ticksCountingRebuilds(120), 0);
        EXPECT_EQ(currentScene, fresh);
        EXPECT_EQ(fresh->getGameState(), GAME_MENU);
        EXPECT_FALSE(fresh->getIsRetryUsed());
        EXPECT_NE(fresh->getChildByTag(100), nullptr) << "the new scene's title menu stays";
    }

    // An answer the old scene took just before it was replaced: its rebuild goes with it.
    HelloWorld* asked = startGame();
    asked->alertAction(0, 1);
    callNative("successRewardAd", 1);  // the rebuild waits 0.1 s
    HelloWorldTestAccess::replaceWithNewScene(asked);
    const HelloWorld* fresh = currentScene;
    EXPECT_EQ(ticksCountingRebuilds(120), 0);
    EXPECT_EQ(currentScene, fresh);
}

}  // namespace
