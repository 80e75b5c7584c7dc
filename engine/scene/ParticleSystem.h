// Particle effects (explosion, flower and rain presets) stepped once per tick from their own generator.
#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    /** A quick burst in every direction: all particles leave within 0.1 s. */
    static ParticleSystem* createExplosion(int totalParticles);
    /** A continuous swirl of particles around the emitter. */
    static ParticleSystem* createFlower(int totalParticles);
    /** Drops falling from a horizontal band as wide as the design area. */
    static ParticleSystem* createRain(int totalParticles);
    bool init(int totalParticles);

    void setTexture(Texture* texture) { _texture = texture; }
    Texture* getTexture() const { return _texture.get(); }
    void setTotalParticles(int total) { _totalParticles = total; }
    int getTotalParticles() const { return _totalParticles; }
    /** Sizes in design units; an end size below 0 keeps the start size. */
    void setStartSize(float size) { _startSize = size; }
    void setStartSizeVar(float var) { _startSizeVar = var; }
    void setEndSize(float size) { _endSize = size; }
    void setEndSizeVar(float var) { _endSizeVar = var; }
    /** Seconds a particle lives. */
    void setLife(float seconds) { _life = seconds; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    /** Design units per second squared. */
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    void setSpeed(float speed) { _speed = speed; }
    void setSpeedVar(float var) { _speedVar = var; }
    /** Direction of emission in degrees (0 is right, 90 up) and its spread. */
    void setAngle(float degrees) { _angle = degrees; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    void setPosVar(const Vec2& var) { _posVar = var; }
    /** Seconds of emission; kDurationInfinity emits without end. */
    void setDuration(float seconds) { _duration = seconds; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    void setBlendAdditive(bool additive) { _additive = additive; }
    bool isBlendAdditive() const { return _additive; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& var) { _startColorVar = var; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    void setEndColorVar(const Color4F& var) { _endColorVar = var; }
    /** Remove from the parent once stopped and empty. */
    void setAutoRemoveOnFinish(bool remove);

    /** Stops emitting; live particles fade out on their own. */
    void stopSystem();
    /** Starts again from the beginning: live particles vanish and emission restarts. */
    void resetSystem();
    bool isActive() const { return _active; }
    /** Stopped with no particle left: its updates are suspended, so it costs nothing per tick. */
    bool isIdle() const;
    std::size_t getParticleCount() const { return _particles.size(); }
    /** One tick of simulation (called by the scheduler while the node runs). */
    void update(float dt);

    void onEnter() override;
    void draw(RenderList& list, const AffineTransform& transform) override;

    static constexpr float kDurationInfinity = -1.0f;

  private:
    struct Particle {
        Vec2 pos, dir;
        float radialAccel, tangentialAccel;
        Color4F color, deltaColor;
        float size, deltaSize;
        float timeToLive;
    };
    void addParticle();
    float spread();

    RefPtr<Texture> _texture;
    int _totalParticles = 0;
    std::vector<Particle> _particles;
    float _startSize = 10, _startSizeVar = 0, _endSize = -1, _endSizeVar = 0;
    float _life = 1, _lifeVar = 0;
    Vec2 _gravity;
    float _speed = 50, _speedVar = 0, _angle = 90, _angleVar = 0;
    float _radialAccel = 0, _tangentialAccel = 0;
    Vec2 _posVar;
    float _duration = kDurationInfinity;
    float _emissionRate = 10;
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _additive = false;
    bool _autoRemoveOnFinish = false;
    Color4F _startColor{1, 1, 1, 1}, _startColorVar{0, 0, 0, 0};
    Color4F _endColor{1, 1, 1, 0}, _endColorVar{0, 0, 0, 0};
};

}  // namespace engine
