// The scene's ball-brick collision pass: contact tests, push-out, reflection, damage and extra balls.
#include <cmath>

#include "engine/base/Saturating.h"
#include "engine/base/Trigonometry.h"
#include "engine/services/AudioEngine.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

void playEffect(const char* file) {
    AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Moves the ball back along its path by `overlap` (its direction turned around).
void moveBack(BallUnit* ball, float overlap) {
    // An angle a stands here for the direction (-cos a, sin a). With angle 0, `back` is pi, so x
    // grows by `overlap` and y keeps its value.
    double back = static_cast<double>(ball->getAngle()) + kPi;
    if (back >= kTwoPi) back -= kTwoPi;
    if (back < 0.0) back += kTwoPi;
    Sprite* sprite = ball->getSprite();
    const Vec2 p = sprite->getPosition();
    sprite->setPosition(Vec2(p.x + static_cast<float>(-engine::cosine(back) * overlap),
                             p.y + static_cast<float>(engine::sine(back) * overlap)));
}
}  // namespace

// Runs one collision pass. Balls won from bonus bricks are only queued during the walk and made at
// the start of the next pass, which keeps ball making out of the loop over the ball list.
void HelloWorld::bricksCollision() {
    if (!_ballsToMake.empty()) {
        // Counted as they are made, not when queued: a recall that empties the queue leaves nothing
        // waited for.
        for (BallUnit* source : _ballsToMake) {
            // The launch point and angle were stored on the ball that hit the bonus brick, so they
            // must be read before that ball can hit another one.
            _balls->ballsMake(source->getPointMakeBall(), 1, _ballSpeed, source->getAngleMakeBall(), true,
                              Color4B::WHITE, _groundY);
            ++_firedBallCount;
        }
        _ballsToMake.clear();
    }

    bool hit = false;
    RefList<BallUnit>& balls = _balls->getBallList();
    RefList<Monster>& bricks = _bricks->getBrickList();
    // Rebuilt on every pass, because its indices follow the list order of this moment. Bricks
    // broken later in the pass are marked as forgotten, so the other indices keep their meaning
    // while the list shrinks.
    if (!_isPlainBrickWalk) _brickLookup.rebuild(bricks);
    for (std::size_t b = 0; b < balls.size(); ++b) {
        BallUnit* ball = balls[b];
        if (!ball || ball->getBallState() != BALL_STATE_MOVE) continue;
        if (_isPlainBrickWalk) {
            collideWithEveryBrick(ball, hit);
        } else {
            collideWithNearBricks(ball, hit);
        }
    }
    if (hit) _bricks->refreshLabels();

    // Counts passes in a row without a hit, and only while the brick hit points are above the
    // threshold; below it the count stands still. The comparison is strict: with a limit of 100,
    // the 101st such pass shows the item and the count starts over.
    if (_brickHP > _skipMinBrickHP) {
        if (!hit) {
            ++_noHitTickCount;
        } else {
            _noHitTickCount = 0;
        }
        if (_noHitTickCount > _skipNoHitTicks) {
            _skipItem->setVisible(true);
            _noHitTickCount = 0;
        }
    }
}

void HelloWorld::collideWithEveryBrick(BallUnit* ball, bool& hit) {
    RefList<Monster>& bricks = _bricks->getBrickList();
    const float bw = ball->getSprite()->getBoundingBox().size.width;
    // Contacts of this ball in this pass: the first one also pushes the ball out of the brick, the
    // third one ends the walk.
    int hitIndex = 0;
    // The state is asked again at each step, since a contact may end the ball's flight.
    for (std::size_t k = 0; k < bricks.size() && ball->getBallState() == BALL_STATE_MOVE;) {
        Monster* brick = bricks[k];
        if (!brick || !isNearBall(ball, brick, bw)) {
            ++k;
            continue;
        }
        // Keep the brick alive through its own removal from the list.
        RefPtr<Monster> guard(brick);
        const bool stop = collideWithBrick(ball, brick, hitIndex, hit);
        // A broken brick has left the list: the walk goes on with the one that followed it.
        if (k < bricks.size() && bricks[k] == brick) ++k;
        if (stop) break;
    }
}

