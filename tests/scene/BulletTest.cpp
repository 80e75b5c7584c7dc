// The bumper pass: bumpers for flat-bouncing balls, the bounce off them, and their end with the turn.
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Bullet.h"
#include "playfield/BulletUnit.h"
#include "playfield/Monster.h"
#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

class BulletTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        _scene = startGame();
    }
    RefList<BallUnit>& balls() { return _scene->getBalls()->getBallList(); }
    RefList<BulletUnit>& bullets() { return _scene->getBullet()->getBulletList(); }
    BallUnit* addBall(Vec2 position, float angle) {
        _scene->getBalls()->ballsMake(position, 1, 8.0f, angle, true, Color4B::WHITE, 40.0f);
        return balls().back();
    }
    HelloWorld* _scene = nullptr;
};

TEST_F(BulletTest, EachFlatBallGetsABumperAtTheCentreHalfABallBelowIt) {
    BallUnit* a = addBall({30, 200}, 0.0f);
    BallUnit* b = addBall({290, 300}, 3.1415927f);
    BallUnit* resting = addBall({100, 100}, 0.0f);
    a->setIsHorizontalState(true);
    b->setIsHorizontalState(true);
    resting->setIsHorizontalState(true);
    resting->setBallState(BALL_STATE_IDLE);  // not moving: keeps its flag until it moves again
    _scene->bulletCollision();
    ASSERT_EQ(bullets().size(), 2u);
    EXPECT_EQ(bullets()[0]->getSprite()->getPosition(), Vec2(160, 192));
    EXPECT_EQ(bullets()[1]->getSprite()->getPosition(), Vec2(160, 292));
    EXPECT_FALSE(a->getIsHorizontalState());
    EXPECT_TRUE(resting->getIsHorizontalState());
    const Color3B tint = bullets()[0]->getSprite()->getColor();
    EXPECT_GE(tint.r, 64);
    EXPECT_GE(tint.g, 64);
    EXPECT_GE(tint.b, 64);
}

TEST_F(BulletTest, ABallBouncesOffTheFirstBumperItTouchesAwayFromItsCentre) {
    _scene->getBullet()->fireBullet({160, 192}, Color3B::WHITE);
    _scene->getBullet()->fireBullet({160, 192}, Color3B::WHITE);
    BulletUnit* first = bullets()[0];
    RefPtr<BulletUnit> keep(first);  // looked at after the pass has let go of it
    BallUnit* ball = addBall({160, 200}, 0.0f);  // centre 8 above both bumpers' centres
    _scene->bulletCollision();
    EXPECT_NEAR(ball->getAngle(), 1.5707964f, 1e-6f);  // straight up, away from the bumper
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_NE(bullets()[0], first);
    EXPECT_FALSE(first->getSprite()->isVisible());
    EXPECT_EQ(AudioEngine::getInstance().getEffectRecord().back().file, "sounds/tick4.mp3");
    ticks(72);  // the burst lasts 1.2 s, then the bumper leaves the scene
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(BulletTest, BumpersNoBallMetBurstAtTheTurnEnd) {
    _scene->getBullet()->fireBullet({160, 192}, Color3B::WHITE);
    BulletUnit* bullet = bullets()[0];
    RefPtr<BulletUnit> keep(bullet);
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    _scene->gameDifficultControl();
    EXPECT_TRUE(bullets().empty());
    EXPECT_FALSE(bullet->getSprite()->isVisible());
}

TEST_F(BulletTest, AFlatVolleyIsBrokenByItsBumperAndEnds) {
    auto& bricks = _scene->getBricks()->getBrickList();
    while (!bricks.empty()) {
        bricks.back()->removeFromParent();
        bricks.erase(bricks.size() - 1);
    }
    // One ball flying flat between the walls: ten flat wall hits raise its flag, the bumper turns it.
    HelloWorldTestAccess::setGameState(_scene, GAME_SHOOTING);
    HelloWorldTestAccess::setVolleyBallCount(_scene, 0);
    HelloWorldTestAccess::setFiredBallCount(_scene, 1);
    addBall({100, 200}, 0.0f);
    int t = 0;
    while (_scene->getGameState() == GAME_SHOOTING && t < 20000) {
        ticks(1);
        ++t;
    }
    EXPECT_EQ(_scene->getGameState(), GAME_TURN_END);
}
