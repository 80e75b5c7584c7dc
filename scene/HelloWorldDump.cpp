// The scene's state as the automation dump shows it.
#include "dialogs/UIPopUp.h"
#include "dialogs/UIToastMessage.h"
#include "engine/automation/JsonNumber.h"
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
using engine::automation::jsonFloat;
using Json = nlohmann::ordered_json;

namespace {
// Reads the node's position in its parent's space, unlike the buttons below, which are converted
// to world space. The node must not be null.
Json point(const Node* node) {
    Json j = Json::object();
    j["x"] = jsonFloat(node->getPositionX());
    j["y"] = jsonFloat(node->getPositionY());
    j["visible"] = node->isVisible();
    return j;
}
}  // namespace

// Builds a snapshot without changing the scene. ordered_json keeps keys in the order they are
// inserted, so moving a statement here changes the layout of the output.
Json HelloWorld::dumpState() const {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    Json j = Json::object();
    j["gameState"] = _gameState;
    j["prevGameState"] = _prevGameState;
    j["score"] = player->getScore();
    j["bestScore"] = player->getBestScore();
    j["brickHP"] = _brickHP;
    j["totalBallCount"] = _totalBallCount;
    j["volleyBallCount"] = _volleyBallCount;
    // onDraw raises fired and launched together for each release, and ends the turn once returned
    // equals fired with no bonus ball queued. Read together, these counts show how far a volley
    // has come.
    j["firedBallCount"] = _firedBallCount;
    j["launchedBallCount"] = _launchedBallCount;
    j["returnedBallCount"] = _returnedBallCount;
    j["fireAngle"] = jsonFloat(_fireAngle);
    j["isRetryUsed"] = _isRetryUsed;
    j["isPauseShown"] = _isPauseShown;
    j["isResultShown"] = _isResultShown;
    j["isTutorialOn"] = _isTutorialOn;
    j["noHitTickCount"] = _noHitTickCount;
    j["usedPullCount"] = _usedPullCount;
    j["restBall"] = point(_ballSprite);
    j["nextBall"] = point(_nextBallSprite);
    j["ballCountLabel"] = Json{{"text", _ballCountLabel->getString()},
                               {"visible", _ballCountLabel->isVisible()},
                               {"x", jsonFloat(_ballCountLabel->getPositionX())},
                               {"y", jsonFloat(_ballCountLabel->getPositionY())}};
    j["scoreLabel"] = Json{{"text", _scoreLabel->getString()}};
    j["skipVisible"] = _skipItem->isVisible();
    // The caption is found by the name perfectEffect gives it, so the two strings must stay equal.
    // Before the caption exists the lookup gives null and the dump says false.
    const Node* perfect = getChildByName("PERFECT");
    j["perfectVisible"] = perfect != nullptr && perfect->isVisible();

    Json overlays = Json::array();
    for (const Node* child : getChildren()) {
        // Looks at direct children only, and both 100 and 103 are included. The entries follow the
        // order of the child list.
        if (child->getTag() >= 100 && child->getTag() <= 103) {
            overlays.push_back(Json{{"tag", child->getTag()}, {"name", child->getName()}});
        }
    }
    j["overlays"] = overlays;
    Json popups = Json::array();
    for (const Node* child : getChildren()) {
        // Pop-ups are told by their type, not their tag, so one whose tag falls within 100 to 103
        // appears in both arrays.
        if (const auto* popUp = dynamic_cast<const UIPopUp*>(child)) {
            popups.push_back(Json{{"tag", popUp->getTag()}, {"text", popUp->getMessage()}});
        }
    }
    j["popups"] = popups;
    // The toast is written even while hidden; its text may then be an old one, so read it together
    // with the visible flag.
    j["toast"] = Json{{"visible", _toast->getBar()->isVisible()},
                      {"text", _toast->getText()->getString()},
                      {"opacity", static_cast<int>(_toast->getBar()->getOpacity())}};

    Json balls = Json::array();
    for (BallUnit* ball : _balls->getBallList()) {
        // Empty slots are skipped, so an index in the dumped array need not match the index in the
        // ball list. The same holds for bricks and bullets.
        if (!ball) continue;
        // The position is taken from the sprite, the same one onDraw uses when it places the next
        // resting ball.
        const Sprite* s = ball->getSprite();
        balls.push_back(Json{{"x", jsonFloat(s->getPositionX())},
                             {"y", jsonFloat(s->getPositionY())},
                             {"angle", jsonFloat(ball->getAngle())},
                             {"state", static_cast<int>(ball->getBallState())},
                             {"contactGround", ball->getIsContactGround()}});
    }
    j["balls"] = balls;

    Json bricks = Json::array();
    for (Monster* brick : _bricks->getBrickList()) {
        if (!brick) continue;
        const Sprite* s = brick->getSprite();
        // The type goes out as the number of its enum value, as the ball state does above, so
        // reordering either enum changes what a reader of the dump sees.
        bricks.push_back(Json{{"x", jsonFloat(s->getPositionX())},
                              {"y", jsonFloat(s->getPositionY())},
                              {"hp", brick->getHp()},
                              {"hpMax", brick->getHpMax()},
                              {"type", static_cast<int>(brick->getBrickType())}});
    }
    j["bricks"] = bricks;
    Json bullets = Json::array();
    for (BulletUnit* bullet : _bullet->getBulletList()) {
        if (!bullet) continue;
        bullets.push_back(Json{{"x", jsonFloat(bullet->getSprite()->getPositionX())},
                               {"y", jsonFloat(bullet->getSprite()->getPositionY())}});
    }
    j["bullets"] = bullets;

    Json buttons = Json::array();
    // Only tags 0 to 4 are looked up, and a missing button leaves no gap: without tag 2 the array
    // holds 0, 1, 3 and 4. Readers should match on the tag, not on the index.
    for (int tag = 0; tag <= 4; ++tag) {
        const Node* item = _buttonMenu->getChildByTag(tag);
        if (!item) continue;
        // An item's position is relative to the menu, so it is converted through the menu. With an
        // unscaled menu whose origin is at (100, 50), an item at (20, 10) is dumped as (120, 60).
        // Width and height are the plain content size and take no part in the conversion.
        const Vec2 world = _buttonMenu->convertToWorldSpace(item->getPosition());
        buttons.push_back(Json{{"tag", tag},
                               {"x", jsonFloat(world.x)},
                               {"y", jsonFloat(world.y)},
                               {"w", jsonFloat(item->getContentSize().width)},
                               {"h", jsonFloat(item->getContentSize().height)},
                               {"visible", item->isVisible()}});
    }
    j["buttons"] = buttons;
    return j;
}