void HelloWorld::collideWithNearBricks(BallUnit* ball, bool& hit) {
    RefList<Monster>& bricks = _bricks->getBrickList();
    Sprite* ballSprite = ball->getSprite();
    const float bw = ballSprite->getBoundingBox().size.width;
    int hitIndex = 0;
    // The bricks in list order, as the plain walk takes them, but only those that can be near: asked
    // again when a contact has moved the ball into other buckets.
    BrickLookup::Area area = _brickLookup.areaNear(ballSprite->getPosition(), 2.0f * bw);
    _brickLookup.collect(area, _nearBricks);
    // Lowest list index still open to this ball. Collecting again restarts at the front, and this
    // bound keeps a brick from being hit twice and the walk from going backwards. After a contact
    // with brick 7, a new area holding 3, 7 and 12 leaves only 12 to test, as in the plain walk.
    std::uint32_t next = 0;
    for (std::size_t n = 0; n < _nearBricks.size() && ball->getBallState() == BALL_STATE_MOVE;) {
        const std::uint32_t index = _nearBricks[n++];
        if (index < next || _brickLookup.isForgotten(index)) continue;
        next = index + 1;
        Monster* brick = _brickLookup.brickAt(index);
        if (!isNearBall(ball, brick, bw)) continue;
        RefPtr<Monster> guard(brick);
        // The returned flag tells only whether to stop; a shorter list is the sign that the brick
        // broke.
        const std::size_t listed = bricks.size();
        const bool stop = collideWithBrick(ball, brick, hitIndex, hit);
        // Broken: it has left the list, and no later ball of this pass meets it.
        if (bricks.size() < listed) _brickLookup.forget(index);
        if (stop) break;
        const BrickLookup::Area now = _brickLookup.areaNear(ballSprite->getPosition(), 2.0f * bw);
        if (!(now == area)) {
            area = now;
            _brickLookup.collect(area, _nearBricks);
            n = 0;
        }
    }
}

// Coarse filter ahead of the exact tests: the centres may be up to two ball widths apart on each
// axis. For a ball 20 wide that is 40, enough for a brick up to 60 wide (30 + 10); contacts with
// larger ones could be missed. The lookup is asked with the same reach, so change both together.
bool HelloWorld::isNearBall(BallUnit* ball, Monster* brick, float bw) {
    const Vec2 P = ball->getSprite()->getPosition();
    const Vec2 B = brick->getSprite()->getPosition();
    return !(std::fabs(P.y - B.y) > 2.0f * bw || std::fabs(P.x - B.x) > 2.0f * bw);
}

// Tests one brick and handles the contact. True means that the ball is done with bricks for this
// pass: after a bonus brick, after its third contact, or after any contact while there are more
// balls than the limit.
bool HelloWorld::collideWithBrick(BallUnit* ball, Monster* brick, int& hitIndex, bool& hit) {
    RefList<BallUnit>& balls = _balls->getBallList();
    Sprite* ballSprite = ball->getSprite();
    Sprite* brickSprite = brick->getSprite();
    const Vec2 P = ballSprite->getPosition();
    const Vec2 B = brickSprite->getPosition();
    const auto tooManyBalls = [&] { return balls.size() > static_cast<std::size_t>(_maxCollisionBallCount); };
    const int type = brick->getBrickType();
    if (type == BRICK_TYPE_CIRCLE || type == BRICK_TYPE_BONUS_BALL) {
        if (!intersectCircle(ballSprite, brickSprite, ball)) return false;
        hit = true;
        if (type == BRICK_TYPE_CIRCLE) {
            playEffect("sounds/tick2.mp3");
            collisionCalculation(ball, brick, hitIndex, false);
            ++hitIndex;
            return tooManyBalls() || hitIndex > 2;
        }
        playEffect("sounds/tick3.mp3");
        // The total rises at once, while the fired count follows when the ball is made. At the
        // largest int it stays put and does not wrap.
        _totalBallCount = addSaturated(_totalBallCount, 1);
        // Uses the ball's position before any push-out, with the two points in the reverse order
        // of the `away` angles in collisionCalculation.
        ball->setAngleMakeBall(ball->getAnglePoint1(B, P));
        ball->setPointMakeBall(B);
        _ballsToMake.pushBack(ball);
        collisionCalculation(ball, brick, hitIndex, true);
        // Stopping here means a ball is queued at most once per pass, so its stored launch point
        // and angle are not overwritten before use.
        return true;
    }
    if (!intersectsRect(ballSprite, brickSprite, ball)) return false;
    hit = true;
    playEffect("sounds/tick2.mp3");
    collisionCalculation(ball, brick, hitIndex, false);
    ++hitIndex;
    return tooManyBalls() || hitIndex > 2;
}

