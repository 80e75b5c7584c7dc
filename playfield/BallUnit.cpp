// One ball: its sprite, direction, speed, state machine and bounces inside a rectangular boundary.
#include "playfield/BallUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Trigonometry.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "playfield/ExplosionEffect.h"

using engine::Vec2;

namespace {

// Angles are in radians within [0, 2π) and are measured from the left: a step subtracts the cosine
// from x and adds the sine to y, so 0 flies left, π/2 up, π right and 3π/2 down.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// The bands within 22.5° of horizontal in which a wall hit counts as flat.
constexpr double kFlatLow = 0.39269908169872414;     // π/8
// Both 0 and π fly horizontally, so each has a band; the one around 0 is split, from 0 to π/8 and
// from 15π/8 to 2π, because angles wrap there.
constexpr double kFlatMidLow = 2.748893571891069;    // 7π/8
constexpr double kFlatMidHigh = 3.5342917352885173;  // 9π/8
constexpr double kFlatHigh = 5.890486225480862;      // 15π/8
constexpr float kSinkStep = 2.0f;
constexpr float kSlideSeconds = 0.2f;
constexpr float kExplosionSeconds = 1.2f;
constexpr float kAngleAtStart = 0.3926991f;  // π/8

// Corrects by one turn at most, so the input must lie in [-2π, 4π). A side bounce stays well
// inside: π - a runs from just above -π up to π.
double wrapAngle(double a) {
    if (a >= kTwoPi) a -= kTwoPi;
    if (a < 0.0) a += kTwoPi;
    return a;
}

// Rounding to float can push an angle just below 2π up to 2π itself; keep [0, 2π).
float storeAngle(double a) {
    const float f = static_cast<float>(a);
    return static_cast<double>(f) >= kTwoPi ? 0.0f : f;
}

}  // namespace

BallUnit* BallUnit::create(const Vec2& position, int count, const engine::Color4B& color, float speed,
                           bool flag, float groundY) {
    return engine::createAutoreleased<BallUnit>(position, count, color, speed, flag, groundY);
}

