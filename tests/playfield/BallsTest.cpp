// Volley: initial launch points, making balls, and the slide targets of the per-frame step.
#include <gtest/gtest.h>

#include <cmath>

#include "playfield/Balls.h"
#include "tests/playfield/PlayfieldTestSupport.h"

using engine::Vec2;

namespace {

constexpr float kGround = 40.0f;
constexpr float kDown = 4.71238899f;  // 3π/2

// Each test starts from a fresh Balls node without a ball, hung in the scene of the base fixture.
// Tests make balls through it and then drive them by hand: moveBalls runs one step, tick lets the
// started slides play.
class BallsTest : public playfield_test::PlayfieldTest {
  protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        // The position (10, 70) differs on purpose from the expected launch point (160, 40), so
        // the first test can tell that it is not used.
        _balls = Balls::create(Vec2(10, 70), 1, 8.0f, true, engine::Color4B::WHITE, 1, kGround);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use _balls without
        // checking it again.
        ASSERT_NE(_balls, nullptr);
        _scene->addChild(_balls);
    }
    Balls* _balls = nullptr;
};

TEST_F(BallsTest, StartsEmptyWithBothLaunchPointsAtTheCentreOfTheGroundLine) {
    EXPECT_EQ(_balls->getBallList().size(), 0u);
    EXPECT_FALSE(_balls->getIsFirstContactGround());
    EXPECT_EQ(_balls->getFirstContactPos(), Vec2(160, kGround)) << "the given position has no effect";
    EXPECT_EQ(_balls->getTempSavePos(), Vec2(160, kGround));
}

TEST_F(BallsTest, BallsMakeAndDelayBallMakeListAFiredBallThatMovesFromTheNextStep) {
    _balls->ballsMake(Vec2(100, 100), 1, 8.0f, 1.5707964f, true, engine::Color4B::WHITE, kGround);
    _balls->delayBallMake(Vec2(200, 100), 1, 5.0f, 0.0f, true, engine::Color4B::WHITE, kGround);
    ASSERT_EQ(_balls->getBallList().size(), 2u);
    for (BallUnit* ball : _balls->getBallList()) {
        EXPECT_EQ(ball->getParent(), _balls);
        EXPECT_EQ(ball->getBallState(), BALL_STATE_MOVE);
    }
    // The list keeps the order of making: entry 0 comes from ballsMake, entry 1 from
    // delayBallMake.
    BallUnit* up = _balls->getBallList()[0];
    BallUnit* left = _balls->getBallList()[1];
    EXPECT_EQ(up->getSprite()->getPosition(), Vec2(100, 100)) << "not moved before the step";
    _balls->moveBalls(true);
    // Angles are radians and π/2 points up: 100 + 8 = 108. The tolerance absorbs the rounding of
    // the float angle.
    EXPECT_NEAR(up->getSprite()->getPositionY(), 108.0f, 1e-4);
    // Angle 0 points to the left, so speed 5 takes x from 200 down to 195.
    EXPECT_NEAR(left->getSprite()->getPositionX(), 195.0f, 1e-4);
}

TEST_F(BallsTest, FireBallMakesCountBallsFromOnePointInOneDirection) {
    _balls->fireBall(Vec2(50, 60), 1, 8.0f, 2.0f, true, engine::Color4B::WHITE, 0, kGround);
    // A count of 0 is accepted and adds nothing, so the three balls checked below all come from
    // the second call.
    EXPECT_EQ(_balls->getBallList().size(), 0u);
    _balls->fireBall(Vec2(50, 60), 1, 8.0f, 2.0f, true, engine::Color4B::WHITE, 3, kGround);
    ASSERT_EQ(_balls->getBallList().size(), 3u);
    for (BallUnit* ball : _balls->getBallList()) {
        EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(50, 60));
        EXPECT_FLOAT_EQ(ball->getAngle(), 2.0f);
    }
}

TEST_F(BallsTest, LandedBallsSlideToTheFirstLandingOnceKnownElseNowhere) {
    struct Case {
        const char* name;
        bool firstContactKnown;
        float expectedX;
    };
    const Case cases[] = {
        {"first landing known", true, 250.0f},
        {"no first landing yet: slides to its own x", false, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one Balls object. Without this reset, entry 0 would still be the ball
        // of the previous case and the size check below would fail.
        _balls->getBallList().clear();
        _balls->setIsFirstContactGround(false);
        _balls->ballsMake(Vec2(100, 50), 1, 8.0f, kDown, true, engine::Color4B::WHITE, kGround);
        BallUnit* ball = _balls->getBallList()[0];
        _balls->moveBalls(true);  // lands
        ASSERT_TRUE(ball->getIsContactGround());
        // The saved x of 250 is set in both cases, so the flag alone decides between sliding to
        // 250 and staying at 100. Both are set after the landing step so that nothing stored
        // during it can replace them.
        _balls->setTempSavePos(Vec2(250, kGround));
        _balls->setIsFirstContactGround(c.firstContactKnown);
        _balls->moveBalls(true);  // starts the slide
        tick(12);
        EXPECT_TRUE(ball->getIsRemoveSelf());
        EXPECT_NEAR(ball->getSprite()->getPositionX(), c.expectedX, 1e-4);
        // The list keeps the ball until its owner drops it, and further steps leave it alone.
        EXPECT_EQ(_balls->getBallList().size(), 1u);
        _balls->moveBalls(true);
        EXPECT_NEAR(ball->getSprite()->getPositionX(), c.expectedX, 1e-4);
    }
}

}  // namespace
