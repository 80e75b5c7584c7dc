// The host bridge over JNI in a real JVM: a stand-in of the host activity loads the game's library, every
// host operation arrives there with its arguments, what throws or is missing leaves nothing pending, and
// both native methods, found by the JVM under their JNI names, reach the current game scene.
#include "platform/DeviceServices.h"
#include "platform/jni/JniNativeCalls.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;

TEST_F(JniBridgeTest, LoadingTheHostClassPointsTheGamesCallsAtIt) {
    EXPECT_NE(dynamic_cast<JniNativeCalls*>(DeviceServices::getNativeCalls()), nullptr);
}

TEST_F(JniBridgeTest, EveryOperationArrivesWithItsArguments) {
    std::vector<std::string> expected;
    for (const platform_test::HostOperation& op : platform_test::everyHostOperation()) {
        op.invoke();
        expected.push_back(recordOf(op));
    }
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_FALSE(env->ExceptionCheck());
    // Every reference a call makes is let go: a thread of the game never returns to Java to drop them,
    // and the checking JVM warns once a frame holds more than its capacity.
    for (int i = 0; i < 100; ++i) DeviceServices::showShareView("link", "path", i);
    EXPECT_EQ(takeCalls().size(), 100u);
    EXPECT_EQ(jvmSaid().find("WARNING"), std::string::npos) << jvmSaid();
}

TEST_F(JniBridgeTest, AnExceptionFromTheHostIsLoggedAndCleared) {
    setThrowIn("showToastMessage");
    DeviceServices::showToastMessage("one");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(
        logged("HostActivity.showToastMessage(Ljava/lang/String;)V threw "
               "java.lang.IllegalStateException: no showToastMessage today"));
    DeviceServices::showToastMessage("two");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"showToastMessage(two)"});
    EXPECT_EQ(jvmSaid().find("WARNING"), std::string::npos) << jvmSaid();
}

TEST_F(JniBridgeTest, AMethodOrClassTheHostLacksIsSkippedSilently) {
    NativeCallInterface* calls = DeviceServices::getNativeCalls();
    EXPECT_TRUE(calls->hasStaticMethod(kHostActivityClass, "showRewardAd", "(I)V"));
    EXPECT_FALSE(calls->hasStaticMethod(kHostActivityClass, "showRewardAd", "()V"));
    EXPECT_FALSE(calls->hasStaticMethod(kHostActivityClass, "showLeaderboard", "()V"));
    EXPECT_FALSE(calls->hasStaticMethod("NoSuchActivity", "showBanner", "()V"));
    calls->callStaticVoidMethod(kHostActivityClass, "showRewardAd", "()V", {});
    calls->callStaticVoidMethod("NoSuchActivity", "showBanner", "()V", {});
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(engine::getLogLines().empty());
}

TEST_F(JniBridgeTest, BothNativeMethodsReachTheCurrentScene) {
    HelloWorld* scene = startGame();
    reachGameOver(scene);
    ASSERT_EQ(scene->getGameState(), GAME_CONTINUE);

    callNative("successRewardAd", 0);
    EXPECT_EQ(scene->getGameState(), GAME_READY);
    EXPECT_TRUE(scene->getIsRetryUsed());
    EXPECT_EQ(scene->getChildByTag(102), nullptr);

    scene->alertAction(QUESTION_RESUME, 1);  // the resume's advertisement, asked of the host
    callNative("failedRewardAd", 1);
    ticks(6);
    EXPECT_NE(currentScene, scene) << "the resume rebuilds the scene";
    // The rebuilt scene reports its score to the host as every new scene does.
    const std::vector<std::string> calls = takeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "showRewardAd(1)");
    EXPECT_EQ(calls.back(), "updateTopScoreLeaderboard(1)");
}

TEST(JniStrings, Utf8BecomesUtf16WithSurrogatesAndReplacements) {
    EXPECT_EQ(JniNativeCalls::toUtf16("a점ス🎉"), u"a점ス🎉");
    EXPECT_EQ(JniNativeCalls::toUtf16("\xff"
                                      "b"),
              u"\uFFFDb");
    EXPECT_EQ(JniNativeCalls::toUtf16(""), u"");
}

}  // namespace
