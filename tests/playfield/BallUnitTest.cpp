// Ball: wall, ceiling and ground tests, the flat-bounce counter, reflections, landing, slide and burst.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "playfield/BallUnit.h"
#include "tests/playfield/PlayfieldTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr float kPiF = 3.14159274f;      // nearest float to π
constexpr float kHalfPiF = 1.57079637f;  // nearest float to π/2
constexpr float k3HalfPiF = 4.71238899f;
constexpr float kGround = 40.0f;

/** Distance between two directions, going round the circle the short way. */
double angleGap(float a, float b) {
    const double twoPi = 6.283185307179586;
    const double d = std::fmod(std::fabs(static_cast<double>(a) - static_cast<double>(b)), twoPi);
    return std::fmin(d, twoPi - d);
}

class BallUnitTest : public playfield_test::PlayfieldTest {
  protected:
    /** A game ball of the 16 × 16 picture at `pos` with speed 8: walls at x 0 and 320, ceiling 440. */
    BallUnit* makeBall(const Vec2& pos, float speed = 8.0f) {
        BallUnit* ball = BallUnit::create(pos, 1, engine::Color4B::WHITE, speed, true, kGround);
        _scene->addChild(ball);
        _held.emplace_back(ball);  // as the volley's list would, past the ball's own removal
        return ball;
    }
    static void fly(BallUnit* ball, const Vec2& pos, float angle) {
        ball->getSprite()->setPosition(pos);
        ball->setAngle(angle);
        ball->setBallState(BALL_STATE_MOVE);
        ball->setIsBallFire(true);
    }
    /** Sends the ball into the side wall it is heading for, from a spot touching that wall at height y. */
    static void wallHit(BallUnit* ball, float y, float angle) {
        const float x = std::cos(angle) > 0.0f ? 8.0f : 312.0f;
        fly(ball, Vec2(x, y), angle);
        ball->moveBall(true, Vec2::ZERO);
    }

    std::vector<engine::RefPtr<BallUnit>> _held;
};

TEST_F(BallUnitTest, CreationPlacesTheSpriteAndSetsTheStartValues) {
    BallUnit* ball = makeBall(Vec2(100, 120), 8.0f);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(100, 120));
    EXPECT_EQ(ball->getSprite()->getContentSize(), Size(16, 16));
    EXPECT_FLOAT_EQ(ball->getAngle(), 0.3926991f);
    EXPECT_EQ(ball->getBallState(), BALL_STATE_IDLE);
    EXPECT_EQ(ball->getReturn_Angle_Type(), RETURN_ANGLE_NONE);
    EXPECT_FALSE(ball->getIsContactGround());
    EXPECT_FALSE(ball->getIsRemoveSelf());
    EXPECT_FALSE(ball->getIsHorizontalState());
    // The ceiling lies the ground height below the top of the visible area.
    fly(ball, Vec2(160, 431.5f), kHalfPiF);
    ball->setBallState(BALL_STATE_IDLE);
    ball->moveBall(true, Vec2::ZERO);
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(160, 431.5f)) << "an idle ball does not move";
    fly(ball, Vec2(160, 100), kHalfPiF);
    ball->setIsBallFire(false);
    ball->moveBall(true, Vec2::ZERO);
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(160, 100)) << "a ball not fired does not move";
}

struct EdgeCase {
    const char* name;
    Vec2 start;
    float angle;
    Vec2 expectedPos;
    float expectedAngle;
};

// Each start is one step (8 points) from the edge: landing exactly on it is no contact, half a point
// further is one, which clamps the ball back onto the edge and reflects it.
TEST_F(BallUnitTest, WallsAndCeilingReflectOnlyWhenCrossedStrictly) {
    const std::vector<EdgeCase> cases = {
        {"left touching", Vec2(16, 200), 0.0f, Vec2(8, 200), 0.0f},
        {"left crossed", Vec2(15.5f, 200), 0.0f, Vec2(8, 200), kPiF},
        {"right touching", Vec2(304, 200), kPiF, Vec2(312, 200), kPiF},
        {"right crossed", Vec2(304.5f, 200), kPiF, Vec2(312, 200), 0.0f},
        {"ceiling touching", Vec2(160, 424), kHalfPiF, Vec2(160, 432), kHalfPiF},
        {"ceiling crossed", Vec2(160, 424.5f), kHalfPiF, Vec2(160, 432), k3HalfPiF},
    };
    BallUnit* ball = makeBall(Vec2::ZERO);
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        fly(ball, c.start, c.angle);
        ball->moveBall(true, Vec2::ZERO);
        EXPECT_NEAR(ball->getSprite()->getPositionX(), c.expectedPos.x, 1e-4);
        EXPECT_NEAR(ball->getSprite()->getPositionY(), c.expectedPos.y, 1e-4);
        EXPECT_LT(angleGap(ball->getAngle(), c.expectedAngle), 1e-6);
        EXPECT_EQ(ball->getBallState(), BALL_STATE_MOVE);
    }
}

