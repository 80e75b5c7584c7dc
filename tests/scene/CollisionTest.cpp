// The scene's ball-brick collision pass: contact tests at their boundaries, responses and damage.
#include <climits>
#include <cmath>

#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {
constexpr float kPi = 3.1415927f;
}

// Each test starts from a fresh game whose field has been emptied, then places its own bricks and
// balls at chosen coordinates and calls the contact tests or the whole pass directly, without
// ticks. Bricks are 48 wide and balls have radius 8, so a face is touched 32 from the brick's
// centre; the positions in the tests are worked out from these two sizes.
class CollisionTest : public SceneTest {
  protected:
    // The new game brings its own bricks, which would take hits and upset the counts. Each must
    // leave both the scene tree and the list, and it leaves the tree first, while the list can
    // still name it.
    void SetUp() override {
        SceneTest::SetUp();
        _scene = startGame();
        auto& list = bricks();
        while (!list.empty()) {
            list.back()->removeFromParent();
            list.erase(list.size() - 1);
        }
    }
    // A reference to the scene's own list, so what a test adds or erases here is what the pass
    // walks.
    RefList<Monster>& bricks() { return _scene->getBricks()->getBrickList(); }
    RefList<BallUnit>& balls() { return _scene->getBalls()->getBallList(); }

    // Registers the brick in both places the game keeps it: the list the pass walks and the node
    // tree. The given hit points also serve as the maximum.
    Monster* addBrick(Vec2 centre, Brick_Type type, int hp = 10) {
        Monster* brick =
            Monster::create(centre, Size(48, 48), 2.0f, hp, hp, Color3B(255, 0, 0), 10, type, 0.0f, _scene);
        bricks().pushBack(brick);
        _scene->getBricks()->addChild(brick);
        return brick;
    }
    // Returns the list's last ball, which relies on ballsMake appending the one it makes.
    BallUnit* addBall(Vec2 position, float angle) {
        _scene->getBalls()->ballsMake(position, 1, 8.0f, angle, true, Color4B::WHITE, 40.0f);
        return balls().back();
    }

    HelloWorld* _scene = nullptr;
};

TEST_F(CollisionTest, RectangleContactByFaceSideAndCornerAtTheBoundaries) {
    Monster* brick = addBrick({160, 300}, BRICK_TYPE_SQUARE);
    struct Case {
        Vec2 ball;
        bool hit;
        Return_Angle_Type type;
    };
    // W = H = 48, r = 8: faces reach 32 from the centre; the corner (184, 324) reaches 8.
    const Case cases[] = {
        {{160, 268}, true, RETURN_ANGLE_TOP_BOTTOM},    {{160, 267.9f}, false, RETURN_ANGLE_NONE},
        {{184, 268.5f}, true, RETURN_ANGLE_TOP_BOTTOM}, {{160, 300}, true, RETURN_ANGLE_TOP_BOTTOM},
        {{192, 300}, true, RETURN_ANGLE_SIDE},          {{192.1f, 300}, false, RETURN_ANGLE_NONE},
        {{189.6f, 329.6f}, true, RETURN_ANGLE_CORNER},  {{189.7f, 329.7f}, false, RETURN_ANGLE_NONE},
    };
    BallUnit* ball = addBall({0, 0}, 0.0f);
    for (const Case& c : cases) {
        // All cases share one ball, and a miss is expected to read NONE, so the kind left by the
        // previous case must be cleared first.
        ball->setReturn_Angle_Type(RETURN_ANGLE_NONE);
        ball->getSprite()->setPosition(c.ball);
        EXPECT_EQ(_scene->intersectsRect(ball->getSprite(), brick->getSprite(), ball), c.hit)
            << c.ball.x << "," << c.ball.y;
        EXPECT_EQ(ball->getReturn_Angle_Type(), c.type) << c.ball.x << "," << c.ball.y;
    }
}

TEST_F(CollisionTest, CircleContactWhenTheHalfWidthsReachTheDistance) {
    Monster* brick = addBrick({160, 300}, BRICK_TYPE_CIRCLE);
    BallUnit* ball = addBall({0, 0}, 0.0f);
    ball->getSprite()->setPosition(160, 268);  // 24 + 8 = 32 away
    EXPECT_TRUE(_scene->intersectCircle(ball->getSprite(), brick->getSprite(), ball));
    EXPECT_EQ(ball->getReturn_Angle_Type(), RETURN_ANGLE_CIRCLE);
    // Now 32.1 away, just past the sum of the two radii.
    ball->getSprite()->setPosition(160, 267.9f);
    EXPECT_FALSE(_scene->intersectCircle(ball->getSprite(), brick->getSprite(), ball));
}

