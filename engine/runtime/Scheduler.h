// Repeating and one-shot callbacks counted in ticks of the fixed 1/60 s step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

/** Length of one tick in seconds. */
inline constexpr float kTickSeconds = 0.016666668f;

/** d seconds last round(60 · d) ticks. */
int secondsToTicks(float seconds);

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    static Scheduler& getInstance();

    /** Schedules `callback` under (`target`, `key`), replacing an entry with the same pair. It fires
        first after `delay` seconds (or one interval when the delay is 0), then every `interval`
        (at least one tick), `repeat` more times; Node::kRepeatForever repeats without end. A callback
        whose target is not running neither fires nor counts ticks. */
    void schedule(const Callback& callback, Node* target, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    /** Whether (`target`, `key`) is scheduled, suspended or not. */
    bool isScheduled(const std::string& key, const Node* target) const;
    /** Sets the entry aside: until resumed it neither fires nor counts ticks, and a tick does not even
        visit it, but it keeps its place in the order of scheduling. */
    void suspend(const std::string& key, const Node* target);
    /** Brings a suspended entry back to its place. Resumed during a tick, it fires in that tick when its
        place comes after the callback that resumed it, as if it had never been set aside. */
    void resume(const std::string& key, const Node* target);
    bool isSuspended(const std::string& key, const Node* target) const;
    /** Runs one tick: every due callback, in order of scheduling. Callbacks scheduled during the tick
        start counting from the next one. */
    void update();
    /** Drops every entry (tests). */
    void reset();
    /** Entries scheduled, suspended ones included. */
    std::size_t getEntryCount() const;
    /** Entries a tick visits: the scheduled ones that are not suspended. */
    std::size_t getActiveEntryCount() const;

  private:
    struct Entry {
        Callback callback;
        const Node* target = nullptr;
        std::string key;
        std::uint64_t order = 0;  // place in the order of scheduling
        int intervalTicks = 1;
        int firstTicks = 1;
        int elapsed = 0;
        unsigned int repeatsLeft = 0;
        bool fired = false;
        bool forever = false;
        bool alive = true;
        bool suspended = false;
        bool listed = false;  // in _active
    };
    Entry* find(const std::string& key, const Node* target) const;
    void kill(Entry& entry);
    void unlist(Entry& entry);
    /** Where an entry of that order is, or goes, in _active. */
    std::vector<Entry*>::iterator placeOf(std::uint64_t order);
    void sweep();

    // Every entry, owned here, by target: looking a node's entries up never walks the others.
    std::unordered_map<const Node*, std::vector<std::unique_ptr<Entry>>> _byTarget;
    // The entries a tick visits, in order of scheduling. Entries are only taken out between ticks, so
    // a running callback's entry (and its function) stays where it is.
    std::vector<Entry*> _active;
    std::vector<Entry*> _dead;  // killed during a tick, freed after it
    std::uint64_t _nextOrder = 0;
    std::size_t _cursor = 0;  // the entry running, during a tick
    bool _updating = false;
};

}  // namespace engine
