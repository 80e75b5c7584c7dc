// Aiming, firing and one volley through the frame loop, up to the turn advance.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Trigonometry.h"
#include "engine/render/RenderList.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {
// The centres of the dots on a draw node: every dot is a fan of triangles around its centre.
std::vector<Vec2> dotCentres(DrawNode* draw) {
    // Draws the node into a list of its own and reads the vertices back. The node must hold at
    // least one shape, because the vertex count is divided by the shape count.
    RenderList list;
    // The identity transform keeps the vertices in the node's own coordinates, which the callers
    // compare with scene positions.
    draw->draw(list, AffineTransform());
    const auto& v = list.getVertices();
    // Holds as long as the node has nothing but dots with equally many vertices. The first vertex
    // of each dot is then its centre.
    const std::size_t perDot = v.size() / draw->getShapeCount();
    std::vector<Vec2> centres;
    for (std::size_t i = 0; i < v.size(); i += perDot) centres.emplace_back(v[i].x, v[i].y);
    return centres;
}
}  // namespace

// The angle is pure arithmetic on two points, so a bare scene is created without being initialised
// or run, and has to be deleted by hand at the end.
TEST(HelloWorldAngle, SlingshotAngleOfADrag) {
    HelloWorld* scene = new HelloWorld();
    struct Case {
        Vec2 from, to;
        float angle;
    };
    // Angles start at the left and grow through straight up to the right, so 0 is left, π/2 up and
    // π right. The ball flies against the drag, as from a slingshot.
    const Case cases[] = {
        {{100, 300}, {130, 270}, 0.7853982f},  // down and right: up and to the left
        {{100, 300}, {100, 250}, 1.5707964f},  // straight down: straight up
        {{100, 300}, {70, 270}, 2.3561945f},   // down and left: up and to the right
        {{100, 300}, {130, 330}, 0.1f},        // up and right
    };
    for (const Case& c : cases) EXPECT_NEAR(scene->getAnglePoint1(c.from, c.to), c.angle, 1e-6f);
    // Up and to the left: 2π − acos(−1/√2), in [π, 3π/2].
    const float upLeft = scene->getAnglePoint1({100, 300}, {70, 330});
    // 6.2831853 − 2.3561945 = 3.9269908. Such a result lies beyond π, which is why the aiming code
    // has to clamp it before firing.
    EXPECT_NEAR(upLeft, 3.9269908f, 1e-6f);
    // A drag of no length has no direction. The result is NaN, and the tap test below relies on a
    // shot with it being refused.
    EXPECT_TRUE(std::isnan(scene->getAnglePoint1({10, 10}, {10, 10})));
    EXPECT_FLOAT_EQ(scene->getHypoWithVec2({0, 0}, {30, 40}), 50.0f);
    delete scene;
}

// Both limits are exclusive: 40 and 440 belong to the bars, and 41 is the first whole height from
// which the scene takes a touch.
TEST_F(SceneTest, TouchesOnTheBarsAreNotClaimedWhileAiming) {
    HelloWorld* scene = startGame();
    auto claims = [](float y) {
        // A whole touch is sent, so that none is left open when the next height is tried.
        touch(TouchPhase::Began, 100, y);
        touch(TouchPhase::Ended, 100, y);
        return EventDispatcher::getInstance().getInputRecord().back().claimedBy;
    };
    (void)scene;
    // The bottom bar's buttons are elsewhere, so nothing claims these.
    EXPECT_EQ(claims(40), "");
    EXPECT_EQ(claims(440), "");
    EXPECT_EQ(claims(41), "HelloWorld");
}

// In the menu state the scene swallows the touch but ignores the drag: no guide, no shot, no
// change of state.
TEST_F(SceneTest, MenuStateClaimsTouchesAndAimsNothing) {
    HelloWorld* scene = startScene();
    scene->getChildByTag(100)->removeFromParent();  // uncover the scene, state stays GAME_MENU
    drag(100, 300, 130, 270);
    // The first record is the start of the touch, which is where claiming is decided.
    EXPECT_EQ(EventDispatcher::getInstance().getInputRecord().front().claimedBy, "HelloWorld");
    EXPECT_EQ(scene->getGameState(), GAME_MENU);
    EXPECT_EQ(scene->getGuideDraw()->getShapeCount(), 0u);
}