TEST_F(CollisionTest, FirstFaceHitPushesOutAndReflectsAndTakesAPoint) {
    Monster* brick = addBrick({160, 300}, BRICK_TYPE_SQUARE);
    // The bottom face lies at 300 - 24 = 276, so the ball at 272 reaches 4 into it. The push-out
    // puts its centre at 276 - 8 = 268, and the angle π/2 becomes -π/2, stored as 3π/2.
    BallUnit* ball = addBall({160, 272}, kPi / 2);  // rising into the bottom face
    _scene->bricksCollision();
    EXPECT_FLOAT_EQ(ball->getSprite()->getPositionY(), 268.0f);
    EXPECT_NEAR(ball->getAngle(), 3 * kPi / 2, 1e-5f);
    EXPECT_EQ(brick->getHp(), 9);
    EXPECT_EQ(AudioEngine::getInstance().getEffectRecord().back().file, "sounds/tick2.mp3");
}

TEST_F(CollisionTest, LaterHitsOfTheSameTickOnlyReflect) {
    // Two bricks side by side, the ball under the seam: two bottom-face hits in one pass.
    Monster* left = addBrick({136, 300}, BRICK_TYPE_SQUARE);
    Monster* right = addBrick({184, 300}, BRICK_TYPE_SQUARE);
    // At 268, after the push-out, the ball is 32 below and 24 beside the right brick's centre,
    // exactly on the limits that still count as contact.
    BallUnit* ball = addBall({160, 272}, kPi / 2);
    _scene->bricksCollision();
    EXPECT_EQ(left->getHp(), 9);
    EXPECT_EQ(right->getHp(), 9);
    // The first hit pushed the ball out; the second, of the same kind, turned it back up.
    EXPECT_FLOAT_EQ(ball->getSprite()->getPositionY(), 268.0f);
    EXPECT_NEAR(ball->getAngle(), kPi / 2, 1e-5f);
}

TEST_F(CollisionTest, ABrickHitByManyBallsInOnePassShowsItsHitPointsLeftAfterIt) {
    Monster* brick = addBrick({160, 300}, BRICK_TYPE_SQUARE);
    // All three lie under the bottom face, which spans 136 to 184, so one pass takes 10 down to 7.
    for (float x : {150.0f, 160.0f, 170.0f}) addBall({x, 272}, kPi / 2);
    _scene->bricksCollision();
    ASSERT_EQ(brick->getHp(), 7);
    std::string shown;
    // The label is found by its type among the sprite's children. Without one the text stays empty
    // and the comparison fails.
    for (Node* child : brick->getSprite()->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) shown = label->getString();
    }
    EXPECT_EQ(shown, "7");
}

TEST_F(CollisionTest, SideHitWhoseReflectionStaysInsideTurnsStraightBack) {
    Monster* brick = addBrick({160, 300}, BRICK_TYPE_SQUARE);
    // Nearly straight down onto the right face's top end: reflecting only the horizontal part would
    // keep the next step inside the brick's box.
    BallUnit* ball = addBall({191, 320}, 4.6f);
    // The contact test must run before collisionCalculation, which is called directly here,
    // because it records the kind of contact on the ball.
    ASSERT_TRUE(_scene->intersectsRect(ball->getSprite(), brick->getSprite(), ball));
    ASSERT_EQ(ball->getReturn_Angle_Type(), RETURN_ANGLE_SIDE);
    _scene->collisionCalculation(ball, brick, 0, false);
    EXPECT_FLOAT_EQ(ball->getSprite()->getPositionX(), 192.0f);
    // Adding 4π keeps the dividend positive, as fmod keeps its sign. The mirrored angle is about
    // 4.825, and half a turn more wraps to about 1.683: the expected angle reverses the mirrored
    // direction, not the incoming 4.6.
    const float reflected = std::fmod(kPi - 4.6f + 4 * kPi, 2 * kPi);
    const float back = std::fmod(reflected + kPi, 2 * kPi);
    EXPECT_NEAR(ball->getAngle(), back, 1e-4f);
}