TEST_F(BallUnitTest, MenuBallReflectsAlreadyWhenTouching) {
    // The title menu's box: a square of side 320 around the panel centre.
    const std::vector<EdgeCase> cases = {
        {"left touching", Vec2(-144, 0), 0.0f, Vec2(-152, 0), kPiF},
        {"right touching", Vec2(144, 0), kPiF, Vec2(152, 0), 0.0f},
        {"top touching", Vec2(0, 144), kHalfPiF, Vec2(0, 152), k3HalfPiF},
        {"bottom touching", Vec2(0, -144), k3HalfPiF, Vec2(0, -152), kHalfPiF},
        {"inside", Vec2(0, 0), 0.0f, Vec2(-8, 0), 0.0f},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BallUnit* ball = BallUnit::create(Vec2::ZERO, 4, engine::Color4B::WHITE, 8.0f, false, 0.0f);
        _scene->addChild(ball);
        _held.emplace_back(ball);
        ball->setBallBoundaryOriginPos(Vec2(-160, -160));
        ball->setBallBoundarySize(Size(160, 160));
        fly(ball, c.start, c.angle);
        ball->setIsBallFire(false);  // the menu step does not look at it
        ball->moveBallMenuBall();
        EXPECT_NEAR(ball->getSprite()->getPositionX(), c.expectedPos.x, 1e-4);
        EXPECT_NEAR(ball->getSprite()->getPositionY(), c.expectedPos.y, 1e-4);
        EXPECT_LT(angleGap(ball->getAngle(), c.expectedAngle), 1e-6);
    }
}

