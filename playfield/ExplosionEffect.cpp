/*
 * Adapts the engine's stock explosion and stops it at once, so nothing shows until an owner places
 * it and calls resetSystem; null if the engine makes none.
 */
#include "playfield/ExplosionEffect.h"

#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"

engine::ParticleSystem* createStoppedExplosion(int particleCount, const engine::Color4F& startColor) {
    engine::ParticleSystem* particle = engine::ParticleSystem::createExplosion(particleCount);
    if (!particle) return nullptr;
    particle->setTexture(engine::TextureCache::getInstance().addImage("res/exp.png"));
    particle->setStartSize(4.0f);
    particle->setEndSize(4.0f);
    particle->setLife(0.1f);
    particle->setGravity(engine::Vec2(0.0f, 0.0f));
    // The effect has to outlast its own end, because its owners take it out of the scene
    // themselves.
    particle->setAutoRemoveOnFinish(false);
    particle->setBlendAdditive(false);
    particle->setStartColor(startColor);
    particle->stopSystem();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    particle->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    return particle;
}
