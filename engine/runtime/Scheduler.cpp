#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

int secondsToTicks(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<int>(std::lround(static_cast<double>(seconds) * 60.0));
}

Scheduler& Scheduler::getInstance() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::schedule(const Callback& callback, Node* target, float interval, unsigned int repeat,
                         float delay, const std::string& key) {
    unschedule(key, target);
    Entry entry;
    entry.callback = callback;
    entry.target = target;
    entry.key = key;
    entry.intervalTicks = std::max(1, secondsToTicks(interval));
    int delayTicks = secondsToTicks(delay);
    entry.firstTicks = delayTicks > 0 ? delayTicks : entry.intervalTicks;
    entry.forever = repeat == Node::kRepeatForever;
    entry.repeatsLeft = entry.forever ? 0 : repeat;
    _entries.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (Entry& entry : _entries) {
        if (entry.alive && entry.target == target && entry.key == key) {
            entry.alive = false;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Entry& entry : _entries) {
        if (entry.alive && entry.target == target) entry.alive = false;
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const Entry& entry : _entries) {
        if (entry.alive && entry.target == target && entry.key == key) return true;
    }
    return false;
}

void Scheduler::update() {
    _updating = true;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_entries[i].alive) continue;
        Node* target = _entries[i].target;
        if (target != nullptr && !target->isRunning()) continue;
        Entry& entry = _entries[i];
        ++entry.elapsed;
        int due = entry.fired ? entry.intervalTicks : entry.firstTicks;
        if (entry.elapsed < due) continue;
        entry.elapsed = 0;
        entry.fired = true;
        bool last = !entry.forever && entry.repeatsLeft == 0;
        if (!entry.forever && entry.repeatsLeft > 0) --entry.repeatsLeft;
        if (last) entry.alive = false;
        // The callback may schedule (reallocating _entries) or delete its target: keep it alive and
        // call a copy of the function.
        RefPtr<Node> guard(target);
        Callback callback = entry.callback;
        float elapsedSeconds = static_cast<float>(due) * kTickSeconds;
        callback(elapsedSeconds);
    }
    _updating = false;
    std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
}

void Scheduler::reset() {
    _entries.clear();
}

std::size_t Scheduler::getEntryCount() const {
    std::size_t n = 0;
    for (const Entry& e : _entries) n += e.alive ? 1 : 0;
    return n;
}

}  // namespace engine
