// The main loop: launches the application, delivers platform events, steps fixed ticks and draws frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/Geometry.h"

namespace engine {

class Application;
class Backend;
struct InputEvent;

namespace automation {
class ScriptPlayer;
}

class Runner {
  public:
    /** Most ticks a window loop runs to catch up with the clock before it drops the backlog. */
    static constexpr int kMaxCatchUpTicks = 5;

    /** Runs `application` on `backend`; both must outlive the runner. The director gets the backend
        unless it already has one. */
    Runner(Backend& backend, Application& application);

    /** The script whose commands of tick N run before tick N's update (tick 0: after launch); not owned. */
    void setScriptPlayer(automation::ScriptPlayer* player) { _player = player; }
    /** Ends the run after this tick (0: right after launch and the script's tick-0 commands). */
    void setMaxTicks(std::optional<std::uint64_t> maxTicks) { _maxTicks = maxTicks; }
    /** Called before each tick's update, after the script's commands of that tick, with the number of
        the tick about to run; it may inject input or end the director (then the tick does not run). */
    void setTickHook(std::function<void(std::uint64_t tick)> hook) { _tickHook = std::move(hook); }
    /** Decides for each pointer or key event of the platform whether it is delivered (true) or dropped;
        the window's other events (background, resize, quit) always are. None: every event is. */
    void setInputFilter(std::function<bool(const InputEvent&)> filter) { _inputFilter = std::move(filter); }
    /** Told of every platform event the runner delivers, before it acts on it, with the number of the
        tick it comes before and, for pointer events, the point in design units. */
    void setEventObserver(
        std::function<void(std::uint64_t tick, const InputEvent&, Vec2 designPoint)> observer) {
        _eventObserver = std::move(observer);
    }

    /** Launches the application and loops until the director ends, then frees the scene, the caches and
        the textures and detaches the backend. A headless run whose animation stops ends too, as nothing
        could start it again. The script's commands stamped at the end run once the loop is over, however
        it ended. Returns the process exit status: 0, or 1 when the launch failed (its window included)
        or a script command could not write its file. */
    int run();

    // The same run a frame at a time, for a loop someone else drives (a browser's animation frames):
    // begin(), then runFrame() until it returns false, then finish(). run() is exactly that, with the
    // waits between frames.

    /** Launches the application and runs the script's tick-0 commands; false when the run is already
        over (a failed launch among others), and finish() is then due at once. */
    bool begin();
    /** One pass of the loop: the platform's events, then headless one tick, in a window the ticks the
        clock owes (at most kMaxCatchUpTicks) and a frame. False once the run is over. */
    bool runFrame();
    /** How long the caller may wait before the next runFrame(): until the next tick is due, or a nap
        while the application is in the background; 0 headless. */
    double getSecondsToWait() const;
    /** Ends the run begun: the script's end commands, the shutdown; the exit status as run() gives it. */
    int finish();

    /** How many ticks the last run ran, kept after the director is reset. */
    std::uint64_t getTicksRun() const { return _ticksRun; }

    /** The build's version, for --version. */
    static const char* getVersion();

  private:
    void pollEvents();
    /** Runs the script's commands of the next tick, then that tick; false when the run ended first. */
    bool step();
    void draw();
    void shutDown();
    bool reachedMaxTicks() const;

    Backend& _backend;
    Application& _application;
    automation::ScriptPlayer* _player = nullptr;
    std::optional<std::uint64_t> _maxTicks;
    std::function<void(std::uint64_t)> _tickHook;
    std::function<bool(const InputEvent&)> _inputFilter;
    std::function<void(std::uint64_t, const InputEvent&, Vec2)> _eventObserver;
    bool _drewFrame = false;
    std::uint64_t _ticksRun = 0;
    bool _launchFailed = false;
    bool _stopped = false;
    bool _realTime = false;
    bool _wasAnimating = true;
    bool _redrawWanted = false;  // the window needs a frame even without a tick
    double _nextTickTime = 0.0;
};

}  // namespace engine
