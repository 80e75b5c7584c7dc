// Steps every running action by one tick, in the order the actions were started.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    static ActionManager& getInstance();

    /** Starts `action` on `target`; both stay alive while the action runs. */
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getRunningActionCount() const;
    /** One tick: steps each action whose target is running; actions started during the tick begin on
        the next one. Finished actions are dropped. */
    void update();
    /** Drops every action (tests). */
    void reset();

  private:
    struct Record {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool alive = true;
    };
    void finish(Record& record);
    void compact();
    std::vector<Record> _records;
    std::unordered_map<const Node*, std::size_t> _countByTarget;  // running actions per target
    bool _updating = false;
};

}  // namespace engine
