// The small white-dot burst that balls, bricks and bumpers play when they end.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/ParticleSystem.h"

/** An explosion of `particleCount` dots of "res/exp.png" (start and end size 4, life 0.1 s, no gravity,
    kept when finished, normal blending) in `startColor`, stopped, at the centre of the visible area. */
engine::ParticleSystem* createStoppedExplosion(int particleCount, const engine::Color4F& startColor);
