// One bumper: a round sprite dropped into the way of a ball that bounces flat, with its burst.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

class BulletUnit : public engine::Node {
  public:
    /** A bumper at `position` tinted with `color`; null on failure. */
    static BulletUnit* create(const engine::Vec2& position, const engine::Color3B& color);
    bool init(const engine::Vec2& position, const engine::Color3B& color);
    ~BulletUnit() override;

    /** The bumper picture; contact tests use it. */
    engine::Sprite* getSprite() const { return _sprite.get(); }
    engine::ParticleSystem* getParticle() const { return _particle.get(); }
    /** Bursts at `where`: the picture hides, the effect plays and the bumper leaves 1.2 s later. */
    void onParticleExp(const engine::Vec2& where);
    /** The end of the burst: stops the effect and detaches the bumper. */
    void offParticleExp();

  private:
    // Held as well as parented: a bumper that ended keeps answering getSprite() while still listed.
    engine::RefPtr<engine::ParticleSystem> _particle;
    engine::RefPtr<engine::Sprite> _sprite;
};
