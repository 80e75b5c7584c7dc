// The balls of the running volley: makes them, steps them, and keeps this and the next launch point.
#include "playfield/Balls.h"

#include "engine/runtime/Director.h"

using engine::Vec2;

Balls* Balls::create(const Vec2& position, int count, float speed, bool flag, const engine::Color4B& color,
                     int unused, float groundY) {
    return engine::createAutoreleased<Balls>(position, count, speed, flag, color, unused, groundY);
}

// Resets the volley: no ball listed, no landing known. The unnamed arguments are ignored, and the
// launch points come from the visible area and `groundY`.
bool Balls::init(const Vec2&, int, float, bool, const engine::Color4B&, int, float groundY) {
    if (!Node::init()) return false;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    _ballList.clear();
    _isFirstContactGround = false;
    // Middle of the visible area: with width 320 and origin x 10, x is 170. Both launch points
    // start here, so each is usable before a ball has landed.
    _firstContactPos = Vec2(visible.width / 2.0f + origin.x, groundY);
    _tempSavePos = _firstContactPos;
    return true;
}

Balls::~Balls() = default;

void Balls::ballsMake(const Vec2& position, int count, float speed, float angle, bool flag,
                      const engine::Color4B& color, float groundY) {
    BallUnit* ball = BallUnit::create(position, count, color, speed, flag, groundY);
    if (ball == nullptr) return;
    _ballList.pushBack(ball);
    addChild(ball);
    // A new ball is idle and not fired, so the direction, the fired flag and the moving state must
    // all be set before the next `moveBalls` can fly it.
    ball->setAngle(angle);
    ball->setIsBallFire(true);
    ball->setBallState(BALL_STATE_MOVE);
}

void Balls::delayBallMake(const Vec2& position, int count, float speed, float angle, bool flag,
                          const engine::Color4B& color, float groundY) {
    ballsMake(position, count, speed, angle, flag, color, groundY);
}

void Balls::fireBall(const Vec2& position, int number, float speed, float angle, bool flag,
                     const engine::Color4B& color, int count, float groundY) {
    // `number` is only handed through; `count` sets how many balls are made. They share place and
    // direction, and a count of zero or less makes none.
    for (int i = 0; i < count; ++i) ballsMake(position, number, speed, angle, flag, color, groundY);
}

void Balls::moveBalls(bool flag) {
    for (std::size_t i = 0; i < _ballList.size(); ++i) {
        BallUnit* ball = _ballList[i];
        if (ball == nullptr || ball->getSprite() == nullptr) continue;
        // Until the first landing is known a landed ball slides nowhere.
        const Vec2 target = _isFirstContactGround ? _tempSavePos : ball->getSprite()->getPosition();
        ball->moveBall(flag, target);
    }
}
