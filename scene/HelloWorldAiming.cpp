// Aiming like a slingshot and firing the volley.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trigonometry.h"
#include "engine/runtime/Director.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {
// 15° in single precision; the upper bound π − m is formed and compared in double precision.
constexpr float kMinFireAngle = 0.2617994f;
// About 2.8798 rad, or 165°, so the allowed fan is symmetric about the vertical.
constexpr double kMaxFireAngle = 3.141592653589793 - static_cast<double>(kMinFireAngle);
constexpr double kTwoPi = 6.283185307179586;

// Both ends count as inside. A NaN angle fails both comparisons and gives false, so it can never
// fire a volley.
bool inFiringRange(float a) {
    return kMinFireAngle <= a && static_cast<double>(a) <= kMaxFireAngle;
}
}  // namespace

// Gives the angle in radians from the arccosine of dx / len, with p2 as the pulled end. A pull
// from (200, 200) to (100, 100) gives acos(-0.707), about 2.356, and drawGuide subtracts the
// cosine, so the shot leans up and to the right. Equal points divide 0 by 0, hence the NaN check
// in onTouchEnded.
float HelloWorld::getAnglePoint1(const Vec2& p1, const Vec2& p2) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    float a = engine::arcCosine(dx / len);
    if (p2.y > p1.y) {
        if (p2.x > p1.x) {
            // An upward pull has no shot of its own. To the right it gets 0.1, below the lower
            // limit; otherwise 2π − a lands between π and 3π/2, above the upper one. onTouchMoved
            // then clamps it to the nearer end.
            a = 0.1f;
        } else {
            a = static_cast<float>(kTwoPi - static_cast<double>(a));
        }
        if (static_cast<double>(a) >= kTwoPi) a = static_cast<float>(static_cast<double>(a) - kTwoPi);
    }
    return a;
}

float HelloWorld::getHypoWithVec2(const Vec2& p1, const Vec2& p2) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Runs 2 s after a volley starts. While the flag is set, onTouchEnded starts no further volley;
// retryFunc clears it.
void HelloWorld::delayGameStart() {
    _isDelayGameStart = true;
}

bool HelloWorld::onTouchBegan(Touch* touch, Event*) {
    if (_gameState != GAME_READY && _gameState != GAME_TURN_END) return true;
    const Vec2 p = touch->getLocation();
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    // Refuses touches in a band of _groundY at the bottom and an equal one at the top. With a
    // height of 480, origin 0 and ground 40, only 40 < y < 440 starts an aim.
    if (p.y <= _groundY || p.y >= visible.height + origin.y - _groundY) return false;

    _isTouchBegan = true;
    const int r = randomInt(4, 255);
    const int g = randomInt(4, 255);
    const int b = randomInt(4, 255);
    _fireAngle = 1.5707964f;
    _touchDraw->clear();
    _touchDraw->drawDot(p, 20.0f,
                        Color4F(Color4B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                        static_cast<std::uint8_t>(b), 128)));
    // The pull is measured from here, not from the ball, so the player can aim from anywhere on
    // the field.
    _touchBeganPos = p;
    return true;
}

void HelloWorld::onTouchMoved(Touch* touch, Event*) {
    if ((_gameState != GAME_READY && _gameState != GAME_TURN_END) || !_isTouchBegan) return;
    if (_pullHand->isVisible()) {
        _pullHand->stopAllActions();
        _pullHand->setVisible(false);
    }
    _isAimMoved = true;
    _guideDraw->clear();
    const Vec2 p = touch->getLocation();
    _fireAngle = getAnglePoint1(_touchBeganPos, p);
    // The pull length scales the guide: at 96 the dots have radius 4, stand 24 apart and reach
    // 480.
    const float length = getHypoWithVec2(_touchBeganPos, p);
    const Vec2 origin = _balls->getFirstContactPos();
    if (inFiringRange(_fireAngle)) {
        drawGuide(_fireAngle, length, origin);
    } else if (_fireAngle < kMinFireAngle) {
        // Out-of-range pulls are clamped, so a drag that is too flat still fires at the limit. A
        // NaN angle matches none of the three branches and leaves the guide empty.
        _fireAngle = kMinFireAngle;
        drawGuide(_fireAngle, length, origin);
    } else if (static_cast<double>(_fireAngle) > kMaxFireAngle) {
        _fireAngle = static_cast<float>(kMaxFireAngle);
        drawGuide(_fireAngle, length, origin);
    }
}

void HelloWorld::onTouchEnded(Touch* touch, Event*) {
    if ((_gameState != GAME_READY && _gameState != GAME_TURN_END) || !_isTouchBegan) return;
    _isTouchBegan = false;
    _touchDraw->clear();
    // A tap without a drag aims from the ball towards the finger: the touch takes the place of p1
    // and the ball that of p2. This angle is not clamped, so a tap too flat or below the ball
    // fires nothing.
    if (std::isnan(_fireAngle) || !_isAimMoved) {
        _fireAngle = getAnglePoint1(touch->getLocation(), _balls->getFirstContactPos());
        log("_fireAngle %f", static_cast<double>(_fireAngle));
    }
    // A volley fired now would put off the game over that this turn end has already brought.
    if (inFiringRange(_fireAngle) && !_isGameOverDue) {
        _gameState = GAME_SHOOTING;
        _guideDraw->clear();
        if (!_isDelayGameStart && !_isFired) {
            scheduleOnce([this](float) { delayGameStart(); }, 2.0f, "delayGameStart");
            // Sets off balls already in the list. The volley itself is released by onDraw, one
            // ball every fourth tick, from _fireAngle.
            for (BallUnit* ball : _balls->getBallList()) {
                if (!ball) continue;
                ball->setAngle(_fireAngle);
                ball->setBallState(BALL_STATE_MOVE);
            }
            _isFired = true;
            if (_isTutorialOn) {
                _tutorialCircle->removeAllChildren();
                _tutorialCircle->removeFromParent();
                _tutorialHand->removeAllChildren();
                _tutorialHand->removeFromParent();
                _tutorialCircle = nullptr;
                _tutorialHand = nullptr;
                _isTutorialOn = false;
            }
        }
    }
    // Cleared even when no shot was fired, or the next plain tap would be taken for a drag and
    // keep the upright angle.
    _isAimMoved = false;
}

void HelloWorld::onTouchCancelled(Touch*, Event*) {}
