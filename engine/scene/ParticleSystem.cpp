/*
 * Emits square particles, moves and fades them on each scheduled update, and draws them as quads.
 * The factories set emitter parameters; addParticle turns these into one particle with random
 * variation, and update spawns, steps and erases. A system that is stopped and empty is idle: it
 * then either leaves its parent or suspends its own update, and resetSystem resumes it. Positions
 * are relative to the node, so moving the node moves live particles too.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/Trigonometry.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292f;
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

ParticleSystem* ParticleSystem::createExplosion(int total) {
    ParticleSystem* p = createAutoreleased<ParticleSystem>(total);
    if (!p) return nullptr;
    p->_duration = 0.1f;
    // Releases the full total within the duration: 50 particles over 0.1 seconds make 500 a
    // second.
    p->_emissionRate = static_cast<float>(total) / 0.1f;
    p->_speed = 70;
    p->_speedVar = 40;
    p->_angle = 90;
    p->_angleVar = 360;
    p->_life = 1.0f;
    p->_lifeVar = 0.6f;
    p->_startSize = 12;
    p->_startSizeVar = 6;
    p->_endSize = 0;
    p->_startColor = {0.9f, 0.5f, 0.2f, 1.0f};
    p->_endColor = {0.5f, 0.5f, 0.5f, 0.0f};
    return p;
}

ParticleSystem* ParticleSystem::createFlower(int total) {
    ParticleSystem* p = createAutoreleased<ParticleSystem>(total);
    if (!p) return nullptr;
    p->_duration = kDurationInfinity;
    p->_speed = 70;
    p->_speedVar = 15;
    p->_angle = 90;
    p->_angleVar = 360;
    p->_radialAccel = -50;
    p->_tangentialAccel = 20;
    p->_life = 3.0f;
    p->_lifeVar = 1.0f;
    // Births per second times the mean life of 3 seconds gives the total, so the system stays
    // about full.
    p->_emissionRate = static_cast<float>(total) / 3.0f;
    p->_startSize = 20;
    p->_startSizeVar = 8;
    // A negative end size keeps each particle at the size it was born with.
    p->_endSize = -1;
    p->_startColor = {0.6f, 0.6f, 0.9f, 1.0f};
    p->_startColorVar = {0.2f, 0.2f, 0.2f, 0.0f};
    p->_endColor = {0.0f, 0.0f, 0.0f, 0.0f};
    p->_additive = true;
    return p;
}

ParticleSystem* ParticleSystem::createRain(int total) {
    ParticleSystem* p = createAutoreleased<ParticleSystem>(total);
    if (!p) return nullptr;
    const Size win = RenderContext::getInstance().getDesignSize();
    p->_duration = kDurationInfinity;
    p->_gravity = Vec2(8, -12);
    p->_speed = 120;
    p->_speedVar = 30;
    p->_angle = -90;
    p->_angleVar = 5;
    p->_life = 4.0f;
    p->_lifeVar = 0.5f;
    // Births spread up to half a design width to either side of the node, along a level line.
    p->_posVar = Vec2(win.width / 2.0f, 0);
    // At a mean life of 4 seconds, 20 a second keep about 80 particles alive, or fewer if the
    // total is lower.
    p->_emissionRate = 20;
    p->_startSize = 4;
    p->_startSizeVar = 2;
    p->_endSize = -1;
    p->_startColor = {0.7f, 0.8f, 1.0f, 1.0f};
    p->_endColor = {0.7f, 0.8f, 1.0f, 0.5f};
    return p;
}

bool ParticleSystem::init(int totalParticles) {
    setAnchorPoint(Vec2::ZERO);
    _totalParticles = std::max(0, totalParticles);
    _particles.reserve(static_cast<std::size_t>(_totalParticles));
    return true;
}

namespace {
// Schedule, suspend and resume all name the update by this key, so they must agree on it.
const std::string kUpdateKey = "particles";
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
    // Its first update would do nothing: it waits, in its place, for a restart.
    if (isIdle() && !_autoRemoveOnFinish) Scheduler::getInstance().suspend(kUpdateKey, this);
}

bool ParticleSystem::isIdle() const {
    return !_active && _particles.empty();
}

void ParticleSystem::setAutoRemoveOnFinish(bool remove) {
    _autoRemoveOnFinish = remove;
    // An idle system set aside must get its next update to leave.
    if (remove) Scheduler::getInstance().resume(kUpdateKey, this);
}

float ParticleSystem::spread() {
    return static_cast<float>(uniformReal(effectsRandomEngine(), -1.0, 1.0));
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, _life + _lifeVar * spread());
    p.pos = Vec2(_posVar.x * spread(), _posVar.y * spread());
    const float a = (_angle + _angleVar * spread()) * kDegToRad;
    const float speed = _speed + _speedVar * spread();
    p.dir = Vec2(cosine(a) * speed, sine(a) * speed);
    // Copied at birth, so a later change of these settings reaches new particles only; gravity is
    // read from the system on each update.
    p.radialAccel = _radialAccel;
    p.tangentialAccel = _tangentialAccel;
    Color4F start{clamp01(_startColor.r + _startColorVar.r * spread()),
                  clamp01(_startColor.g + _startColorVar.g * spread()),
                  clamp01(_startColor.b + _startColorVar.b * spread()),
                  clamp01(_startColor.a + _startColorVar.a * spread())};
    Color4F end{
        clamp01(_endColor.r + _endColorVar.r * spread()), clamp01(_endColor.g + _endColorVar.g * spread()),
        clamp01(_endColor.b + _endColorVar.b * spread()), clamp01(_endColor.a + _endColorVar.a * spread())};
    p.color = start;
    // A zero life would divide by zero below; such a particle is erased in the update that adds
    // it.
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    // Change per second: alpha from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, _startSize + _startSizeVar * spread());
    const float endSize = _endSize < 0.0f ? p.size : std::max(0.0f, _endSize + _endSizeVar * spread());
    p.deltaSize = (endSize - p.size) / life;
    _particles.push_back(p);
}

void ParticleSystem::update(float) {
    // The step is the fixed tick length, whatever time the scheduler passes in.
    const float dt = kTickSeconds;
    if (_active && _emissionRate > 0.0f) {
        // The fraction left over carries to later ticks: at 0.4 births a tick the counter goes
        // 0.4, 0.8, 1.2, then one particle is born and 0.2 stays.
        _emitCounter += dt * _emissionRate;
        while (_emitCounter >= 1.0f && static_cast<int>(_particles.size()) < _totalParticles) {
            addParticle();
            _emitCounter -= 1.0f;
        }
        // While the system is full, unmet births do not pile up, so freed slots are not refilled
        // in a burst.
        if (_emitCounter > 1.0f) _emitCounter = 1.0f;
        _elapsed += dt;
        // A negative duration emits without end.
        if (_duration >= 0.0f && _elapsed > _duration) stopSystem();
    }
    for (Particle& p : _particles) {
        p.timeToLive -= dt;
        const float len = p.pos.length();
        // At the emitter's centre there is no outward direction; the zero vector avoids a division
        // by zero.
        const Vec2 radial = len > 0.0f ? p.pos / len : Vec2::ZERO;
        // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.timeToLive <= 0.0f; });
    if (!isIdle()) return;
    if (_autoRemoveOnFinish) {
        // Has to stay the last step: the parent's reference may be the last one, and then this
        // object is gone.
        removeFromParent();
    } else {
        // Stopped and empty, further updates would change nothing: they cost nothing until a restart.
        Scheduler::getInstance().suspend(kUpdateKey, this);
    }
}

void ParticleSystem::stopSystem() {
    // Live particles stay and play out; update goes on until the last is erased.
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
    // An idle system has suspended its update and would otherwise stay still after the restart.
    Scheduler::getInstance().resume(kUpdateKey, this);
}

void ParticleSystem::draw(RenderList& list, const AffineTransform& transform) {
    if (_particles.empty()) return;
    const TextureHandle texture = _texture ? _texture->getHandle() : 0;
    const BlendMode blend = _additive ? BlendMode::Additive : BlendMode::Alpha;
    for (const Particle& p : _particles) {
        const float h = p.size / 2.0f;
        const Vec2 corners[4] = {{p.pos.x - h, p.pos.y - h},
                                 {p.pos.x + h, p.pos.y - h},
                                 {p.pos.x + h, p.pos.y + h},
                                 {p.pos.x - h, p.pos.y + h}};
        // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
        auto b = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
        Color4B c = tint({b(p.color.r), b(p.color.g), b(p.color.b), b(p.color.a)}, getColor(), getOpacity());
        list.addQuad(texture, blend, corners, 0, 0, 1, 1, c, transform);
    }
}

}  // namespace engine