TEST_F(CollisionTest, BrokenBrickLeavesTheListAndTheWalkGoesOnWithTheNext) {
    // One hit point, so the first contact removes this brick in the middle of the walk. The second
    // brick must still get its hit, 5 to 4, and not be skipped when the list closes up.
    Monster* first = addBrick({136, 300}, BRICK_TYPE_SQUARE, 1);
    Monster* second = addBrick({184, 300}, BRICK_TYPE_SQUARE, 5);
    addBall({160, 272}, kPi / 2);
    _scene->bricksCollision();
    EXPECT_EQ(first->getHp(), 0);
    EXPECT_FALSE(bricks().contains(first));
    EXPECT_EQ(second->getHp(), 4);
    ASSERT_EQ(bricks().size(), 1u);
}

TEST_F(CollisionTest, BonusBrickGivesABallThatStartsFromItsCentreOneTickLater) {
    Monster* bonus = addBrick({160, 300}, BRICK_TYPE_BONUS_BALL, 1);
    addBrick({40, 400}, BRICK_TYPE_SQUARE);  // keeps the field from being empty
    // Both counters are read before the hit because they move at different times: the total rises
    // on contact, the fired count only when the next pass makes the ball.
    const int total = _scene->getTotalBallCount();
    const int fired = _scene->getFiredBallCount();
    BallUnit* ball = addBall({160, 288}, kPi / 2);
    _scene->bricksCollision();
    EXPECT_EQ(_scene->getTotalBallCount(), total + 1);
    EXPECT_EQ(_scene->getFiredBallCount(), fired) << "counted when made, not when queued";
    EXPECT_FALSE(bricks().contains(bonus));
    EXPECT_NEAR(ball->getAngle(), kPi / 2, 1e-6f);  // passes on unchanged
    EXPECT_EQ(AudioEngine::getInstance().getEffectRecord().back().file, "sounds/tick3.mp3");
    EXPECT_EQ(balls().size(), 1u);

    _scene->bricksCollision();
    ASSERT_EQ(balls().size(), 2u);
    EXPECT_EQ(_scene->getFiredBallCount(), fired + 1);
    BallUnit* extra = balls().back();
    EXPECT_EQ(extra->getSprite()->getPosition(), Vec2(160, 300));
    EXPECT_NEAR(extra->getAngle(), kPi / 2, 1e-5f);  // from the ball towards the brick's centre: up
}

TEST_F(CollisionTest, ABonusBrickLeavesABallCountAtTheTopOfTheRangeThere) {
    // A resumed save may hold any stored count; one more would wrap to the lowest.
    addBrick({160, 300}, BRICK_TYPE_BONUS_BALL, 1);
    addBrick({40, 400}, BRICK_TYPE_SQUARE);
    HelloWorldTestAccess::setTotalBallCount(_scene, INT_MAX);
    addBall({160, 288}, kPi / 2);
    _scene->bricksCollision();
    EXPECT_EQ(_scene->getTotalBallCount(), INT_MAX);
}

// At 33 away the ball is near enough to be examined but 1 short of contact, so being near must not
// cost a hit point by itself.
TEST_F(CollisionTest, NearTestSkipsBricksFartherThanTwoBallWidths) {
    Monster* brick = addBrick({160, 300}, BRICK_TYPE_SQUARE);
    BallUnit* ball = addBall({160, 267.9f}, kPi / 2);
    ball->getSprite()->setPosition(160, 300 - 33);  // no contact, within reach of the near test
    _scene->bricksCollision();
    EXPECT_EQ(brick->getHp(), 10);
}

TEST_F(CollisionTest, WithMoreThan120BallsABallStopsAtItsFirstContact) {
    Monster* left = addBrick({136, 300}, BRICK_TYPE_SQUARE);
    Monster* right = addBrick({184, 300}, BRICK_TYPE_SQUARE);
    // These bring the list to 121 with the ball below, one past the limit. With fewer balls the
    // same seam position costs both bricks a point.
    for (int i = 0; i < 120; ++i) addBall({20, 60}, 0.0f);  // far from the bricks
    addBall({160, 272}, kPi / 2);                           // under the seam: would hit both
    ASSERT_EQ(balls().size(), 121u);
    _scene->bricksCollision();
    // The sum drops from 20 to 19 whichever brick is met first.
    EXPECT_EQ(left->getHp() + right->getHp(), 19);
}
