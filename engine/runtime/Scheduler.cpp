/*
 * Counts ticks for registered callbacks and runs those that come due. An entry is owned by its
 * target's bucket and only pointed at from a list sorted by order number, which update() walks by
 * index so that callbacks may change the schedule while it runs. Removals asked for in that time
 * only mark entries; sweep() takes them off the list and frees them once the walk is over. A
 * suspended entry leaves the list but stays with its target, so lookups go through find().
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

int secondsToTicks(float seconds) {
    // Written as a negated comparison so that NaN gives 0 as well, like zero and negative input.
    // Rounding can also give 0: 0.1 s is 6 ticks, but 0.005 s is 0.3 of a tick and becomes 0.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<int>(std::lround(static_cast<double>(seconds) * 60.0));
}

Scheduler& Scheduler::getInstance() {
    static Scheduler scheduler;
    return scheduler;
}

Scheduler::Entry* Scheduler::find(const std::string& key, const Node* target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return nullptr;
    for (const auto& entry : it->second) {
        // An entry killed in this tick may still sit here beside a live one with the same key, so
        // dead ones are passed over.
        if (entry->alive && entry->key == key) return entry.get();
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, Node* target, float interval, unsigned int repeat,
                         float delay, const std::string& key) {
    unschedule(key, target);
    auto entry = std::make_unique<Entry>();
    entry->callback = callback;
    entry->target = target;
    entry->key = key;
    entry->order = _nextOrder++;
    entry->intervalTicks = std::max(1, secondsToTicks(interval));
    const int delayTicks = secondsToTicks(delay);
    // An interval of 0.5 s with a delay of 0.1 s gives 6 here and 30 afterwards: the callback
    // fires on ticks 6, 36 and 66.
    entry->firstTicks = delayTicks > 0 ? delayTicks : entry->intervalTicks;
    entry->forever = repeat == Node::kRepeatForever;
    entry->repeatsLeft = entry->forever ? 0 : repeat;
    entry->listed = true;
    // The newest order is the largest: the end keeps the list sorted.
    _active.push_back(entry.get());
    _byTarget[target].push_back(std::move(entry));
}

std::vector<Scheduler::Entry*>::iterator Scheduler::placeOf(std::uint64_t order) {
    return std::lower_bound(_active.begin(), _active.end(), order,
                            [](const Entry* e, std::uint64_t o) { return e->order < o; });
}

void Scheduler::unlist(Entry& entry) {
    if (!entry.listed) return;
    auto it = placeOf(entry.order);
    if (it != _active.end() && *it == &entry) _active.erase(it);
    entry.listed = false;
}

void Scheduler::kill(Entry& entry) {
    entry.alive = false;
    if (_updating) {
        // Its callback may be the one running: it is freed after the tick.
        _dead.push_back(&entry);
        return;
    }
    unlist(entry);
    auto it = _byTarget.find(entry.target);
    if (it == _byTarget.end()) return;
    std::erase_if(it->second, [&entry](const std::unique_ptr<Entry>& e) { return e.get() == &entry; });
    if (it->second.empty()) _byTarget.erase(it);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Entry* entry = find(key, target)) kill(*entry);
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    // Collected first because kill() outside a tick erases from the very vector being walked, and
    // drops the whole bucket with its last entry.
    std::vector<Entry*> entries;
    for (const auto& entry : it->second) {
        if (entry->alive) entries.push_back(entry.get());
    }
    for (Entry* entry : entries) kill(*entry);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::suspend(const std::string& key, const Node* target) {
    Entry* entry = find(key, target);
    if (!entry || entry->suspended) return;
    entry->suspended = true;
    // During a tick it stays listed (skipped) until the tick ends, so the cursor's place holds.
    if (!_updating) unlist(*entry);
}

void Scheduler::resume(const std::string& key, const Node* target) {
    Entry* entry = find(key, target);
    if (!entry || !entry->suspended) return;
    entry->suspended = false;
    if (entry->listed) return;
    auto it = placeOf(entry->order);
    // If the running entry is at 3 and this one goes in at 1, the running one moves to 4. The
    // cursor must follow, or the loop would visit it a second time.
    const auto index = static_cast<std::size_t>(it - _active.begin());
    _active.insert(it, entry);
    entry->listed = true;
    // In its place before the running callback it has had its turn in this tick, as it always would.
    if (_updating && index <= _cursor) ++_cursor;
}

bool Scheduler::isSuspended(const std::string& key, const Node* target) const {
    const Entry* entry = find(key, target);
    return entry && entry->suspended;
}

void Scheduler::update() {
    _updating = true;
    const std::uint64_t limit = _nextOrder;
    for (_cursor = 0; _cursor < _active.size(); ++_cursor) {
        Entry& entry = *_active[_cursor];
        if (entry.order >= limit) break;  // scheduled during this tick: from the next one on
        if (!entry.alive || entry.suspended) continue;
        Node* target = const_cast<Node*>(entry.target);
        if (target != nullptr && !target->isRunning()) continue;
        ++entry.elapsed;
        const int due = entry.fired ? entry.intervalTicks : entry.firstTicks;
        if (entry.elapsed < due) continue;
        entry.elapsed = 0;
        entry.fired = true;
        // Read before the decrement: a repeat of 2 drops to 1 and then 0 over two firings, and the
        // third finds 0 and is the last.
        const bool last = !entry.forever && entry.repeatsLeft == 0;
        if (!entry.forever && entry.repeatsLeft > 0) --entry.repeatsLeft;
        // Killed before the call, so that inside it the key is already free: isScheduled() says
        // false and the callback may schedule it again.
        if (last) kill(entry);
        // The callback may delete its target; the entry itself lives until the tick is over.
        RefPtr<Node> guard(target);
        entry.callback(static_cast<float>(due) * kTickSeconds);
    }
    _updating = false;
    sweep();
}

void Scheduler::sweep() {
    // Clearing the flag makes the kill() below skip unlist(), and tells a later resume() to insert
    // the entry again.
    std::erase_if(_active, [](Entry* e) {
        const bool out = !e->alive || e->suspended;
        if (out) e->listed = false;
        return out;
    });
    std::vector<Entry*> dead;
    dead.swap(_dead);
    for (Entry* entry : dead) kill(*entry);
}

void Scheduler::reset() {
    if (_updating) {
        // Suspended entries are off the active list, so every entry is reached through its target.
        for (auto& [target, entries] : _byTarget) {
            // During a tick kill() changes neither the map nor its vectors, so this loop can kill
            // as it goes; the walk in update() then skips the marked entries.
            for (auto& entry : entries) {
                if (entry->alive) kill(*entry);
            }
        }
        return;
    }
    _active.clear();
    _dead.clear();
    _byTarget.clear();
}

std::size_t Scheduler::getEntryCount() const {
    std::size_t n = 0;
    for (const auto& [target, entries] : _byTarget) {
        for (const auto& e : entries) n += e->alive ? 1 : 0;
    }
    return n;
}

std::size_t Scheduler::getActiveEntryCount() const {
    std::size_t n = 0;
    for (const Entry* e : _active) n += (e->alive && !e->suspended) ? 1 : 0;
    return n;
}

}  // namespace engine
