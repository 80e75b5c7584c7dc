// The container of the live bumpers.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefList.h"
#include "engine/scene/Node.h"

class BulletUnit;

class Bullet : public engine::Node {
  public:
    static Bullet* create();
    /** Initialises the node with an empty bumper list. */
    bool init() override;
    ~Bullet() override;

    /** Drops a bumper at `position`, tinted with `color`. */
    void fireBullet(const engine::Vec2& position, const engine::Color3B& color);
    /** The live bumpers, in creation order; each is also a child of this node. */
    engine::RefList<BulletUnit>& getBulletList() { return _bulletList; }

  private:
    engine::RefList<BulletUnit> _bulletList;
};
