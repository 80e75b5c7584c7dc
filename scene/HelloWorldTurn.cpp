// The turn advance at the end of a volley: new row, bricks down, score, next launch point, hint.
#include "engine/actions/Action.h"
#include "engine/base/Saturating.h"
#include "engine/runtime/Director.h"
#include "persistence/PlayerStatus.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Bullet.h"
#include "playfield/BulletUnit.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"

using namespace engine;

// Starts the next turn. The order matters: low bonus bricks break before the game-over test, and
// the new row is added before the test and the move so that both cover it.
void HelloWorld::gameDifficultControl() {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    _firedBallCount = 0;
    _launchedBallCount = 0;
    _returnedBallCount = 0;
    _fireTick = 0;

    // A sum of 1 means the field held 0, so the level is taken from the player record instead: a
    // stored 7 makes this turn's bricks 8.
    _brickHP = addSaturated(_brickHP, 1);
    if (_brickHP == 1) _brickHP = addSaturated(player->getBrickHP(), 1);

    // Bonus-ball bricks that came too low break here, so they never reach the game-over line.
    RefList<Monster>& bricks = _bricks->getBrickList();
    // The index advances only when nothing was erased, because erasing moves the next brick into
    // slot i.
    for (std::size_t i = 0; i < bricks.size();) {
        Monster* brick = bricks[i];
        if (brick && brick->getBrickType() == BRICK_TYPE_BONUS_BALL) {
            Sprite* sprite = brick->getSprite();
            const float h = sprite->getContentSize().height;
            // With a ground at 100 and both heights 40 the limit is 100 + 40 + 60 = 200: a brick
            // centred at 215 has its lower edge at 195 and breaks, one at 225 stays.
            if (sprite->getPositionY() - h / 2.0f <= _groundY + h + 1.5f * _brickHeight) {
                brick->setHp(0);
                brick->controlHPAndLabel(true);
                bricks.erase(i);
                continue;
            }
        }
        ++i;
    }

    _bricks->bricksMake(Size(_brickHeight, _brickHeight), _brickHP, _brickHP, _brickGap, Color3B(255, 0, 0),
                        _brickParticleCount, ARRANGEMENT_RANDOM, this, _brickHeight);
    for (Monster* brick : _bricks->getBrickList()) {
        if (brick) brick->getParticle()->setLocalZOrder(1);
    }
    // Nothing moves the bricks during the wait for the test, so where this move leaves them decides it now.
    _isGameOverDue = isBrickAtGameOverLine(_bricks->getRowStep());
    _bricks->moveDown(0.4f);

    _isDelayGameStart = false;
    _isFired = false;

    for (BallUnit* ball : _balls->getBallList()) {
        if (!ball) continue;
        ball->setIsContactGround(false);
        ball->setIsBallFire(false);
    }
    _balls->setIsFirstContactGround(false);
    // The same saved position seeds the first contact and, below, the stored launch x, so the two
    // agree for the next volley.
    _balls->setFirstContactPos(_balls->getTempSavePos());

    scoreLabelSet();
    player->setFirePosX(_balls->getTempSavePos().x);

    // The delay equals the 0.4 s given to moveDown, so the check runs once the bricks have come
    // down.
    runAction(
        Sequence::create({DelayTime::create(0.4f), CallFunc::create([this](Node*) { checkGameOver(); })}));

    RefList<BulletUnit>& bullets = _bullet->getBulletList();
    if (!bullets.empty()) {
        // Each explosion needs its bullet's sprite position, so this has to precede the clear.
        for (BulletUnit* bullet : bullets) bullet->onParticleExp(bullet->getSprite()->getPosition());
        bullets.clear();
    }

    // The hint raises the count itself, so starting from 0 it shows at 0, 1 and 2 and stops at 3.
    if (_usedPullCount <= 2) runPullHint();
}

void HelloWorld::runPullHint() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    _pullHand->setVisible(true);
    _pullHand->setPosition(_ballSprite->getPositionX(),
                           _ballSprite->getPositionY() + visible.height / 2.0f + origin.y);
    runPullHandLoop();
    _usedPullCount += 1;
    PlayerStatus* player = PlayerStatus::sharedInstance();
    // Stored and saved at once, so the limit on hints also counts those shown in earlier runs.
    player->setUsedPullCount(_usedPullCount);
    player->saveTutorial();
}

// One point per turn. The label reads the score back from the player record, so it shows what was
// stored.
void HelloWorld::scoreLabelSet() {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->setScore(addSaturated(player->getScore(), 1));
    _scoreLabel->setString(std::to_string(player->getScore()));
}
