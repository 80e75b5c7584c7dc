// Plays the game by itself, through the touches a player makes: fires at random angles, skips, destroys
// long volleys, takes the continue and plays again from the result screen.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Node.h"

class HelloWorld;

class AutoPlayer {
  public:
    /** Ticks a volley may go on after its last ball has left before the player destroys it (20 s). */
    static constexpr std::uint64_t kDestroyAfterTicks = 1200;
    /** Ticks the player looks at a settled screen, or at the resting ball, before touching it. */
    static constexpr std::uint64_t kReactionTicks = 20;
    /** Length of the aiming drag, design units. */
    static constexpr float kDragLength = 60.0f;

    /** A player whose choices (the firing angles) come from a generator of its own seeded with `seed`, so
        the game's own random draws are left as they would be. */
    explicit AutoPlayer(std::uint32_t seed);

    /** Looks at the running game before tick `tick` and, when a player would, touches it through the
        event dispatcher: one touch phase at most per tick, at the design point of the real button. */
    void beforeTick(std::uint64_t tick);

    /** Volleys fired so far. */
    std::uint64_t getVolleyCount() const { return _volleys; }

  private:
    struct Step {
        std::uint64_t tick;
        engine::TouchPhase phase;
        engine::Vec2 point;
    };

    /** Decides what to do with the game as it stands, if anything. */
    void decide(HelloWorld* scene, std::uint64_t tick);
    /** Answers the overlay once it has settled and the player has looked at it: taps `button`. */
    void answer(engine::Node* overlay, const engine::Node* panel, const engine::Node* button,
                std::uint64_t tick);
    /** Touches down at the button's centre now and lifts the finger at the next tick. */
    void tap(const engine::Vec2& point, std::uint64_t tick);
    /** A slingshot drag from the middle of the field that aims at a random angle of the firing range. */
    void fire(HelloWorld* scene, std::uint64_t tick);
    /** Whether `since` was set and the reaction time has passed since; sets it first when unset. */
    bool hasLooked(std::uint64_t& since, std::uint64_t tick) const;

    std::mt19937 _random;
    std::deque<Step> _steps;
    std::vector<engine::Node*> _questions;  // kept between looks for its memory
    // The overlay being looked at, and the one answered (never touched again while it stays).
    engine::RefPtr<engine::Node> _watched;
    engine::RefPtr<engine::Node> _answered;
    engine::Rect _watchedRect;
    std::uint64_t _watchedSince = 0;
    std::uint64_t _readySince = 0;
    std::uint64_t _allOutSince = 0;
    std::uint64_t _volleys = 0;
};