TEST_F(SceneTest, DragDrawsTheGuideAndReleaseFires) {
    HelloWorld* scene = startGame();
    touch(TouchPhase::Began, 100, 300);
    EXPECT_EQ(scene->getTouchDraw()->getShapeCount(), 1u);
    touch(TouchPhase::Moved, 130, 270);
    EXPECT_NEAR(scene->getFireAngle(), 0.7853982f, 1e-6f);
    EXPECT_EQ(scene->getGuideDraw()->getShapeCount(), 20u);
    // Dot i at O + (−cos a, sin a) · (i + 1) · L / 4 from the launch point, to the last bit.
    const float a = scene->getFireAngle();
    // The drag goes 30 across and 30 down, so its length is √1800, about 42.4. The dots are a
    // quarter of that apart, about 10.6, and the last lies about 212 from the launch point.
    const float L = std::sqrt(1800.0f);
    const Vec2 o = scene->getBalls()->getFirstContactPos();
    const std::vector<Vec2> dots = dotCentres(scene->getGuideDraw());
    ASSERT_EQ(dots.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const float n = static_cast<float>(i + 1);
        // Compared without tolerance, so the engine's own cosine and sine and the same order of
        // operations are needed; regrouping the product could change the last bit.
        EXPECT_EQ(dots[i], Vec2(o.x - cosine(a) * n * L / 4.0f, o.y + sine(a) * n * L / 4.0f)) << i;
    }
    touch(TouchPhase::Ended, 130, 270);
    EXPECT_EQ(scene->getGameState(), GAME_SHOOTING);
    EXPECT_EQ(scene->getGuideDraw()->getShapeCount(), 0u);
    EXPECT_EQ(scene->getTouchDraw()->getShapeCount(), 0u);
}

TEST_F(SceneTest, DragsAboveTheTouchPointClampToTheLimits) {
    HelloWorld* scene = startGame();
    touch(TouchPhase::Began, 100, 300);
    touch(TouchPhase::Moved, 130, 330);  // up and right
    // This drag alone would give 0.1, as the angle test shows. It is raised to the lower limit,
    // 15° above the horizontal.
    EXPECT_FLOAT_EQ(scene->getFireAngle(), 0.2617994f);
    touch(TouchPhase::Moved, 70, 330);  // up and left
    // The mirrored limit, about 2.88, replaces a raw 3.93. The subtraction is done in double and
    // then narrowed, which decides the last digits.
    EXPECT_FLOAT_EQ(scene->getFireAngle(), static_cast<float>(3.141592653589793 - 0.2617994f));
    touch(TouchPhase::Ended, 70, 330);
    EXPECT_EQ(scene->getGameState(), GAME_SHOOTING);
}

// A tap aims from the launch point toward the tapped point, the opposite sense of a drag.
TEST_F(SceneTest, TapFiresTowardTheTappedPointAndATapOnTheLaunchPointFiresNothing) {
    HelloWorld* scene = startGame();
    const Vec2 launch = scene->getBalls()->getFirstContactPos();
    tap(launch.x, launch.y);
    // The NaN is stored as the fire angle but nothing is fired. The state stays ready, so the next
    // tap can aim afresh.
    EXPECT_TRUE(std::isnan(scene->getFireAngle()));
    EXPECT_EQ(scene->getGameState(), GAME_READY);
    tap(launch.x + 100, launch.y + 100);
    // 100 right and 100 up is 45° short of the right-hand horizontal: π − π/4.
    EXPECT_NEAR(scene->getFireAngle(), 2.3561945f, 1e-6f);
    EXPECT_EQ(scene->getGameState(), GAME_SHOOTING);
    const auto lines = getLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "_fireAngle 2.356194"), lines.end());
}

TEST_F(SceneTest, VolleyReleasesOneBallEveryFourTicksAndCountsDown) {
    HelloWorld* scene = startGame();
    // With no bricks in the way, the balls cannot be deflected, so the counts depend on the
    // release alone.
    clearBricks(scene);
    tap(160, 300);  // straight up
    ASSERT_EQ(scene->getGameState(), GAME_SHOOTING);
    std::vector<std::string> labels;
    // Ten balls at four-tick steps leave at ticks 1, 5, 9 and so on up to 37.
    for (int t = 1; t <= 37; ++t) {
        ticks(1);
        if ((t - 1) % 4 == 0) {
            EXPECT_EQ(static_cast<int>(scene->getBalls()->getBallList().size()), (t - 1) / 4 + 1) << t;
            // A hidden label is recorded as an empty string. The last entry therefore proves that
            // the label disappears with the tenth ball and does not show "X0".
            labels.push_back(scene->getBallCountLabel()->isVisible() ? scene->getBallCountLabel()->getString()
                                                                     : "");
        }
    }
    const std::vector<std::string> expected = {"X9", "X8", "X7", "X6", "X5", "X4", "X3", "X2", "X1", ""};
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(scene->getBallSprite()->isVisible());
    EXPECT_EQ(scene->getFiredBallCount(), 10);
}

