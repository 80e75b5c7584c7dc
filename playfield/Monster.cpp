// One brick: its picture, hit points with their label, damage colour and break effect.
#include "playfield/Monster.h"

#include <cstdint>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/base/Saturating.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "playfield/ExplosionEffect.h"

using engine::Vec2;

namespace {

constexpr float kInnerScale = 0.8f;
constexpr float kBreakSeconds = 2.0f;

// Green share of the damage colour: 0 when whole, rising towards 255 as hit points go.
std::uint8_t damageGreen(int hp, int hpMax) {
    // With 3 of 4 hit points left the ratio is 0.75 and green becomes 63 (63.75 cut off). A
    // maximum of zero or less counts as fully damaged, which avoids the division.
    const float ratio = hpMax > 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0.0f;
    float g = (1.0f - ratio) * 255.0f;
    // Hit points above the maximum or below zero would leave the byte range.
    if (!(g >= 0.0f)) g = 0.0f;
    if (g > 255.0f) g = 255.0f;
    return static_cast<std::uint8_t>(g);
}

}  // namespace

Monster* Monster::create(const Vec2& centre, const engine::Size& cellSize, float unused1, int hp, int hpMax,
                         const engine::Color3B& color, int particleCount, Brick_Type type, float unused2,
                         engine::Layer* particleParent) {
    return engine::createAutoreleased<Monster>(centre, cellSize, unused1, hp, hpMax, color, particleCount,
                                               type, unused2, particleParent);
}

bool Monster::init(const Vec2& centre, const engine::Size& cellSize, float, int hp, int hpMax,
                   const engine::Color3B& color, int particleCount, Brick_Type type, float,
                   engine::Layer* particleParent) {
    if (!Node::init()) return false;
    _hp = hp;
    _hpMax = hpMax;
    _brickType = type;
    const float fontSize = static_cast<float>(static_cast<double>(cellSize.height) * 0.4);

    // A bonus ball keeps its picture's own colours and gets no label, so `_hpLabel` stays null and
    // later code has to test for it.
    if (type == BRICK_TYPE_BONUS_BALL) {
        _sprite = engine::Sprite::createWithSpriteFrameName("ball.png");
        _sprite->setPosition(centre);
        addChild(_sprite.get());
    } else {
        const char* frame = type == BRICK_TYPE_CIRCLE ? "circle.png" : "brick.png";
        _sprite = engine::Sprite::createWithSpriteFrameName(frame);
        _sprite->setPosition(centre);
        _sprite->setColor(color);
        addChild(_sprite.get());
        // A black copy inside leaves only a coloured frame showing.
        engine::Sprite* inner = engine::Sprite::createWithSpriteFrameName(frame);
        inner->setScale(kInnerScale);
        inner->setColor(engine::Color3B::BLACK);
        const engine::Size size = _sprite->getContentSize();
        // Children are placed in the sprite's own coordinates, so half its size is the middle;
        // `centre` would be wrong here.
        inner->setPosition(size.width / 2.0f, size.height / 2.0f);
        _sprite->addChild(inner);

        _hpLabel = engine::Label::createWithTTF(std::to_string(_hp), "fonts/Marker Felt.ttf", fontSize);
        _hpLabel->setTextColor(engine::Color4B(color, 255));
        _hpLabel->enableBold();
        _hpLabel->setPosition(size.width / 2.0f, size.height / 2.0f - 0.5f);
        // As a child of the picture the label moves and hides along with it.
        _sprite->addChild(_hpLabel);
        _hpLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    }

    const int r = engine::randomInt(4, 255);
    const int g = engine::randomInt(4, 255);
    const int b = engine::randomInt(4, 255);
    _particle = createStoppedExplosion(
        particleCount,
        engine::Color4F(engine::Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                        static_cast<std::uint8_t>(b)),
                        1.0f));
    // The burst hangs on another parent than the brick, so removing the brick does not remove it;
    // removeBurstEffect has to.
    if (particleParent != nullptr) particleParent->addChild(_particle.get());
    return true;
}

Monster::~Monster() = default;

// Breaking hides the picture and starts the burst but leaves the brick in the list of bricks; the
// caller checks getHp and erases it.
void Monster::controlHPAndLabel(bool show) {
    _hp = engine::addSaturated(_hp, -1);
    if (_brickType != BRICK_TYPE_BONUS_BALL) {
        // Only the text waits for refreshLabel; the colour changes at once.
        _labelStale = _hpLabel != nullptr;
        const std::uint8_t g = damageGreen(_hp, _hpMax);
        _sprite->setColor(engine::Color3B(255, g, 0));
        if (_hpLabel != nullptr) _hpLabel->setTextColor(engine::Color4B(255, g, 0, 255));
    }
    if (_hp < 1) {
        onParticleExp(_sprite->getPosition(), show);
        _sprite->setVisible(false);
    }
}

void Monster::refreshLabel() {
    // The flag is set only for a brick that has a label, so past this line `_hpLabel` is not null.
    if (!_labelStale) return;
    _labelStale = false;
    _hpLabel->setString(std::to_string(_hp));
}

void Monster::onParticleExp(const Vec2& where, bool show) {
    // A hidden burst still runs, because the timed action below is also what detaches the brick.
    if (!show) _particle->setVisible(false);
    _particle->setPosition(where);
    _particle->resetSystem();
    // The wait is an action of this node and its callback holds a bare `this`, so the node must
    // live until it fires.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kBreakSeconds),
        engine::CallFunc::create([this](engine::Node*) { offParticleExp(); }),
    }));
}

void Monster::offParticleExp() {
    stopAllActions();
    _particle->stopSystem();
    // Detaches the picture but does not destroy it: `_sprite` still holds it, and with it the
    // label, so `_hpLabel` stays valid.
    removeAllChildren();
    removeFromParent();
    removeBurstEffect();
}

void Monster::removeBurstEffect() {
    // The pointer is null if the effect could not be made.
    if (_particle) _particle->removeFromParent();
}
