#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::getInstance() {
    static ActionManager manager;
    return manager;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    Record record;
    record.action = action;
    record.target = target;
    _records.push_back(std::move(record));
    ++_countByTarget[target];
    action->startWithTarget(target);
}

void ActionManager::finish(Record& record) {
    record.alive = false;
    auto it = _countByTarget.find(record.target.get());
    if (it != _countByTarget.end() && --it->second == 0) _countByTarget.erase(it);
    record.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Record& record : _records) {
        if (record.alive && record.action.get() == action) finish(record);
    }
    if (!_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    // Every node asks when it is cleaned up or freed; most run nothing.
    if (!_countByTarget.contains(target)) return;
    for (Record& record : _records) {
        if (record.alive && record.target.get() == target) finish(record);
    }
    if (!_updating) compact();
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _countByTarget.find(target);
    return it == _countByTarget.end() ? 0 : it->second;
}

std::size_t ActionManager::getRunningActionCount() const {
    std::size_t n = 0;
    for (const auto& [target, count] : _countByTarget) n += count;
    return n;
}

void ActionManager::update() {
    _updating = true;
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_records[i].alive) continue;
        if (!_records[i].target->isRunning()) continue;
        // The record keeps action and target alive: records only go after the tick.
        Action* action = _records[i].action.get();
        action->step();
        // The step may have added records (reallocation): index again.
        if (_records[i].alive && action->isDone()) finish(_records[i]);
    }
    _updating = false;
    compact();
}

void ActionManager::compact() {
    // Dropping a record may delete a node whose destructor calls back into this manager.
    std::vector<Record> dead;
    for (auto& record : _records) {
        if (!record.alive) dead.push_back(std::move(record));
    }
    std::erase_if(_records, [](const Record& r) { return !r.alive; });
    _updating = true;
    dead.clear();
    _updating = false;
}

void ActionManager::reset() {
    for (Record& record : _records) {
        if (record.alive) finish(record);
    }
    if (!_updating) compact();
}

}  // namespace engine
