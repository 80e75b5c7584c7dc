// Where the time to the first frame goes: exclusive totals per part of the start-up, printed once.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace engine::automation {

class StartupProfile {
  public:
    /** The parts; time inside no scope counts as Other. */
    enum class Part { Other, Backend, Window, Textures, Fonts, Audio, Launch, Ticks, Frame, Count };
    using Clock = std::chrono::steady_clock;

    static StartupProfile& getInstance();
    /** Whether the environment asks for the report: ZANTIC_PRINT_STARTUP=1 for the times of the first
        frame and of the end of the run, =2 for these and where the time to the first frame goes. */
    static bool isRequested();
    /** Whether the breakdown by part is asked for (=2): it times the backend's calls through a wrapper,
        so the plain figures come from runs without it. */
    static bool isBreakdownRequested();

    /** Starts measuring; `mainEntry` is when main() began. */
    void enable(Clock::time_point mainEntry);
    /** Measuring, and the first frame not reached yet. */
    bool isActive() const { return _enabled && !_finished; }
    bool isEnabled() const { return _enabled; }

    /** Charges the time from now on to `part` until the matching leave(); nested scopes pause the outer. */
    void enter(Part part);
    void leave();
    /** The first frame has been drawn: prints the report to stderr, once. */
    void finishFirstFrame();
    /** The main loop has ended (quit, the last tick, the end of the script): prints when, so that the
        time from there to the process's exit can be told. */
    void finishRun();

    /** Milliseconds charged to `part` so far. */
    double getMilliseconds(Part part) const;
    /** The report's two lines. */
    std::string formatReport() const;
    /** Back to disabled and empty (tests). */
    void reset();

    /** Charges its own lifetime to a part while the profile is active. */
    class Scope {
      public:
        explicit Scope(Part part);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        bool _active;
    };

  private:
    void charge(Clock::time_point now);

    bool _enabled = false;
    bool _finished = false;
    Clock::time_point _mainEntry;
    Clock::time_point _since;
    Clock::time_point _firstFrame;
    Part _current = Part::Other;
    std::vector<Part> _stack;
    std::array<Clock::duration, static_cast<std::size_t>(Part::Count)> _totals{};
};

}  // namespace engine::automation
