/*
 * Builds a bumper from a tinted picture and a stopped white burst. A hit hides the picture and
 * restarts the burst, and a timed action then detaches the node with its children.
 */
#include "playfield/BulletUnit.h"

#include "engine/actions/Action.h"
#include "playfield/ExplosionEffect.h"

BulletUnit* BulletUnit::create(const engine::Vec2& position, const engine::Color3B& color) {
    return engine::createAutoreleased<BulletUnit>(position, color);
}

bool BulletUnit::init(const engine::Vec2& position, const engine::Color3B& color) {
    if (!Node::init()) return false;
    _sprite = engine::Sprite::createWithSpriteFrameName("bullet.png");
    // The position goes to the picture and not to this node, since contact tests read the sprite's
    // position.
    _sprite->setPosition(position);
    _sprite->setColor(color);
    addChild(_sprite.get());
    _particle = createStoppedExplosion(40, engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    addChild(_particle.get());
    return true;
}

BulletUnit::~BulletUnit() = default;

void BulletUnit::onParticleExp(const engine::Vec2& where) {
    _sprite->setVisible(false);
    _particle->setPosition(where);
    _particle->resetSystem();
    runAction(
        engine::Sequence::create({engine::DelayTime::create(1.2f),
                                  engine::CallFunc::create([this](engine::Node*) { offParticleExp(); })}));
}

void BulletUnit::offParticleExp() {
    stopAllActions();
    _particle->stopSystem();
    removeAllChildren();
    // Comes last: leaving the parent may release the final reference to this bumper.
    removeFromParent();
}
