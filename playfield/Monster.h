// One brick: its picture, hit points with their label, damage colour and break effect.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

/** Kind of brick. */
enum Brick_Type : int {
    /** Square frame; hit on its faces and corners. */
    BRICK_TYPE_SQUARE = 0,
    /** Round frame; hit as a circle. */
    BRICK_TYPE_CIRCLE = 1,
    /** A ball picture with one hit point; hitting it gives the player a ball. */
    BRICK_TYPE_BONUS_BALL = 2,
};

/** A brick. Tests and moves use its sprite's position, never this node's. */
class Monster : public engine::Node {
  public:
    /** A brick centred at `centre`. `cellSize` only sets the label's font size; the two floats are
        unused. Its explosion goes on `particleParent`. Null on failure. */
    static Monster* create(const engine::Vec2& centre, const engine::Size& cellSize, float unused1, int hp,
                           int hpMax, const engine::Color3B& color, int particleCount, Brick_Type type,
                           float unused2, engine::Layer* particleParent);
    bool init(const engine::Vec2& centre, const engine::Size& cellSize, float unused1, int hp, int hpMax,
              const engine::Color3B& color, int particleCount, Brick_Type type, float unused2,
              engine::Layer* particleParent);
    ~Monster() override;

    Brick_Type getBrickType() const { return _brickType; }
    engine::Sprite* getSprite() const { return _sprite.get(); }
    /** The explosion effect (a child of the particle parent). */
    engine::ParticleSystem* getParticle() const { return _particle.get(); }
    int getHp() const { return _hp; }
    /** Stores the hit points and nothing else. */
    void setHp(int hp) { _hp = hp; }
    int getHpMax() const { return _hpMax; }

    /** Takes one hit point, updates the colour, marks the label out of date and breaks the brick at 0
        (`show`: visible burst). */
    void controlHPAndLabel(bool show);
    /** Writes the hit points into the label if a hit changed them since: a brick hit many times in one
        tick lays its label out once. */
    void refreshLabel();
    /** Breaks the brick: burst at `where` (hidden unless `show`), detached 2.0 s later. */
    void onParticleExp(const engine::Vec2& where, bool show);
    /** The end of the break: stops the effect, detaches the brick and takes the effect out of the scene. */
    void offParticleExp();
    /** Takes the burst effect out of the scene it was added to. Every path by which a brick leaves the
        game ends here (a broken brick once its burst is over; a brick dropped without a burst at once), so
        finished effects do not pile up in the scene. Harmless when already done. */
    void removeBurstEffect();

  private:
    // Held as well as parented, so a broken brick that someone still lists keeps valid parts.
    engine::RefPtr<engine::Sprite> _sprite;
    engine::RefPtr<engine::ParticleSystem> _particle;
    engine::Label* _hpLabel = nullptr;
    int _hp = 0;
    int _hpMax = 0;
    bool _labelStale = false;
    Brick_Type _brickType = BRICK_TYPE_SQUARE;
};