TEST_F(SceneTest, VolleyLandsMarksTheFirstContactAndEndsTheTurn) {
    HelloWorld* scene = startGame();
    clearBricks(scene);
    drag(100, 300, 130, 270);  // 45°, up and to the left
    ASSERT_EQ(scene->getGameState(), GAME_SHOOTING);
    bool marked = false;
    Vec2 marker;
    int t = 0;
    // Capped at 2000 ticks, so a ball that does not come back fails the state check instead of
    // hanging the run.
    while (scene->getGameState() == GAME_SHOOTING && t < 2000) {
        ticks(1);
        ++t;
        // The marker appears when the first ball lands. Its position is kept from that moment,
        // because the later balls must not move it.
        if (!marked && scene->getNextBallSprite()->isVisible()) {
            marked = true;
            marker = scene->getNextBallSprite()->getPosition();
            EXPECT_FLOAT_EQ(marker.y, 48.0f);
        }
        // Holds on every tick: a ball cannot be counted as returned before it was fired.
        EXPECT_LE(scene->getReturnedBallCount(), scene->getFiredBallCount());
    }
    ASSERT_TRUE(marked);
    EXPECT_EQ(scene->getGameState(), GAME_TURN_END);
    EXPECT_FALSE(scene->getNextBallSprite()->isVisible());
    EXPECT_TRUE(scene->getBallSprite()->isVisible());
    EXPECT_EQ(scene->getBallSprite()->getPosition(), marker);
    // The landing place of the first ball becomes the next launch point, for the resting ball, for
    // the aim and for the stored player status alike.
    EXPECT_EQ(scene->getBalls()->getFirstContactPos(), marker);
    EXPECT_FLOAT_EQ(PlayerStatus::sharedInstance()->getFirePosX(), marker.x);
    // The turn advance: one more hit point, score +1, the label back to the whole count.
    EXPECT_EQ(scene->getBrickHP(), 11);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "2");
    EXPECT_EQ(scene->getBallCountLabel()->getString(), "X10");
    EXPECT_TRUE(scene->getBallCountLabel()->isVisible());
    EXPECT_EQ(scene->getGuideDraw()->getShapeCount(), 20u);
    // Both counters start again from zero, or the next volley would be taken for a finished one.
    EXPECT_EQ(scene->getFiredBallCount(), 0);
    EXPECT_EQ(scene->getReturnedBallCount(), 0);
}

TEST_F(SceneTest, SecondVolleyLeavesFromWhereTheFirstLanded) {
    HelloWorld* scene = startGame();
    clearBricks(scene);
    drag(100, 300, 130, 270);
    while (scene->getGameState() == GAME_SHOOTING) ticks(1);
    // Bricks are cleared a second time, so that the second shot cannot hit one either.
    clearBricks(scene);
    const Vec2 launch = scene->getBalls()->getFirstContactPos();
    tap(launch.x, 300);
    ASSERT_EQ(scene->getGameState(), GAME_SHOOTING);
    ticks(1);
    ASSERT_EQ(scene->getBalls()->getBallList().size(), 1u);
    // Tapping right above the launch point sends the ball straight up, so x stays put. The cosine
    // of a float π/2 is not exactly zero, hence the small tolerance.
    const Vec2 p = scene->getBalls()->getBallList()[0]->getSprite()->getPosition();
    EXPECT_NEAR(p.x, launch.x, 1e-3f);
}

TEST_F(SceneTest, SkipRecallBurstsEveryBallAndAdvancesTheTurnInTheSameTick) {
    HelloWorld* scene = startGame();
    clearBricks(scene);
    tap(160, 300);
    // By tick 37 the tenth ball is out, so the recall has to gather a whole volley in flight.
    ticks(40);
    ASSERT_EQ(scene->getGameState(), GAME_SHOOTING);
    scene->getSkipItem()->setVisible(true);
    scene->menuCloseCallback(scene->getSkipItem());
    EXPECT_FALSE(scene->getSkipItem()->isVisible());
    // One frame bursts and collects the balls and advances the turn, unlike the destroy button,
    // whose burst comes after a delay.
    ticks(1);
    EXPECT_EQ(scene->getGameState(), GAME_TURN_END);
    EXPECT_TRUE(scene->getBalls()->getBallList().empty());
    EXPECT_EQ(scene->getScoreLabel()->getString(), "2");
}

TEST_F(SceneTest, RestBallNearTheRightEdgePutsTheLabelOnItsLeft) {
    HelloWorld* scene = startGame();
    clearBricks(scene);
    tap(160, 300);
    while (!scene->getNextBallSprite()->isVisible()) ticks(1);
    scene->getNextBallSprite()->setPosition(310, 48);  // as if the first ball had landed by the right wall
    while (scene->getGameState() == GAME_SHOOTING) ticks(1);
    Label* label = scene->getBallCountLabel();
    // On the right side the text would begin at 326, outside the 320 wide layout, so the label
    // changes sides and aligns to the right.
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::RIGHT);
    // Placed with the width of the text it showed then ("X1"); "X10" is set afterwards.
    Label* shown = Label::createWithTTF("X1", "fonts/arial.ttf", 16);
    shown->enableBold();
    // The mirror image of the usual placing: the label's right edge ends 16 before the ball's
    // centre.
    EXPECT_FLOAT_EQ(label->getPositionX(), 310 - shown->getContentSize().width / 2 - 16);
}
