// The scene's tick: releases, moves, collides and collects the balls of a volley.

#include "engine/base/Trigonometry.h"
#include "engine/runtime/Director.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "scene/HelloWorld.h"

using namespace engine;

void HelloWorld::onDraw(float) {
    if (_gameState != GAME_SHOOTING) return;
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();

    if ((_fireTick & 3) == 0) {
        // Launches are counted apart from the balls bonus bricks make, so a bonus hit during the release
        // neither shortens the volley nor leaves the label counting a ball that never flies.
        if (_launchedBallCount < _volleyBallCount) {
            Vec2 p = _balls->getFirstContactPos();
            if (p.x == 0.0f && p.y == 0.0f)
                p = Vec2(visible.width / 2.0f + origin.x, visible.height / 12.0f + 8.0f);
            _balls->ballsMake(p, 1, _ballSpeed, _fireAngle, true, Color4B::WHITE, _groundY);
            if (_launchedBallCount == _volleyBallCount - 1) {
                _ballSprite->setVisible(false);
                _ballCountLabel->setVisible(false);
            } else {
                _ballCountLabel->setString("X" + std::to_string(_volleyBallCount - _launchedBallCount - 1));
            }
            ++_launchedBallCount;
            ++_firedBallCount;
        } else {
            if (_ballCountLabel->isVisible()) _ballCountLabel->setVisible(false);
            if (_ballSprite->isVisible()) _ballSprite->setVisible(false);
        }
        _fireTick = 0;
    }
    ++_fireTick;

    _balls->moveBalls(true);
    bricksCollision();

    RefList<BallUnit>& list = _balls->getBallList();
    if (!_balls->getIsFirstContactGround()) {
        for (BallUnit* ball : list) {
            if (ball && ball->getIsContactGround()) {
                _nextBallSprite->setVisible(true);
                _nextBallSprite->setPosition(ball->getSprite()->getPosition());
                _balls->setTempSavePos(ball->getSprite()->getPosition());
                _balls->setIsFirstContactGround(true);
                break;
            }
        }
    }

    for (std::size_t i = 0; i < list.size(); ++i) {
        BallUnit* ball = list[i];
        if (ball && ball->getIsRemoveSelf()) {
            list.erase(i);
            ++_returnedBallCount;
            break;
        }
    }

    bulletCollision();

    if (_isBallDestroy) {
        _gameState = GAME_PAUSE;
        for (BallUnit* ball : list) {
            if (ball) ball->onParticleExp(ball->getSprite()->getPosition());
        }
        list.clear();
        // A bonus ball queued in this tick would otherwise be made in the next volley, uncounted, and
        // stay frozen in mid-air; the bonus itself is won already.
        _ballsToMake.clear();
    }

    // A queued bonus ball is not made yet, so the volley is not over while one waits.
    if ((_returnedBallCount == _firedBallCount && _ballsToMake.empty()) || _isBallDestroy) {
        _isBallDestroy = false;
        _noHitTickCount = 0;
        _skipItem->setVisible(false);
        _ballSprite->setVisible(true);
        _nextBallSprite->setVisible(false);
        _ballSprite->setPosition(_nextBallSprite->getPosition());
        _gameState = GAME_TURN_END;
        _guideDraw->clear();
        _fireAngle = 1.5707964f;
        drawRestingGuide();
        gameDifficultControl();
        placeBallCountLabel();
        _volleyBallCount = _totalBallCount;
        _ballCountLabel->setVisible(true);
        _ballCountLabel->setString("X" + std::to_string(_totalBallCount));
    }
}

void HelloWorld::drawGuide(float angle, float length, const Vec2& origin) {
    // Evaluated left to right, cos(a) · (i + 1) · L / 4: forming (i + 1) · L / 4 first moves some dots by
    // one unit in the last place.
    for (int i = 0; i < 20; ++i) {
        const float n = static_cast<float>(i + 1);
        _guideDraw->drawDot(Vec2(origin.x - engine::cosine(angle) * n * length / 4.0f,
                                 origin.y + engine::sine(angle) * n * length / 4.0f),
                            length / 24.0f, Color4F::WHITE);
    }
}

void HelloWorld::drawRestingGuide() {
    drawGuide(_fireAngle, 30.0f, _ballSprite->getPosition());
}

void HelloWorld::placeBallCountLabel() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const float bx = _ballSprite->getPositionX(), by = _ballSprite->getPositionY();
    const float bw = _ballSprite->getContentSize().width;
    const float lw = _ballCountLabel->getContentSize().width;
    if (bx + bw + lw > visible.width + origin.x) {
        _ballCountLabel->setPosition(bx - lw / 2.0f - bw, by);
        _ballCountLabel->setHorizontalAlignment(TextHAlignment::RIGHT);
    } else {
        _ballCountLabel->setPosition(bx + lw / 2.0f + bw, by);
        _ballCountLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    }
}
