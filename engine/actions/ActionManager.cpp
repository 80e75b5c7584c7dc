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
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Record& record : _records) {
        if (record.alive && record.action.get() == action) {
            record.alive = false;
            record.action->stop();
        }
    }
    if (!_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    bool any = false;
    for (Record& record : _records) {
        if (record.alive && record.target.get() == target) {
            record.alive = false;
            record.action->stop();
            any = true;
        }
    }
    if (any && !_updating) compact();
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (const Record& record : _records) n += (record.alive && record.target.get() == target) ? 1 : 0;
    return n;
}

std::size_t ActionManager::getRunningActionCount() const {
    std::size_t n = 0;
    for (const Record& record : _records) n += record.alive ? 1 : 0;
    return n;
}

void ActionManager::update() {
    _updating = true;
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_records[i].alive) continue;
        if (!_records[i].target->isRunning()) continue;
        RefPtr<Action> action = _records[i].action;
        action->step();
        // The step may have added records (reallocation): index again.
        if (_records[i].alive && action->isDone()) {
            _records[i].alive = false;
            action->stop();
        }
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
        record.alive = false;
        record.action->stop();
    }
    compact();
}

}  // namespace engine
