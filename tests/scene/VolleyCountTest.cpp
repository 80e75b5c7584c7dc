// The volley's counts through bonus balls, recalls and bursts: every launched or made ball comes back
// or is recalled, and nothing is left waiting or frozen.
#include <string>
#include <vector>

#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

class VolleyCountTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        _scene = startGame();
        clearBricks(_scene);
    }
    RefList<BallUnit>& balls() { return _scene->getBalls()->getBallList(); }
    /** Ticks until the volley is over; the number of ticks it took. */
    int finishVolley() {
        int t = 0;
        while (_scene->getGameState() == GAME_SHOOTING && t < 5000) {
            ticks(1);
            ++t;
        }
        EXPECT_EQ(_scene->getGameState(), GAME_TURN_END);
        return t;
    }
    void pressSkip() {
        _scene->getSkipItem()->setVisible(true);
        _scene->menuCloseCallback(_scene->getSkipItem());
    }
    /** Bursts every listed ball the way the destroy does: volley stopped, balls burst, volley resumed. */
    void burstVolley() {
        HelloWorldTestAccess::setGameState(_scene, GAME_PAUSE);
        for (BallUnit* ball : balls()) {
            if (!ball->getIsRemoveSelf()) ball->onParticleExp(ball->getSprite()->getPosition());
        }
        HelloWorldTestAccess::setGameState(_scene, GAME_SHOOTING);
    }

    HelloWorld* _scene = nullptr;
};

// Straight up from (160, 48), a ball is at 48 + 8t after tick t; a bonus brick at (160, 200) is reached
// (centres 16 apart) in tick 17, after five launches.

TEST_F(VolleyCountTest, BonusHitDuringTheReleaseStillLaunchesTheWholeVolley) {
    addBrick(_scene, {160, 200}, BRICK_TYPE_BONUS_BALL, 1);
    addBrick(_scene, {40, 400}, BRICK_TYPE_SQUARE, 1000);  // no perfect clear
    tap(160, 300);
    std::vector<std::string> labels;
    for (int t = 1; t <= 37; ++t) {
        ticks(1);
        if ((t - 1) % 4 == 0) {
            labels.push_back(
                _scene->getBallCountLabel()->isVisible() ? _scene->getBallCountLabel()->getString() : "");
        }
    }
    const std::vector<std::string> expected = {"X9", "X8", "X7", "X6", "X5", "X4", "X3", "X2", "X1", ""};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(_scene->getLaunchedBallCount(), 10);
    EXPECT_EQ(_scene->getFiredBallCount(), 11) << "ten launched and one made";
    EXPECT_EQ(balls().size(), 11u);
    EXPECT_EQ(_scene->getTotalBallCount(), 11);
    finishVolley();
    EXPECT_EQ(_scene->getBallCountLabel()->getString(), "X11");
}

TEST_F(VolleyCountTest, BonusHitInTheTickOfARecallLeaksNoBallIntoTheNextVolley) {
    addBrick(_scene, {160, 200}, BRICK_TYPE_BONUS_BALL, 1);
    addBrick(_scene, {40, 400}, BRICK_TYPE_SQUARE, 1000);
    tap(160, 300);
    ticks(16);
    pressSkip();
    ticks(1);  // the bonus is hit, then every ball is recalled
    ASSERT_EQ(_scene->getGameState(), GAME_TURN_END);
    EXPECT_EQ(_scene->getTotalBallCount(), 11) << "the bonus is won all the same";

    clearBricks(_scene);
    tap(160, 300);
    ticks(1);
    EXPECT_EQ(balls().size(), 1u) << "only the first launch";
    finishVolley();
    EXPECT_EQ(_scene->getLaunchedBallCount(), 0);
    EXPECT_TRUE(balls().empty());
    ticks(60);
    EXPECT_EQ(_scene->getBalls()->getChildrenCount(), 0u) << "no ball left frozen on the field";
}

TEST_F(VolleyCountTest, RecallBeforeAnyLandingStartsTheNextVolleyFromTheRestingBall) {
    tap(160, 300);
    ticks(8);
    pressSkip();
    ticks(1);
    ASSERT_EQ(_scene->getGameState(), GAME_TURN_END);
    EXPECT_EQ(_scene->getBalls()->getFirstContactPos(), Vec2(160, 48));
    EXPECT_EQ(_scene->getBallSprite()->getPosition(), Vec2(160, 48));

    tap(160, 300);
    ticks(5);
    ASSERT_EQ(balls().size(), 2u);
    for (BallUnit* ball : balls()) {
        EXPECT_EQ(ball->getBallState(), BALL_STATE_MOVE) << "no landing on the first step";
        EXPECT_FALSE(ball->getIsContactGround());
    }
    EXPECT_FLOAT_EQ(balls()[0]->getSprite()->getPositionY(), 48 + 5 * 8);
}

TEST_F(VolleyCountTest, BurstBallsStopAndCountAsReturnedOnceTheirBurstEnds) {
    tap(160, 300);
    // Straight up and back down: the first ball lands in tick 100; three ticks later it and the next are
    // sliding and the rest are still in the air.
    while (!_scene->getNextBallSprite()->isVisible()) ticks(1);
    ticks(3);
    const Vec2 launch = _scene->getBalls()->getTempSavePos();
    ASSERT_FALSE(_scene->getBallCountLabel()->isVisible()) << "every ball is out";
    const std::size_t listed = balls().size();
    ASSERT_GT(listed, 2u);
    burstVolley();

    ticks(71);
    EXPECT_EQ(balls().size(), listed) << "a burst ball ends after its 1.2 s burst, not at its slide's end";
    for (BallUnit* ball : balls()) {
        EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(-300, -300));
        EXPECT_EQ(ball->getBallState(), BALL_STATE_IDLE);
    }
    EXPECT_EQ(_scene->getBalls()->getTempSavePos(), launch) << "a parked ball never lands";
    const int rest = finishVolley();
    EXPECT_LE(rest, static_cast<int>(listed) + 1) << "one removed ball per tick";
    EXPECT_EQ(_scene->getBallSprite()->getPosition(), launch);
    EXPECT_EQ(_scene->getBalls()->getFirstContactPos(), launch);
}

TEST_F(VolleyCountTest, BurstBeforeAnyLandingLeavesTheLaunchPointWhereItWas) {
    tap(160, 300);
    ticks(40);  // every ball out, none down yet
    burstVolley();
    finishVolley();
    EXPECT_EQ(_scene->getBallSprite()->getPosition(), Vec2(160, 48));
    EXPECT_EQ(_scene->getBalls()->getFirstContactPos(), Vec2(160, 48));
}