TEST_F(BallUnitTest, FlatAnglesAreTheClosedBandsAroundHorizontalInDoublePrecision) {
    struct Case {
        const char* name;
        float angle;
        bool flat;
    };
    const std::vector<Case> cases = {
        {"0", 0.0f, true},
        {"3.1", 3.1f, true},
        {"0.40", 0.40f, false},
        {"nearest float to pi/8 lies above the bound", 0.3926991f, false},
        {"just below pi/8", 0.3926990f, true},
        {"6.0 (within 15pi/8 .. 2pi)", 6.0f, true},
        {"5.8", 5.8f, false},
        {"2.75", 2.75f, true},
        {"3.53", 3.53f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallUnit* ball = makeBall(Vec2::ZERO);
        // Lower the ground so hits near y = 4 lie within 8 points of the first stored height, 0.
        ball->setBallBoundaryOriginPos(Vec2(0, -100));
        for (int i = 0; i < 10; ++i) wallHit(ball, 4.0f, c.angle);
        EXPECT_EQ(ball->getIsHorizontalState(), c.flat);
    }
}

TEST_F(BallUnitTest, TenFlatHitsInARowSetTheFlagAndRestartTheCount) {
    BallUnit* ball = makeBall(Vec2::ZERO);
    ball->setBallBoundaryOriginPos(Vec2(0, -100));
    for (int i = 1; i <= 9; ++i) {
        wallHit(ball, 4.0f, 0.0f);
        ASSERT_FALSE(ball->getIsHorizontalState()) << "hit " << i;
    }
    wallHit(ball, 4.0f, 0.0f);
    EXPECT_TRUE(ball->getIsHorizontalState()) << "the tenth hit";
    ball->setIsHorizontalState(false);
    for (int i = 1; i <= 9; ++i) {
        wallHit(ball, 4.0f, 0.0f);
        ASSERT_FALSE(ball->getIsHorizontalState()) << "hit " << i << " after the restart";
    }
    wallHit(ball, 4.0f, 0.0f);
    EXPECT_TRUE(ball->getIsHorizontalState());
}

TEST_F(BallUnitTest, SteepHitOrHeightJumpRestartsTheCount) {
    struct Case {
        const char* name;
        float breakY;
        float breakAngle;
        bool restarts;
    };
    // Nine flat hits at y 100, then one odd hit, then nine flat hits again at the odd hit's height:
    // the flag shows whether the odd hit counted.
    const std::vector<Case> cases = {
        {"steep angle", 100.0f, 0.8f, true},
        {"8 points higher counts", 108.0f, 0.0f, false},
        {"8.9 points higher still counts (whole points)", 108.9f, 0.0f, false},
        {"9 points higher", 109.0f, 0.0f, true},
        {"8 points lower counts", 92.0f, 0.0f, false},
        {"9 points lower", 91.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallUnit* ball = makeBall(Vec2::ZERO);
        wallHit(ball, 100.0f, 0.0f);  // first hit: the stored height was 0, so it does not count
        for (int i = 0; i < 8; ++i) wallHit(ball, 100.0f, 0.0f);
        wallHit(ball, c.breakY, c.breakAngle);
        // Back to the odd hit's height, then eight more flat hits there.
        for (int i = 0; i < 8; ++i) wallHit(ball, c.breakY, 0.0f);
        EXPECT_EQ(ball->getIsHorizontalState(), !c.restarts);
    }
}

TEST_F(BallUnitTest, ControlAngleWithTypeReflectsAndWraps) {
    struct Case {
        const char* name;
        float before;
        Return_Angle_Type type;
        float given;
        float expected;
    };
    const std::vector<Case> cases = {
        {"side at 0 gives pi", 0.0f, RETURN_ANGLE_SIDE, 0.0f, kPiF},
        {"ceiling at 0 gives 2pi, stored as 0", 0.0f, RETURN_ANGLE_TOP_BOTTOM, 0.0f, 0.0f},
        {"ceiling at pi/2", kHalfPiF, RETURN_ANGLE_TOP_BOTTOM, 0.0f, k3HalfPiF},
        {"side at 3pi/2 wraps up", k3HalfPiF, RETURN_ANGLE_SIDE, 0.0f, k3HalfPiF},
        {"side at 1.0", 1.0f, RETURN_ANGLE_SIDE, 0.0f, 2.14159265f},
        {"corner takes the given angle", 1.0f, RETURN_ANGLE_CORNER, 2.5f, 2.5f},
        {"circle wraps a negative angle", 1.0f, RETURN_ANGLE_CIRCLE, -0.5f, 5.78318531f},
        {"corner wraps an angle above 2pi", 1.0f, RETURN_ANGLE_CORNER, 7.0f, 0.716814693f},
        {"unknown kind keeps the angle", 1.0f, static_cast<Return_Angle_Type>(7), 2.5f, 1.0f},
    };
    BallUnit* ball = makeBall(Vec2(100, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->setAngle(c.before);
        ball->setReturn_Angle_Type(RETURN_ANGLE_CORNER);
        ball->controlAngleWithType(c.type, c.given, nullptr, false, 0);
        EXPECT_NEAR(ball->getAngle(), c.expected, 1e-6);
        EXPECT_GE(ball->getAngle(), 0.0f);
        EXPECT_LT(static_cast<double>(ball->getAngle()), 6.283185307179586);
        EXPECT_EQ(ball->getReturn_Angle_Type(), RETURN_ANGLE_NONE);
    }
    EXPECT_EQ(ball->getAngle(), 1.0f) << "the unknown kind keeps the angle exactly";
    ball->setAngle(0.0f);
    ball->controlAngleWithType(RETURN_ANGLE_TOP_BOTTOM, 0.0f, nullptr, false, 0);
    EXPECT_EQ(ball->getAngle(), 0.0f) << "2pi wraps to exactly 0";
}

TEST_F(BallUnitTest, NoneChangesNeitherAngleNorStoredKind) {
    BallUnit* ball = makeBall(Vec2(100, 100));
    ball->setAngle(1.25f);
    ball->setReturn_Angle_Type(RETURN_ANGLE_SIDE);
    ball->controlAngleWithType(RETURN_ANGLE_NONE, 3.0f, nullptr, true, 0);
    EXPECT_EQ(ball->getAngle(), 1.25f);
    EXPECT_EQ(ball->getReturn_Angle_Type(), RETURN_ANGLE_SIDE);
}

TEST_F(BallUnitTest, SideHitChecksAgainAndTurnsBackWhenTheNextStepStaysInTheObstacle) {
    // A 48 × 48 brick centred at (100, 200): its left face is x = 76.
    engine::Sprite* brick = engine::Sprite::createWithSpriteFrameName("brick.png");
    brick->setPosition(100, 200);
    _scene->addChild(brick);
    struct Case {
        const char* name;
        Vec2 ball;
        float before;
        engine::Node* obstacle;
        bool checkAgain;
        float expected;
    };
    const std::vector<Case> cases = {
        // Reflected to 2.84 (right and up): the next step reaches the face, so the ball turns to 2π − 0.3.
        {"next step still overlaps", Vec2(68, 200), 0.3f, brick, true, 5.98318529f},
        {"without the check", Vec2(68, 200), 0.3f, brick, false, 2.84159279f},
        {"without an obstacle", Vec2(68, 200), 0.3f, nullptr, true, 2.84159279f},
        // Reflected to 0.3 (left, away from the brick): nothing more.
        {"next step leaves the obstacle", Vec2(68, 200), 2.84159279f, brick, true, 0.3f},
    };
    BallUnit* ball = makeBall(Vec2::ZERO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->getSprite()->setPosition(c.ball);
        ball->setAngle(c.before);
        ball->controlAngleWithType(RETURN_ANGLE_SIDE, 0.0f, c.obstacle, c.checkAgain, 0);
        EXPECT_NEAR(ball->getAngle(), c.expected, 1e-5);
    }
}

TEST_F(BallUnitTest, LandingStopsTheBallThenItSlidesForTwelveTicksAndLeaves) {
    BallUnit* ball = makeBall(Vec2::ZERO);
    fly(ball, Vec2(100, 56), k3HalfPiF);
    ball->moveBall(true, Vec2(200, 0));
    EXPECT_EQ(ball->getBallState(), BALL_STATE_MOVE) << "touching the ground line exactly is no landing";
    EXPECT_FALSE(ball->getIsContactGround());

    fly(ball, Vec2(100, 55.5f), k3HalfPiF);
    ball->moveBall(true, Vec2(200, 0));
    EXPECT_EQ(ball->getBallState(), BALL_STATE_IDLE);
    EXPECT_TRUE(ball->getIsContactGround());
    EXPECT_NEAR(ball->getSprite()->getPositionY(), 48.0f, 1e-4) << "ground + half the ball";
    tick(20);
    EXPECT_NEAR(ball->getSprite()->getPositionX(), 100.0f, 1e-4) << "the slide starts only at the next step";

    ball->moveBall(true, Vec2(200, 999));  // only the target's x is used
    tick(11);
    EXPECT_FALSE(ball->getIsRemoveSelf());
    EXPECT_EQ(ball->getParent(), _scene);
    tick(1);
    EXPECT_TRUE(ball->getIsRemoveSelf());
    EXPECT_EQ(ball->getParent(), nullptr);
    EXPECT_EQ(ball->getChildrenCount(), 0u);
    // The owner still reads the sprite until it drops the ball.
    ASSERT_NE(ball->getSprite(), nullptr);
    EXPECT_NEAR(ball->getSprite()->getPositionX(), 200.0f, 1e-4);
    EXPECT_NEAR(ball->getSprite()->getPositionY(), 48.0f, 1e-4);
}

TEST_F(BallUnitTest, SecondGroundTouchInTheSameTurnIsIgnored) {
    BallUnit* ball = makeBall(Vec2::ZERO);
    fly(ball, Vec2(100, 50), k3HalfPiF);
    ball->setIsContactGround(true);
    ball->moveBall(true, Vec2::ZERO);
    EXPECT_EQ(ball->getBallState(), BALL_STATE_MOVE);
    EXPECT_NEAR(ball->getSprite()->getPositionY(), 42.0f, 1e-4) << "not clamped to the ground";
    tick(30);
    EXPECT_FALSE(ball->getIsRemoveSelf());
}

TEST_F(BallUnitTest, SinkingBallFallsTwoPointsPerStepWithoutTests) {
    BallUnit* ball = makeBall(Vec2::ZERO);
    fly(ball, Vec2(-50, 45), 0.0f);
    ball->setBallState(BALL_STATE_SINK);
    ball->setIsBallFire(false);
    for (int i = 0; i < 5; ++i) ball->moveBall(true, Vec2::ZERO);
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(-50, 35));
    EXPECT_FALSE(ball->getIsContactGround());
}

TEST_F(BallUnitTest, BurstParksTheBallOffScreenAndEndsItAfterSeventyTwoTicks) {
    BallUnit* ball = makeBall(Vec2::ZERO);
    fly(ball, Vec2(120, 200), 1.0f);
    ball->onParticleExp(Vec2(120, 200));
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(-300, -300));
    auto* particle = dynamic_cast<engine::ParticleSystem*>(ball->getChildren().back());
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(particle->isActive());
    EXPECT_EQ(particle->getPosition(), Vec2(120, 200));
    tick(71);
    EXPECT_FALSE(ball->getIsRemoveSelf());
    tick(1);
    EXPECT_TRUE(ball->getIsRemoveSelf());
    EXPECT_EQ(ball->getParent(), nullptr);
    EXPECT_FALSE(particle->isActive());
    EXPECT_EQ(ball->getBallState(), BALL_STATE_IDLE);
}

TEST_F(BallUnitTest, BurstBallStopsFlyingAndSlidingAndEndsOnlyWithItsBurst) {
    BallUnit* flying = makeBall(Vec2::ZERO);
    fly(flying, Vec2(120, 200), 1.0f);
    BallUnit* sliding = makeBall(Vec2::ZERO);
    fly(sliding, Vec2(200, 50), k3HalfPiF);
    sliding->moveBall(true, Vec2::ZERO);   // lands
    sliding->moveBall(true, Vec2(20, 0));  // starts its 12-tick slide
    ASSERT_EQ(sliding->getSprite()->getNumberOfRunningActions(), 1u);

    for (BallUnit* ball : {flying, sliding}) ball->onParticleExp(ball->getSprite()->getPosition());
    for (int i = 0; i < 71; ++i) {
        for (BallUnit* ball : {flying, sliding}) ball->moveBall(true, Vec2(20, 0));
        tick(1);
    }
    for (BallUnit* ball : {flying, sliding}) {
        // Left in flight, the parked ball would be clamped to the left wall and land there.
        EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(-300, -300));
        EXPECT_EQ(ball->getBallState(), BALL_STATE_IDLE);
        EXPECT_FALSE(ball->getIsRemoveSelf());
    }
    EXPECT_FALSE(flying->getIsContactGround());
    flying->onParticleExp(Vec2(50, 50));  // a second burst keeps the first one's end
    tick(1);
    EXPECT_TRUE(flying->getIsRemoveSelf());
    EXPECT_TRUE(sliding->getIsRemoveSelf());
}