// Circle against rectangle. The kind of contact is left on the ball, where collisionCalculation
// reads it; without contact the old kind stays. For a 40 by 20 brick and radius 5, centre offsets
// (18, 14) give top or bottom, (24, 8) a side and (23, 13) a corner, as 4.24 is within 5. Offsets
// (24, 14) miss: 5.66 is too far.
bool HelloWorld::intersectsRect(Sprite* ballSprite, Sprite* brickSprite, BallUnit* ball) {
    const Vec2 P = ballSprite->getPosition();
    const Vec2 B = brickSprite->getPosition();
    const float r = ballSprite->getContentSize().height / 2.0f;
    const float W = brickSprite->getContentSize().width;
    const float H = brickSprite->getContentSize().height;
    const float dx = std::fabs(P.x - B.x);
    const float dy = std::fabs(P.y - B.y);
    if (dx > W / 2.0f + r || dy > H / 2.0f + r) return false;
    // Asked before the side test, so a ball whose centre is inside the brick counts as a top or
    // bottom hit.
    if (dx <= W / 2.0f) {
        ball->setReturn_Angle_Type(RETURN_ANGLE_TOP_BOTTOM);
        return true;
    }
    if (dy <= H / 2.0f) {
        ball->setReturn_Angle_Type(RETURN_ANGLE_SIDE);
        return true;
    }
    const float cx = dx - W / 2.0f;
    const float cy = dy - H / 2.0f;
    if (std::sqrt(cx * cx + cy * cy) <= r) {
        ball->setReturn_Angle_Type(RETURN_ANGLE_CORNER);
        return true;
    }
    return false;
}

// Takes both widths as diameters, and touching counts: widths 20 and 40 meet at a distance of
// exactly 30. The bumper pass uses this test too.
bool HelloWorld::intersectCircle(Sprite* ballSprite, Sprite* otherSprite, BallUnit* ball) {
    const float d = ballSprite->getPosition().distance(otherSprite->getPosition());
    if (ballSprite->getContentSize().width / 2.0f + otherSprite->getContentSize().width / 2.0f >= d) {
        ball->setReturn_Angle_Type(RETURN_ANGLE_CIRCLE);
        return true;
    }
    return false;
}

