// A fresh game scene: layout, state, preferences, tutorial and hint, and the title menu's start.
#include <cmath>

#include "app/GameApplication.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

// The scale is worked out by a static function of the height alone, so no application or scene is
// needed.
TEST(GameApplication, ContentScaleFollowsFrameHeightWithStrictThresholds) {
    struct Case {
        float height;
        float factor;
    };
    // The heights sit on both sides of each limit. 480 still gives 1, while 481 gives 1024 / 480,
    // about 2.13; 1024 keeps that factor, and 1025 moves on to 2048 / 480, about 4.27.
    const Case cases[] = {{320, 1.0f},
                          {480, 1.0f},
                          {481, 1024.0f / 480.0f},
                          {1024, 1024.0f / 480.0f},
                          {1025, 2048.0f / 480.0f},
                          {2048, 2048.0f / 480.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(GameApplication::contentScaleForFrameHeight(c.height), c.factor) << c.height;
    }
}

// Checks the scene as built, before a frame has run or the menu has been used.
TEST_F(SceneTest, FreshStartShowsTheTitleMenuAndTenBallsAtTheBottomCentre) {
    HelloWorld* scene = startScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getGameState(), GAME_MENU);
    // Set although nothing has been played yet; code that returns to the previous state gets this
    // value on a new scene.
    EXPECT_EQ(scene->getPrevGameState(), GAME_SHOOTING);
    EXPECT_EQ(scene->getBallCountLabel()->getString(), "X10");
    EXPECT_EQ(scene->getScoreLabel()->getString(), "1");
    EXPECT_FALSE(scene->getSkipItem()->isVisible());
    EXPECT_FLOAT_EQ(scene->getGroundY(), 40.0f);
    EXPECT_FLOAT_EQ(scene->getBrickHeight(), 48.0f);
    // The resting ball's centre lies 8 above the ground at 40 and in the middle of the 320 wide
    // layout.
    EXPECT_EQ(scene->getBallSprite()->getPosition(), Vec2(160, 48));
    EXPECT_FALSE(scene->getNextBallSprite()->isVisible());
    ASSERT_NE(scene->getChildByTag(100), nullptr);
    EXPECT_EQ(scene->getChildByTag(100)->getPosition(), Vec2(160, 240));
    EXPECT_EQ(PlayerStatus::sharedInstance()->getBestScore(), 0);

    // The ball-count label sits right of the ball, left-aligned.
    Label* label = scene->getBallCountLabel();
    // The label is placed by its centre, so half its width is added to keep its left edge 16 from
    // the ball's centre however long the text is.
    EXPECT_FLOAT_EQ(label->getPositionX(), 160 + label->getContentSize().width / 2 + 16);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);

    // Intro sound, and the current score reported to the leaderboard.
    ASSERT_FALSE(AudioEngine::getInstance().getEffectRecord().empty());
    EXPECT_EQ(AudioEngine::getInstance().getEffectRecord().front().file, "sounds/intro.mp3");
    ASSERT_EQ(HostCallRecord::getInstance().getCalls().size(), 1u);
    EXPECT_EQ(HostCallRecord::getInstance().getCalls()[0].method, "updateTopScoreLeaderboard");
}

// Positions are derived from the menu button's own size, so the test follows a change of the
// button picture but not of the formulas.
TEST_F(SceneTest, BottomBarButtonsFollowTheLayoutFormulas) {
    HelloWorld* scene = startScene();
    Menu* menu = scene->getButtonMenu();
    auto pos = [&](int tag) { return menu->getChildByTag(tag)->getPosition(); };
    const float wm = menu->getChildByTag(0)->getContentSize().width;
    const float h = menu->getChildByTag(0)->getContentSize().height;
    EXPECT_EQ(pos(0), Vec2(320 - wm, h / 2 + 3));
    EXPECT_EQ(pos(3), Vec2(wm, h / 2 + 3));
    // Save and resume mirror each other about x = 160. With a width of 40 they would stand at 98
    // and 222, which add up to 320.
    EXPECT_FLOAT_EQ(pos(1).x, wm + wm + wm / 2 - 2);
    EXPECT_FLOAT_EQ(pos(2).x, 320 - wm - wm - wm / 2 + 2);
    EXPECT_FALSE(menu->getChildByTag(4)->isVisible());
    ASSERT_NE(menu->getChildByTag(4)->getChildByName("LabelPull"), nullptr);
}