bool BallUnit::init(const Vec2& position, int, const engine::Color4B&, float speed, bool, float groundY) {
    if (!Node::init()) return false;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const Vec2 origin = engine::Director::getInstance().getVisibleOrigin();

    _sprite = engine::Sprite::createWithSpriteFrameName("ball.png");
    _sprite->setPosition(position);
    _sprite->setVisible(true);
    addChild(_sprite.get());

    _speed = speed;
    _angle = kAngleAtStart;
    _ballState = BALL_STATE_IDLE;
    _menuSideLatch = false;
    _menuVerticalLatch = false;

    _ballBoundaryOriginPos = Vec2(origin.x, groundY);
    // Width and height hold the coordinates of the right wall and the ceiling, not extents, and
    // the movement methods read them so. A visible area of 720 by 1280 at (0, 0) with groundY 200
    // gives walls at 0 and 720 and a ceiling at 1080.
    _ballBoundarySize = engine::Size(visible.width + origin.x, visible.height + origin.y - groundY);

    _isLandPending = false;
    _isBallFire = false;
    _isContactGround = false;
    _isRemoveSelf = false;
    _isBursting = false;
    _isHorizontalState = false;
    _lastWallHitY = 0.0f;
    _wallRepeatCount = 0;
    _wallRepeatTolerance = 8;

    _particle = createStoppedExplosion(40, engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    addChild(_particle.get());
    return true;
}

BallUnit::~BallUnit() {
    // The slide's completion calls back into this ball; it must not outlive it.
    if (_sprite) _sprite->stopAllActions();
}

// Advances the ball by one step for its state. A flying ball that reaches the ground is only
// marked as landed and set idle; the next call sees the mark and starts the slide to that call's
// target.x, after which moveEndState() takes the ball out of the scene. An idle ball without the
// mark stays put.
void BallUnit::moveBall(bool, const Vec2& target) {
    if (_ballState == BALL_STATE_SINK) {
        _sprite->setPosition(_sprite->getPositionX(), _sprite->getPositionY() - kSinkStep);
        return;
    }
    if (_ballState == BALL_STATE_IDLE) {
        if (_isLandPending) {
            _isLandPending = false;
            moveFistObjectPos(Vec2(target.x, _ballBoundaryOriginPos.y));
        }
        return;
    }
    if (_ballState != BALL_STATE_MOVE || !_isBallFire) return;

    const engine::Size size = _sprite->getContentSize();
    const float rw = size.width / 2.0f;
    const float rh = size.height / 2.0f;
    const float leftWall = _ballBoundaryOriginPos.x;
    const float ground = _ballBoundaryOriginPos.y;
    const float rightWall = _ballBoundarySize.width;
    const float ceiling = _ballBoundarySize.height;

    _sprite->setPosition(_sprite->getPositionX() - engine::cosine(_angle) * _speed,
                         _sprite->getPositionY() + engine::sine(_angle) * _speed);

    if (_sprite->getPositionX() - rw < leftWall) {
        _sprite->setPositionX(leftWall + rw);
        applyFlatBounceRule();
        controlAngleWithType(RETURN_ANGLE_SIDE, 0.0f, nullptr, false, 0);
    }
    if (_sprite->getPositionX() + rw > rightWall) {
        _sprite->setPositionX(rightWall - rw);
        applyFlatBounceRule();
        controlAngleWithType(RETURN_ANGLE_SIDE, 0.0f, nullptr, false, 0);
    }
    if (_sprite->getPositionY() + rh > ceiling) {
        _sprite->setPositionY(ceiling - rh);
        controlAngleWithType(RETURN_ANGLE_TOP_BOTTOM, 0.0f, nullptr, false, 0);
    }
    // The ground does not reflect, it ends the flight. The two flags prevent a second landing even
    // if the state is set to move again while either is still set.
    if (_sprite->getPositionY() - rh < ground && !_isLandPending && !_isContactGround) {
        _sprite->setPositionY(ground + rh);
        _isLandPending = true;
        _ballState = BALL_STATE_IDLE;
        _isContactGround = true;
    }
}

// Detects a ball caught bouncing between the side walls: flat hits in a row, each within 8 units
// of the height before, are counted, and a count of ten raises _isHorizontalState. Heights 500,
// 504 and 511 keep counting although the drift is 11, since the comparison is with the last hit
// alone. Another kind of hit resets the count; the angle is not changed here.
void BallUnit::applyFlatBounceRule() {
    const int yi = static_cast<int>(std::floor(_sprite->getPositionY()));
    const int yp = static_cast<int>(std::floor(_lastWallHitY));
    const double a = static_cast<double>(_angle);
    const bool flat = (a >= 0.0 && a <= kFlatLow) || (a >= kFlatMidLow && a <= kFlatMidHigh) ||
                      (a >= kFlatHigh && a <= kTwoPi);
    if (yi >= yp - _wallRepeatTolerance && yi <= yp + _wallRepeatTolerance && flat) {
        ++_wallRepeatCount;
    } else {
        _wallRepeatCount = 0;
    }
    if (_wallRepeatCount > 9) {
        _wallRepeatCount = 0;
        _isHorizontalState = true;
    }
    _lastWallHitY = _sprite->getPositionY();
}

// Unlike moveBall(), this reflects from all four edges and never lands. In a corner both blocks
// run, so the angle is turned in both axes within one step.
void BallUnit::moveBallMenuBall() {
    if (_ballState != BALL_STATE_MOVE) return;
    const engine::Size size = _sprite->getContentSize();
    const float rw = size.width / 2.0f;
    const float rh = size.height / 2.0f;
    const float leftWall = _ballBoundaryOriginPos.x;
    const float bottom = _ballBoundaryOriginPos.y;
    const float rightWall = _ballBoundarySize.width;
    const float ceiling = _ballBoundarySize.height;

    _sprite->setPosition(_sprite->getPositionX() - engine::cosine(_angle) * _speed,
                         _sprite->getPositionY() + engine::sine(_angle) * _speed);
    const float x = _sprite->getPositionX();
    const float y = _sprite->getPositionY();

    // A latch stays set until the ball is fully back inside, so one contact reflects only once.
    if (leftWall < x - rw && x + rw < rightWall) _menuSideLatch = false;
    if (bottom < y - rw && y + rw < ceiling) _menuVerticalLatch = false;

    if ((x - rw <= leftWall || x + rw >= rightWall) && !_menuSideLatch) {
        controlAngleWithType(RETURN_ANGLE_SIDE, 0.0f, nullptr, false, 0);
        _menuSideLatch = true;
        // A clamped ball sits exactly on the edge, which the strict tests above do not count as
        // inside; the latch therefore clears only after a step has led the ball inward.
        if (_sprite->getPositionX() - rw <= leftWall) _sprite->setPositionX(leftWall + rw);
        if (_sprite->getPositionX() + rw >= rightWall) _sprite->setPositionX(rightWall - rw);
    }
    if ((y - rh <= bottom || y + rh >= ceiling) && !_menuVerticalLatch) {
        controlAngleWithType(RETURN_ANGLE_TOP_BOTTOM, 0.0f, nullptr, false, 0);
        _menuVerticalLatch = true;
        if (_sprite->getPositionY() - rh <= bottom) _sprite->setPositionY(bottom + rh);
        if (_sprite->getPositionY() + rh >= ceiling) _sprite->setPositionY(ceiling - rh);
    }
}

// Sets the flight angle after a hit. From π/4, up and left, a side hit gives 3π/4, up and right,
// and a top or bottom hit gives 7π/4, down and left. For a corner or circle the caller supplies
// the finished angle, which must be in the range wrapAngle() can correct.
void BallUnit::controlAngleWithType(Return_Angle_Type type, float angle, engine::Node* obstacle,
                                    bool checkAgain, int) {
    if (type == RETURN_ANGLE_NONE) return;
    const double a = static_cast<double>(_angle);
    double n;
    switch (type) {
        case RETURN_ANGLE_SIDE:
            n = kPi - a;
            break;
        case RETURN_ANGLE_TOP_BOTTOM:
            n = (kPi - a) + kPi;
            break;
        case RETURN_ANGLE_CORNER:
        case RETURN_ANGLE_CIRCLE:
            n = static_cast<double>(angle);
            break;
        default:
            n = a;
            break;
    }
    n = wrapAngle(n);

    // Tries the next step with the rounded angle the ball will really use; if it would still
    // overlap the obstacle, the ball is turned by a further half circle.
    if (checkAgain && obstacle != nullptr) {
        const float f = storeAngle(n);
        const Vec2 next(_sprite->getPositionX() - engine::cosine(f) * _speed,
                        _sprite->getPositionY() + engine::sine(f) * _speed);
        if (obstacle->getBoundingBox().intersectsCircle(next, _sprite->getContentSize().width / 2.0f)) {
            n = wrapAngle(static_cast<double>(f) + kPi);
        }
    }
    _angle = storeAngle(n);
    _returnAngleType = RETURN_ANGLE_NONE;
}

void BallUnit::moveFistObjectPos(const Vec2& target) {
    const Vec2 end(target.x, _ballBoundaryOriginPos.y + _sprite->getContentSize().height / 2.0f);
    _sprite->runAction(engine::Sequence::create({
        engine::MoveTo::create(kSlideSeconds, end),
        engine::CallFunc::create([this](engine::Node*) { moveEndState(); }),
    }));
}

void BallUnit::moveEndState() {
    _ballState = BALL_STATE_IDLE;
    // Set before the removal, so a later onParticleExp() does nothing. removeFromParent() comes
    // last: no member is used once the parent has let go of the ball.
    _isRemoveSelf = true;
    _sprite->stopAllActions();
    _particle->stopSystem();
    removeAllChildren();
    removeFromParent();
}

void BallUnit::onParticleExp(const Vec2& where) {
    // A ball that has already ended is off the scene graph: an action on it would never run. A ball
    // already bursting keeps its first burst and its first end.
    if (_isRemoveSelf || _isBursting) return;
    _isBursting = true;
    // The burst ball stops where it is: no flight, no landing, no slide. Left moving, its next step would
    // clamp the parked sprite to the wall and land it there as the next launch point.
    _ballState = BALL_STATE_IDLE;
    _isLandPending = false;
    _isBallFire = false;
    // Ends a slide under way, whose completion would otherwise remove the ball within 0.2 seconds,
    // before the 1.2 seconds of the burst are over.
    _sprite->stopAllActions();
    _particle->setPosition(where);
    _particle->resetSystem();
    _sprite->setPosition(-300.0f, -300.0f);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kExplosionSeconds),
        engine::CallFunc::create([this](engine::Node*) { offParticleExp(); }),
    }));
}

