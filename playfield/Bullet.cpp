/*
 * Makes bumpers on request and holds each one twice, as a child node for the scene and in the list
 * that the contact pass walks.
 */
#include "playfield/Bullet.h"

#include "playfield/BulletUnit.h"

Bullet* Bullet::create() {
    return engine::createAutoreleased<Bullet>();
}

bool Bullet::init() {
    if (!Node::init()) return false;
    _bulletList.clear();
    return true;
}

Bullet::~Bullet() = default;

void Bullet::fireBullet(const engine::Vec2& position, const engine::Color3B& color) {
    BulletUnit* bullet = BulletUnit::create(position, color);
    if (!bullet) return;
    addChild(bullet);
    _bulletList.pushBack(bullet);
}
