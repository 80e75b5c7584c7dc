// The main loop: launches the application, delivers platform events, steps fixed ticks and draws frames.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class Application;
class Backend;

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

    /** Launches the application and loops until the director ends, then frees the scene, the caches and
        the textures and detaches the backend. A headless run whose animation stops ends too, as nothing
        could start it again. Returns the process exit status: 0, or 1 when the launch failed (its window
       included) or a script command could not write its file. */
    int run();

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
    bool _drewFrame = false;
};

}  // namespace engine