// Resolves the contact kind that the test just before left on the ball. Only the first contact of
// a pass corrects the ball's position; later ones turn it and deal damage, so they cannot undo the
// first push.
void HelloWorld::collisionCalculation(BallUnit* ball, Monster* brick, int hitIndex, bool bonus) {
    Sprite* ballSprite = ball->getSprite();
    Sprite* brickSprite = brick->getSprite();
    const Vec2 B = brickSprite->getPosition();
    const float W = brickSprite->getContentSize().width;
    const float H = brickSprite->getContentSize().height;
    const float halfBall = ballSprite->getContentSize().width / 2.0f;
    const float r = ballSprite->getContentSize().height / 2.0f;

    auto damage = [&]() {
        brick->controlHPAndLabel(brick->getBrickType() != BRICK_TYPE_BONUS_BALL);
        // Leaving the list ends the brick's part in collisions at once, while its node stays for
        // the burst. Callers hold a reference, since the brick is still used after this.
        if (brick->getHp() < 1) _bricks->getBrickList().eraseObject(brick);
    };

    switch (ball->getReturn_Angle_Type()) {
        case RETURN_ANGLE_SIDE: {
            if (hitIndex == 0) {
                Vec2 P = ballSprite->getPosition();
                // Sets the ball flush against the face it is nearer to: a brick 40 wide at x 100
                // puts a ball 10 wide at 125 or 75.
                P.x = P.x > B.x ? B.x + W / 2.0f + halfBall : B.x - W / 2.0f - halfBall;
                ballSprite->setPosition(P);
            }
            damage();
            ball->controlAngleWithType(RETURN_ANGLE_SIDE, 0.0f, brickSprite, true, 0);
            break;
        }
        case RETURN_ANGLE_TOP_BOTTOM: {
            if (hitIndex == 0) {
                Vec2 P = ballSprite->getPosition();
                // A ball level with the brick's centre goes below it.
                P.y = P.y > B.y ? B.y + H / 2.0f + r : B.y - H / 2.0f - r;
                ballSprite->setPosition(P);
            }
            ball->controlAngleWithType(RETURN_ANGLE_TOP_BOTTOM, 0.0f, brickSprite, false, 1);
            damage();
            break;
        }
        case RETURN_ANGLE_CORNER: {
            if (hitIndex == 0) {
                // Treats the brick as the circle through its corners. A 40 by 40 brick and a ball
                // 10 wide give 28.28 + 5 = 33.28; at offsets (23, 23) the distance is 32.53, so
                // the ball backs up by 0.76.
                const float overlap = (halfBall + std::sqrt(W * W / 4.0f + H * H / 4.0f)) -
                                      ballSprite->getPosition().distance(B);
                moveBack(ball, overlap);
            }
            // Measured after the push-out, from the corrected position.
            const float away = ball->getAnglePoint1(ballSprite->getPosition(), B);
            ball->controlAngleWithType(RETURN_ANGLE_CORNER, away, nullptr, false, 2);
            damage();
            break;
        }
        case RETURN_ANGLE_CIRCLE: {
            if (hitIndex == 0) {
                const float overlap = (halfBall + W / 2.0f) - ballSprite->getPosition().distance(B);
                moveBack(ball, overlap);
            }
            if (!bonus) {
                const float away = ball->getAnglePoint1(ballSprite->getPosition(), B);
                ball->controlAngleWithType(RETURN_ANGLE_CIRCLE, away, nullptr, false, 0);
            } else {
                ball->controlAngleWithType(RETURN_ANGLE_NONE, 0.0f, nullptr, false, 0);
            }
            damage();
            break;
        }
        default:
            return;
    }
    // With the list empty no further contact can follow, so this pass starts the clear once.
    if (_bricks->getBrickList().empty()) startPerfectClear();
}

void HelloWorld::intersectBricksTempCircle(BallUnit* ball, Monster* brick, int side) {
    Sprite* brickSprite = brick->getSprite();
    const Vec2 B = brickSprite->getPosition();
    const float W = brickSprite->getContentSize().width;
    const float H = brickSprite->getContentSize().height;
    // A point on the brick's horizontal middle line: a 60 by 20 brick at x 100 gives 120 for
    // `side` 1 and 80 for -1. For a square brick it is the centre.
    const Vec2 end(B.x + static_cast<float>(side) * (W - H) / 2.0f, B.y);
    ball->controlAngleWithType(
        RETURN_ANGLE_CORNER, ball->getAnglePoint1(ball->getSprite()->getPosition(), end), nullptr, false, 0);
}