TEST_F(BallUnitTest, BurstOfABallThatHasAlreadyEndedDoesNothing) {
    // A recall can reach a ball that finished its slide but is still listed.
    BallUnit* ball = makeBall(Vec2(100, 48));
    ball->moveEndState();
    ASSERT_TRUE(ball->getIsRemoveSelf());
    ball->onParticleExp(Vec2(100, 48));
    EXPECT_EQ(ball->getNumberOfRunningActions(), 0u) << "an action on a detached ball would never end";
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(100, 48));
}

TEST_F(BallUnitTest, AnglePointFollowsTheDirectionConvention) {
    struct Case {
        const char* name;
        Vec2 to;
        float expected;
    };
    const std::vector<Case> cases = {
        {"left", Vec2(-5, 0), 0.0f},
        {"up", Vec2(0, 5), kHalfPiF},
        {"right", Vec2(5, 0), kPiF},
        {"down", Vec2(0, -5), k3HalfPiF},
        {"down-left", Vec2(-5, -5), 5.49778714f},
        {"up-right", Vec2(5, 5), 2.35619449f},
        {"same point: straight up", Vec2(0, 0), kHalfPiF},
    };
    BallUnit* ball = makeBall(Vec2::ZERO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ball->getAnglePoint1(c.to, Vec2(0, 0)), c.expected, 1e-6);
    }
    // Nearly straight left but a hair below: 2π − (almost 0) must stay below 2π.
    const float nearlyLeft = ball->getAnglePoint1(Vec2(-1, 0), Vec2(0, 1e-6f));
    EXPECT_GE(nearlyLeft, 0.0f);
    EXPECT_LT(static_cast<double>(nearlyLeft), 6.283185307179586);

    ball->getSprite()->setPosition(100, 100);
    ball->fireBall(Vec2(100, 300));
    EXPECT_NEAR(ball->getAngle(), kHalfPiF, 1e-6);
    EXPECT_FLOAT_EQ(ball->getHypoWithVec2(Vec2(1, 1), Vec2(4, 5)), 5.0f);
}

}  // namespace