// Building the scene is enough to mark the tutorial as seen and to raise the hint's counter from 0
// to 1, even though the hand stays hidden behind the tutorial.
TEST_F(SceneTest, FirstRunShowsTheTutorialAndCountsTheHintWhileHidingIt) {
    HelloWorld* scene = startScene();
    EXPECT_TRUE(scene->getIsTutorialOn());
    EXPECT_FALSE(scene->getPullHand()->isVisible());
    EXPECT_TRUE(SettingsStore::getInstance().getBoolForKey("SAVE_TUTORIAL"));
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("PULL_TUTORIAL"), 1);
}

// Covers the last build that shows the hand and the first that does not.
TEST_F(SceneTest, HintHandAnimatesOnLaterBuildsUntilItWasCountedThreeTimes) {
    SettingsStore::getInstance().setBoolForKey("SAVE_TUTORIAL", true);
    // With 2 counted, this build still shows the hand and raises the counter to 3, the value at
    // which the next build hides it.
    SettingsStore::getInstance().setIntegerForKey("PULL_TUTORIAL", 2);
    HelloWorld* scene = startScene();
    EXPECT_FALSE(scene->getIsTutorialOn());
    EXPECT_TRUE(scene->getPullHand()->isVisible());
    EXPECT_EQ(scene->getPullHand()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("PULL_TUTORIAL"), 3);

    // Takes down the first scene but leaves the settings alone, since the second build has to read
    // the 3 written by the first.
    Director::getInstance().reset();
    AutoreleasePool::getInstance().drain();
    // Emptied here so that the check at the end sees the second build's writes, of which there
    // must be none.
    SettingsStore::getInstance().clearWriteRecord();
    HelloWorld* again = startScene();
    EXPECT_FALSE(again->getPullHand()->isVisible());
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("PULL_TUTORIAL"), 3);
    EXPECT_TRUE(SettingsStore::getInstance().getWriteRecord().empty());
}

TEST_F(SceneTest, TutorialCaptionCyclesAndTheCircleHidesWhileDropShows) {
    HelloWorld* scene = startScene();
    // The scene offers no getter for these two nodes, so they are found by a feature: the hand by
    // its caption child, the circle by its anchor point.
    Node* hand = nullptr;
    Node* circle = nullptr;
    for (Node* child : scene->getChildren()) {
        if (child->getChildByName("LabelDesc")) hand = child;
    }
    ASSERT_NE(hand, nullptr);
    auto caption = [&] { return dynamic_cast<Label*>(hand->getChildByName("LabelDesc"))->getString(); };
    for (Node* child : scene->getChildren()) {
        if (child->getAnchorPoint() == Vec2(1, 0)) circle = child;
    }
    ASSERT_NE(circle, nullptr);
    // Listed in the order of the calls below, not by step number: the steps run 1, 2, 0, 3, so
    // "Drop(Fire)" belongs to step 0.
    const char* expected[] = {"Left", "Right", "Drop(Fire)", "PULL"};
    const bool circleShown[] = {true, true, false, true};
    int i = 0;
    for (int step : {1, 2, 0, 3}) {
        scene->offTutorial(hand, step);
        EXPECT_EQ(caption(), expected[i]);
        EXPECT_EQ(circle->isVisible(), circleShown[i]);
        ++i;
    }
}

TEST_F(SceneTest, StartFromTheMenuEntersReadyWithTheUprightRestingGuide) {
    HelloWorld* scene = startGame();
    EXPECT_EQ(scene->getGameState(), GAME_READY);
    EXPECT_EQ(scene->getChildByTag(100), nullptr);
    // Half of π, straight up. The guide's 20 dots are there before the player has touched
    // anything.
    EXPECT_FLOAT_EQ(scene->getFireAngle(), 1.5707964f);
    EXPECT_EQ(scene->getGuideDraw()->getShapeCount(), 20u);
}

TEST_F(SceneTest, FirstRowStandsAtTheTopWithOneBonusBall) {
    HelloWorld* scene = startScene();
    const auto& bricks = scene->getBricks()->getBrickList();
    int bonus = 0;
    for (Monster* brick : bricks) {
        // In numbers, 480 − 144 − 4 + 24 = 356 for the centre of each brick in the row, whatever
        // its kind.
        bonus += brick->getBrickType() == BRICK_TYPE_BONUS_BALL ? 1 : 0;
        // First row: bottom edge at oy + H − 3h − 4, centre h/2 above it.
        EXPECT_FLOAT_EQ(brick->getSprite()->getPositionY(), 480 - 3 * 48 - 4 + 24);
    }
    // Exactly one: the first row neither lacks the bonus ball nor has two.
    EXPECT_EQ(bonus, 1);
}
