/*
 * Keeps touch and key listeners, each tied to a scene node, and hands input to them from the node
 * drawn last back to the first. A new touch or a key release walks the tree from the root to work
 * out that order afresh, so a changed z order or parent counts from the next one. The listeners of
 * a touch are chosen once, when it begins, and its later phases go straight to those. Delivery
 * loops run over copies and recheck the registered flag, so a handler may add or remove listeners
 * midway.
 */
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "";
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

EventDispatcher& EventDispatcher::getInstance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener,
                                                             Node* node) {
    // A listener has one binding at a time: adding it again, even for another node, does nothing
    // until it is removed.
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_registered = true;
    listener->_serial = _nextSerial++;
    _touchListeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node) {
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_registered = true;
    listener->_serial = _nextSerial++;
    _keyListeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    if (!listener) return;
    listener->_registered = false;
    listener->_node = nullptr;
    // This comes last because dropping the list's reference may free the listener, and the flags
    // above must be written before that. The comparison uses the pointer value alone.
    std::erase_if(_touchListeners, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListener(EventListenerKeyboard* listener) {
    if (!listener) return;
    listener->_registered = false;
    listener->_node = nullptr;
    std::erase_if(_keyListeners, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    auto drop = [node](auto& list) {
        for (auto& l : list) {
            if (l->_node == node) {
                l->_registered = false;
                l->_node = nullptr;
            }
        }
        std::erase_if(list, [](const auto& l) { return !l->_registered; });
    };
    drop(_touchListeners);
    drop(_keyListeners);
    // Must follow both drops, which clear the flags tested here. A touch in progress thereby
    // forgets claimers bound to this node.
    std::erase_if(_claimed, [](const auto& l) { return !l->_registered; });
}

namespace {
// Drawing order of every node of the tree: children with negative z, the node, then the rest.
void collectDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by z, as the loop stops at the first one that is not
    // negative. With children at z -1, 0 and 2, the positions are: first child 0, the node itself
    // 1, the others 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order);
}
}  // namespace

// Returns the listeners able to hear now, topmost first, as a copy that holds references through
// the delivery. Without a root the result is empty.
template <class L>
std::vector<RefPtr<L>> EventDispatcher::ordered(const std::vector<RefPtr<L>>& listeners) const {
    std::vector<RefPtr<L>> result;
    if (!_root) return result;
    std::unordered_map<const Node*, std::size_t> order;
    collectDrawOrder(_root, order);
    for (const auto& l : listeners) {
        // The lookup in the order map also protects the sort below, where at() would throw for a
        // node outside the tree.
        if (l->_registered && l->_node && l->_node->isRunning() && order.count(l->_node)) result.push_back(l);
    }
    std::stable_sort(result.begin(), result.end(), [&](const RefPtr<L>& a, const RefPtr<L>& b) {
        std::size_t oa = order.at(a->_node), ob = order.at(b->_node);
        // A higher position was drawn later and so hears first; on the same node the listener
        // added last wins.
        if (oa != ob) return oa > ob;
        return a->_serial > b->_serial;
    });
    return result;
}

void EventDispatcher::record(const char* phase, const Vec2& location, int keyCode, const Node* claimer) {
    InputRecord r;
    r.tick = _tickSource ? _tickSource() : 0;
    r.phase = phase;
    r.location = location;
    r.keyCode = keyCode;
    if (claimer) r.claimedBy = claimer->getClassName();
    // Dropping the older half at once keeps the cost of a record constant on average.
    if (_record.size() >= kInputRecordCapacity) {
        // At 4000 records the oldest 2000 go, leaving 2001 after the new one is added.
        _record.erase(_record.begin(), _record.begin() + kInputRecordCapacity / 2);
    }
    _record.push_back(std::move(r));
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Vec2& location) {
    if (!_enabled) {
        // A touch that ends while input is off must not block the next one.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            _touchActive = false;
            _claimed.clear();
        }
        return;
    }
    Event event;
    if (phase == TouchPhase::Began) {
        if (_touchActive) return;  // one touch at a time
        _touchActive = true;
        _touch._start = _touch._previous = _touch._location = location;
        _claimed.clear();
        for (auto& listener : ordered(_touchListeners)) {
            // A handler called earlier in this loop may have unregistered this listener, which is
            // still in the copy.
            if (!listener->_registered || !listener->onTouchBegan) continue;
            Node* node = listener->_node;
            // Holds the node while its handler runs, as the handler may remove it from the scene.
            RefPtr<Node> guard(node);
            if (listener->onTouchBegan(&_touch, &event)) {
                _claimed.push_back(listener);
                if (listener->_swallowTouches) break;
            }
        }
        const Node* claimer = _claimed.empty() ? nullptr : _claimed.front()->_node;
        // Recorded after the handlers, since the claimer is not known before. If several listeners
        // claimed without swallowing, the topmost is named.
        record("began", location, 0, claimer);
        return;
    }
    if (!_touchActive) return;
    // After a start at (10,10) and a move to (15,10), a move to (20,12) reports (15,10) as
    // previous, while the start stays.
    _touch._previous = _touch._location;
    _touch._location = location;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimed = _claimed;
    const Node* claimer = claimed.empty() ? nullptr : claimed.front()->_node;
    record(touchPhaseName(phase), location, 0, claimer);
    if (phase != TouchPhase::Moved) {
        // Cleared before the handlers run, so a touch begun from inside an end handler is accepted
        // and keeps its claims.
        _touchActive = false;
        _claimed.clear();
    }
    for (auto& listener : claimed) {
        // A claimer whose node has left the running scene hears no more of the touch.
        if (!listener->_registered || !listener->_node->isRunning()) continue;
        RefPtr<Node> guard(listener->_node);
        auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                        : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                     : listener->onTouchCancelled;
        if (handler) handler(&_touch, &event);
    }
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    if (!_enabled) return;
    Event event;
    auto listeners = ordered(_keyListeners);
    // A key is not claimed: it goes to every listener in order, and the record names the topmost
    // one's node.
    record("keyReleased", Vec2::ZERO, keyCode, listeners.empty() ? nullptr : listeners.front()->_node);
    for (auto& listener : listeners) {
        if (!listener->_registered || !listener->onKeyReleased) continue;
        RefPtr<Node> guard(listener->_node);
        listener->onKeyReleased(keyCode, &event);
    }
}

void EventDispatcher::reset() {
    // Listeners held elsewhere outlive the lists, and with the flag still set they could not be
    // added again.
    for (auto& l : _touchListeners) l->_registered = false;
    for (auto& l : _keyListeners) l->_registered = false;
    _touchListeners.clear();
    _keyListeners.clear();
    _claimed.clear();
    _touchActive = false;
    _enabled = true;
    _root = nullptr;
    _record.clear();
}

}  // namespace engine
