/*
 * Advances node changes by whole ticks: a step turns the count of elapsed ticks into a fraction,
 * and the concrete action writes the matching state to its node. An action must be started before
 * it is stepped, because starting binds the node and records the state to interpolate from.
 * Sequence and RepeatForever drive inner actions through the same start, step, isDone and stop
 * calls, so a Sequence can sit inside either of them. Stopping clears the node pointer, so code
 * that may run a callback keeps its own copy.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _stopped = false;
}

void Action::stop() {
    _stopped = true;
    _target = nullptr;
}

bool ActionInterval::initWithDuration(float seconds) {
    _ticks = secondsToTicks(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step() {
    if (_stopped || isDone()) return;
    ++_elapsed;
    // The count has already gone up, so 3 ticks give 1/3, 2/3 and 1, never 0. A length of 0 passes
    // 1 at once instead of dividing by zero.
    float t = _ticks == 0 ? 1.0f : std::min(1.0f, static_cast<float>(_elapsed) / static_cast<float>(_ticks));
    update(t);
}

bool ActionInterval::isDone() const {
    // Even 0 ticks need one step; otherwise an instant action would count as done before its
    // update ran.
    return _elapsed >= std::max(1, _ticks);
}

// ---- MoveTo
MoveTo* MoveTo::create(float seconds, const Vec2& position) {
    return createAutoreleased<MoveTo>(seconds, position);
}
bool MoveTo::init(float seconds, const Vec2& position) {
    _end = position;
    return initWithDuration(seconds);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so in a Sequence the move begins where the previous
    // action left the node.
    _start = target->getPosition();
}
void MoveTo::update(float t) {
    if (!_target) return;
    // The last step assigns the end itself, so rounding in the interpolation cannot leave the node
    // slightly off.
    _target->setPosition(t >= 1.0f ? _end : _start + (_end - _start) * t);
}

// ---- MoveBy
MoveBy* MoveBy::create(float seconds, const Vec2& delta) {
    return createAutoreleased<MoveBy>(seconds, delta);
}
bool MoveBy::init(float seconds, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(seconds);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Rereading the position makes repeats add up: with a delta of 10 from 0, the first run ends
    // at 10 and the next begins there.
    _start = target->getPosition();
}
void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

// ---- JumpTo
JumpTo* JumpTo::create(float seconds, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(seconds, position, height, jumps);
}
bool JumpTo::init(float seconds, const Vec2& position, float height, int jumps) {
    _end = position;
    _height = height;
    _jumps = std::max(1, jumps);
    return initWithDuration(seconds);
}
void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void JumpTo::update(float t) {
    if (!_target) return;
    if (t >= 1.0f) {
        _target->setPosition(_end);
        return;
    }
    // Keeps only the fraction within the current jump: 2 jumps at t = 0.25 give f = 0.5, so a
    // height of 40 adds 4 · 40 · 0.5 · 0.5 = 40. At t = 0.5 f drops to 0 and the node is back on
    // the line.
    float f = t * static_cast<float>(_jumps);
    f -= static_cast<float>(static_cast<int>(f));
    Vec2 p = _start + (_end - _start) * t;
    p.y += 4.0f * _height * f * (1.0f - f);
    _target->setPosition(p);
}

// ---- ScaleTo
ScaleTo* ScaleTo::create(float seconds, float sx, float sy) {
    return createAutoreleased<ScaleTo>(seconds, sx, sy);
}
bool ScaleTo::init(float seconds, float sx, float sy) {
    _endX = sx;
    _endY = sy;
    return initWithDuration(seconds);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

// ---- FadeTo
FadeTo* FadeTo::create(float seconds, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(seconds, opacity);
}
bool FadeTo::init(float seconds, std::uint8_t opacity) {
    _end = opacity;
    return initWithDuration(seconds);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!_target) return;
    float value = _start + (_end - _start) * t;
    // The cast truncates, so adding 0.5 rounds to nearest: halfway from 255 to 0 is 127.5, stored
    // as 128.
    _target->setOpacity(static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)));
}

// ---- DelayTime
DelayTime* DelayTime::create(float seconds) {
    return createAutoreleased<DelayTime>(seconds);
}

// ---- CallFunc
CallFunc* CallFunc::create(const Function& function) {
    return createAutoreleased<CallFunc>(function);
}
bool CallFunc::init(const Function& function) {
    _function = function;
    return initWithDuration(0.0f);
}
void CallFunc::update(float) {
    if (_target && _function) {
        // The function may stop this action, which clears _target, or drop the node's last other
        // reference; the local pointer and the guard keep the sender valid until it returns.
        Node* sender = _target;
        RefPtr<Node> guard(sender);
        _function(sender);
    }
}

// ---- Sequence
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createAutoreleased<Sequence>(actions);
}
bool Sequence::init(std::initializer_list<FiniteTimeAction*> actions) {
    _ticks = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        _actions.emplace_back(action);
        // The sum lets an enclosing Sequence treat this one as a single action; it stays 0 if all
        // parts are instant.
        _ticks += std::max(0, action->getTicks());
    }
    return true;
}
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _current = 0;
    if (!_actions.empty()) _actions[0]->startWithTarget(target);
}
void Sequence::step() {
    if (_stopped || isDone()) return;
    // A callback inside a step can release this sequence, and the loop below still reads its
    // members.
    RefPtr<Sequence> guard(this);
    Node* target = _target;
    // The tick is used up once an action that takes time has stepped; until then (only instant actions
    // so far) the next action steps in this tick too, so the sequence lasts the sum of its parts.
    bool tickUsed = _actions[_current]->getTicks() > 0;
    _actions[_current]->step();
    // A callback may have stopped this sequence (for example by removing the node).
    while (!_stopped && _current < _actions.size() && _actions[_current]->isDone()) {
        ++_current;
        if (_current >= _actions.size()) break;
        _actions[_current]->startWithTarget(target);
        // The next action is already started here, so it records its starting state now, but its
        // first step waits for the next tick. For a call, a 2-tick move and a call, tick 1 runs
        // the first call and half the move; tick 2 ends the move and runs the last call.
        if (tickUsed && _actions[_current]->getTicks() > 0) break;
        tickUsed = tickUsed || _actions[_current]->getTicks() > 0;
        _actions[_current]->step();
    }
}
bool Sequence::isDone() const {
    return _current >= _actions.size();
}
void Sequence::stop() {
    // The index equals the size once the sequence has finished or when it is empty, so there may
    // be no current action to stop.
    if (_current < _actions.size()) _actions[_current]->stop();
    Action::stop();
}

// ---- RepeatForever
RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}
bool RepeatForever::init(FiniteTimeAction* action) {
    _inner = action;
    // The other methods use _inner unchecked, so a null action has to fail here.
    return action != nullptr;
}
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}
void RepeatForever::step() {
    if (_stopped) return;
    RefPtr<RepeatForever> guard(this);
    Node* target = _target;
    _inner->step();
    // The restarted action is not stepped until the next tick, so an instant one runs once a tick
    // instead of looping endlessly here.
    if (!_stopped && _inner->isDone()) _inner->startWithTarget(target);
}
void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

}  // namespace engine
