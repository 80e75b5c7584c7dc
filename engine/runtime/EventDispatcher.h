// Delivers touches and key releases to listeners bound to nodes, topmost node first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

/** The engine's key code of the back key (also Escape and Backspace on the desktop). */
inline constexpr int kKeyCodeBack = 6;

/** The single touch, in design units of the scene. */
class Touch {
  public:
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    int getId() const { return 0; }

  private:
    friend class EventDispatcher;
    Vec2 _location, _previous, _start;
};

/** Opaque event object handed to listeners alongside the touch or key. */
class Event {};

/** A listener that handles one touch at a time: it claims a touch by returning true from its began
    handler and then receives that touch's moves and end. */
class EventListenerTouchOneByOne : public Ref {
  public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    /** With swallowing, a claimed touch is offered to nobody below. */
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    Node* _node = nullptr;
    bool _registered = false;
    std::uint64_t _serial = 0;
};

class EventListenerKeyboard : public Ref {
  public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    std::function<void(int keyCode, Event*)> onKeyReleased;

  private:
    friend class EventDispatcher;
    Node* _node = nullptr;
    bool _registered = false;
    std::uint64_t _serial = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);

/** One delivered input, kept for the state dump. */
struct InputRecord {
    std::uint64_t tick = 0;
    std::string phase;  // "began", "moved", "ended", "cancelled" or "keyReleased"
    Vec2 location;
    int keyCode = 0;
    std::string claimedBy;  // class of the claiming listener's node; empty when none claimed
};

class EventDispatcher {
  public:
    static EventDispatcher& getInstance();

    /** Binds the listener to `node`: it hears only while the node is in the running scene, in the
        reverse of drawing order (the node drawn last hears first). */
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListener(EventListenerKeyboard* listener);
    void removeEventListenersForTarget(const Node* node);

    /** Delivers one phase of the single touch at a design-unit location of the running scene. */
    void dispatchTouch(TouchPhase phase, const Vec2& location);
    void dispatchKeyReleased(int keyCode);
    /** While disabled (during a scene transition) input is dropped. */
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /** The tree whose nodes can hear; the director sets it to the running scene. */
    void setRoot(Node* root) { _root = root; }

    /** The inputs delivered, oldest first: the newest kInputRecordCapacity at most (a drag in a window
        delivers a move per mouse event, so keeping all would grow without end). */
    const std::vector<InputRecord>& getInputRecord() const { return _record; }
    static constexpr std::size_t kInputRecordCapacity = 4000;
    void setTickSource(std::function<std::uint64_t()> source) { _tickSource = std::move(source); }
    void reset();

  private:
    template <class L>
    std::vector<RefPtr<L>> ordered(const std::vector<RefPtr<L>>& listeners) const;
    void record(const char* phase, const Vec2& location, int keyCode, const Node* claimer);

    std::vector<RefPtr<EventListenerTouchOneByOne>> _touchListeners;
    std::vector<RefPtr<EventListenerKeyboard>> _keyListeners;
    std::vector<RefPtr<EventListenerTouchOneByOne>> _claimed;
    Touch _touch;
    bool _touchActive = false;
    bool _enabled = true;
    Node* _root = nullptr;
    std::uint64_t _nextSerial = 1;
    std::vector<InputRecord> _record;
    std::function<std::uint64_t()> _tickSource;
};

}  // namespace engine
