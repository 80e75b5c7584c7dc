// The application object: view set-up, audio preloading, the first scene, background and foreground.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "engine/render/View.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

// Launches the application object against the test's Director and AudioEngine, then reads back
// what it set up. The fixture first clears the view and sets the default frame size, so the view
// found after didFinishLaunching is the one made during launch. One test checks the launch
// results; the other launches, then sends the background and foreground events in that order.
class GameApplicationTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The application makes its own view, as at a real launch.
        Director::getInstance().setView(nullptr);
        // 480x720 is exactly 1.5 times the 320x480 design size, so both have the same shape.
        Director::getInstance().setDefaultFrameSize(Size(480, 720));
    }
};

TEST_F(GameApplicationTest, LaunchSetsTheViewPreloadsTheSoundsAndRunsTheGameScene) {
    GameApplication app;
    ASSERT_TRUE(app.didFinishLaunching());
    Director& director = Director::getInstance();
    ASSERT_NE(director.getView(), nullptr);
    EXPECT_EQ(director.getView()->getViewName(), "Zantic");
    EXPECT_EQ(director.getView()->getDesignResolutionSize(), Size(320, 480));
    EXPECT_EQ(director.getView()->getResolutionPolicy(), ResolutionPolicy::ShowAll);
    // 1024 / 480 is about 2.133.
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1024.0f / 480.0f);
    // The double comparison tolerates only a few units in the last place, so 1.0 / 60 would not
    // pass here: it differs from this literal by about 1.3e-9.
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 0.016666668);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(_backend.getTitle(), "Zantic");

    const std::vector<std::string> expected = {
        "sounds/intrometal.mp3", "sounds/tick2.mp3",  "sounds/tick3.mp3",
        "sounds/tick4.mp3",      "sounds/button.mp3", "sounds/intro.mp3",
        "sounds/gameover.mp3",   "sounds/menu.mp3",   "sounds/perfect.mp3"};
    const auto& preloads = AudioEngine::getInstance().getPreloads();
    // Stops the test on a wrong count, since the lines below index the list. The order of the
    // files matters as well.
    ASSERT_EQ(preloads.size(), expected.size());
    EXPECT_EQ(preloads[0].kind, AudioPreload::Kind::Music);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(preloads[i].file, expected[i]);

    ASSERT_NE(currentScene, nullptr);
    // The game scene object is a child of the scene the director runs, not the running scene
    // itself.
    EXPECT_EQ(currentScene->getParent(), director.getRunningScene());
}

TEST_F(GameApplicationTest, BackgroundStopsTheAnimationAndForegroundStartsItAgain) {
    GameApplication app;
    ASSERT_TRUE(app.didFinishLaunching());
    // Music has to be started first, or the check that it is not playing in the background would
    // prove nothing.
    AudioEngine::getInstance().playBackgroundMusic("sounds/intrometal.mp3", true);
    app.didEnterBackground();
    EXPECT_FALSE(Director::getInstance().isAnimating());
    EXPECT_FALSE(AudioEngine::getInstance().getMusicState().playing);
    app.willEnterForeground();
    EXPECT_TRUE(Director::getInstance().isAnimating());
}
