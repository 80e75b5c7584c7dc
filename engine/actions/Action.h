// Actions: changes of a node spread over a whole number of ticks (d seconds last round(60 · d) ticks).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    /** Binds the action to its node and takes the node's current state as the starting point. */
    virtual void startWithTarget(Node* target);
    /** Advances by one tick. */
    virtual void step() = 0;
    virtual bool isDone() const = 0;
    /** Detaches from the node; a stopped action does nothing more. */
    virtual void stop();
    Node* getTarget() const { return _target; }
    bool isStopped() const { return _stopped; }

  protected:
    Node* _target = nullptr;
    bool _stopped = false;
};

/** An action with a known length in ticks. */
class FiniteTimeAction : public Action {
  public:
    int getTicks() const { return _ticks; }

  protected:
    int _ticks = 0;
};

/** Interpolates over its ticks: after k of n ticks update(k / n) runs; 0 ticks finish at the first step. */
class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override;
    /** Applies the state at fraction t in [0, 1]. */
    virtual void update(float t) = 0;

  protected:
    int _elapsed = 0;
};

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float seconds, const Vec2& position);
    bool init(float seconds, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 _start, _end;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float seconds, const Vec2& delta);
    bool init(float seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 _start, _delta;
};

/** Moves in a straight line to the target while adding 4 · height · f · (1 − f) to y, f being the fraction
    done of the current jump; a negative height arcs downward. */
class JumpTo : public ActionInterval {
  public:
    static JumpTo* create(float seconds, const Vec2& position, float height, int jumps);
    bool init(float seconds, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 _start, _end;
    float _height = 0.0f;
    int _jumps = 1;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    static ScaleTo* create(float seconds, float scale) { return create(seconds, scale, scale); }
    bool init(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float seconds, std::uint8_t opacity);
    bool init(float seconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float _start = 255, _end = 255;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float) override {}
};

/** Calls a function with the node as sender; takes no time. */
class CallFunc : public ActionInterval {
  public:
    using Function = std::function<void(Node* sender)>;
    static CallFunc* create(const Function& function);
    bool init(const Function& function);
    void update(float t) override;

  private:
    Function _function;
};

/** Runs actions one after another; instant actions that follow a finished one run in the same tick. */
class Sequence : public FiniteTimeAction {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    bool init(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override;
    void stop() override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::size_t _current = 0;
};

/** Restarts its action whenever it ends, without end. */
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    RefPtr<FiniteTimeAction> _inner;
};

}  // namespace engine
