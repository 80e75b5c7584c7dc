// Repeating and one-shot callbacks counted in ticks of the fixed 1/60 s step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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
    bool isScheduled(const std::string& key, const Node* target) const;
    /** Runs one tick: every due callback, in order of scheduling. Callbacks scheduled during the tick
        start counting from the next one. */
    void update();
    /** Drops every entry (tests). */
    void reset();
    std::size_t getEntryCount() const;

  private:
    struct Entry {
        Callback callback;
        Node* target = nullptr;
        std::string key;
        int intervalTicks = 1;
        int firstTicks = 1;
        int elapsed = 0;
        bool fired = false;
        unsigned int repeatsLeft = 0;
        bool forever = false;
        bool alive = true;
    };
    std::vector<Entry> _entries;
    bool _updating = false;
};

}  // namespace engine