void BallUnit::offParticleExp() {
    _particle->stopSystem();
    moveEndState();
}

// Gives the angle in the ball's own measure, hence `from` minus `to`: from (100, 100) to (0, 200),
// dx is 100 and the arc cosine gives π/4, up and left. The arc cosine covers only [0, π], the
// upward half, so a target below the start is mirrored: (0, 0) gives 7π/4.
float BallUnit::getAnglePoint1(const Vec2& to, const Vec2& from) const {
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // No direction leads from a point to itself; straight up keeps the result a usable angle.
    if (length == 0.0f) return static_cast<float>(kPi / 2.0);
    // Rounding can push the ratio slightly beyond 1 or -1, outside the arc cosine's domain.
    float t = engine::arcCosine(std::clamp(dx / length, -1.0f, 1.0f));
    if (from.y > to.y) {
        t = static_cast<float>(kTwoPi - static_cast<double>(t));
        // A tiny t rounds up to 2π as a float.
        if (static_cast<double>(t) >= kTwoPi) t = static_cast<float>(static_cast<double>(t) - kTwoPi);
    }
    return t;
}

// Only aims the ball: moveBall() flies it once the state is BALL_STATE_MOVE and _isBallFire is
// set, and neither is touched here.
void BallUnit::fireBall(const Vec2& target) {
    _angle = getAnglePoint1(target, _sprite->getPosition());
}

float BallUnit::getHypoWithVec2(const Vec2& p, const Vec2& q) const {
    return p.distance(q);
}
