// The scene's bumper pass: a bumper for every ball caught bouncing flat, and the bounce off it.
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bullet.h"
#include "playfield/BulletUnit.h"
#include "scene/HelloWorld.h"

using namespace engine;

void HelloWorld::bulletCollision() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    RefList<BallUnit>& balls = _balls->getBallList();
    RefList<BulletUnit>& bullets = _bullet->getBulletList();

    for (BallUnit* ball : balls) {
        if (!ball || ball->getBallState() != BALL_STATE_MOVE || !ball->getIsHorizontalState()) continue;
        ball->setIsHorizontalState(false);
        const int r = randomInt(64, 255);
        const int g = randomInt(64, 255);
        const int b = randomInt(64, 255);
        // Half a ball below the ball's centre, so that the flat path meets it at the middle of the field.
        const Sprite* sprite = ball->getSprite();
        _bullet->fireBullet(Vec2(visible.width / 2.0f + origin.x,
                                 sprite->getPositionY() - sprite->getContentSize().height / 2.0f),
                            Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                    static_cast<std::uint8_t>(b)));
    }

    for (BallUnit* ball : balls) {
        if (!ball || ball->getBallState() != BALL_STATE_MOVE || bullets.empty()) continue;
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            BulletUnit* bullet = bullets[i];
            if (!intersectCircle(ball->getSprite(), bullet->getSprite(), ball)) continue;
            AudioEngine::getInstance().playEffect("sounds/tick4.mp3", false, 1.0f, 0.0f, 1.0f);
            double angle =
                ball->getAnglePoint1(ball->getSprite()->getPosition(), bullet->getSprite()->getPosition());
            if (angle >= 6.283185307179586) angle -= 6.283185307179586;
            if (angle < 0.0) angle += 6.283185307179586;
            ball->setAngle(static_cast<float>(angle));
            bullet->onParticleExp(bullet->getSprite()->getPosition());
            bullets.erase(i);
            break;  // one bumper per ball per tick
        }
    }
}
