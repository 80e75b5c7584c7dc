// Helpers of the real-window tests: a private X server, short xdotool runs, and zantic in a window driven by
// xdotool alone while the test reads its state from the dumps its script writes every few ticks.
//
//     window_test::VirtualDisplay display;
//     ASSERT_TRUE(display.start());
//     window_test::WindowGame game;
//     ASSERT_TRUE(game.start(display, dataFolder));
//     ASSERT_TRUE(game.tapNode("the play button", "HelloWorld/UIMenu/DrawNode/DrawNode", 2));
//     ASSERT_TRUE(game.awaitState("aiming", window_test::inState(1)));
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/ScenarioSupport.h"

namespace window_test {

namespace fs = std::filesystem;
using scenario::ChildProcess;
using scenario::Json;

/** The state dump's paths of each overlay's buttons (a draw node on a panel of the overlay). */
inline constexpr const char* kMenuButtons = "HelloWorld/UIMenu/DrawNode/DrawNode";
inline constexpr const char* kPauseButtons = "HelloWorld/UIBtn/DrawNode/DrawNode";
inline constexpr const char* kQuestionButtons = "HelloWorld/UIPopUp/DrawNode/DrawNode";
inline constexpr const char* kContinueButtons = "HelloWorld/UIEndGame/DrawNode/DrawNode";
inline constexpr const char* kResultButtons = "HelloWorld/UIResult/DrawNode/DrawNode";

/** An Xvfb server on the first display number that is free; stopped with the object. */
class VirtualDisplay {
  public:
    /** `screen` is Xvfb's WIDTHxHEIGHTxDEPTH: a window taller than the screen could not be clicked whole. */
    bool start(const std::string& screen = "1024x768x24") {
        for (int number = 91; number < 160; ++number) {
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            const std::string name = ":" + std::to_string(number);
            ChildProcess::Options options;
            options.arguments = {"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp"};
            options.stderrFile = _log.path() / "xvfb.txt";
            if (!_server.start(options)) return false;
            // Ready once its socket exists; a server that exits lost a race for the number.
            for (int wait = 0; wait < 1000 && _server.isRunning() && !fs::exists(socket); ++wait) {
                if (_server.waitFor(0.01)) break;
            }
            if (_server.isRunning() && fs::exists(socket)) {
                _name = name;
                return true;
            }
        }
        return false;
    }
    ~VirtualDisplay() { _server.stop(); }
    const std::string& getName() const { return _name; }

  private:
    scenario::TempFolder _log{"zantic-xvfb"};
    ChildProcess _server;
    std::string _name;
};

/** Runs a short helper program to its end and returns its output; a test failure when it fails. */
inline std::string runTool(const std::vector<std::string>& arguments, const std::string& display,
                           double timeoutSeconds) {
    scenario::TempFolder folder{"zantic-tool"};
    ChildProcess tool;
    ChildProcess::Options options;
    options.arguments = arguments;
    options.environment = {"DISPLAY=" + display};
    options.stdoutFile = folder.path() / "out.txt";
    options.stderrFile = folder.path() / "err.txt";
    if (!tool.start(options)) return {};
    const std::optional<int> status = tool.waitFor(timeoutSeconds);
    if (!status || *status != 0) {
        std::string command;
        for (const std::string& argument : arguments) command += argument + " ";
        ADD_FAILURE() << command << "failed: " << scenario::readFile(options.stderrFile);
    }
    return scenario::readFile(options.stdoutFile);
}

/** The options of a zantic run in a window on `display`, with no sound card needed. */
inline scenario::ScenarioOptions windowOptions(const VirtualDisplay& display) {
    scenario::ScenarioOptions options;
    options.headless = false;
    options.environment = {"DISPLAY=" + display.getName(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
    return options;
}

/** A point in design units. */
struct Point {
    float x = 0, y = 0;
};

/** A state test: the scene is in that `Game_State`. */
inline std::function<bool(const Json&)> inState(int gameState) {
    return [gameState](const Json& state) { return state["scene"]["gameState"] == gameState; };
}

/** Whether the scene has the overlay of that tag (100 to 103) among its children. */
inline bool hasOverlay(const Json& state, int tag) {
    for (const Json& overlay : state["scene"]["overlays"]) {
        if (overlay["tag"] == tag) return true;
    }
    return false;
}

/** The centre of the bottom bar's button of that tag. */
inline Point bottomBarButton(const Json& state, int tag) {
    for (const Json& button : state["scene"]["buttons"]) {
        if (button["tag"] == tag) return {button["x"].get<float>(), button["y"].get<float>()};
    }
    ADD_FAILURE() << "no bottom-bar button " << tag;
    return {};
}

/** zantic in a window, every input of which is the X server's, made by xdotool. Its script does nothing but
    write the state to one file every few ticks; the test waits on those states, never on the clock. */
class WindowGame {
  public:
    /** A window pixel, as xdotool takes it, and the design point it stands for. */
    struct Pixel {
        std::string x, y;
        float designX = 0, designY = 0;
    };

    /** Ticks between two states written. */
    static constexpr int kDumpEveryTicks = 6;
    /** How long a step may take on a slow, busy machine before the test gives up on it. */
    static constexpr double kStepSeconds = 90.0;

    /** Starts zantic (seed 1, the default frame, then `arguments`) on `display` with `dataDir`, and waits
        for its window and its first state. False, with a test failure, when either never comes. */
    bool start(const VirtualDisplay& display, const fs::path& dataDir,
               const std::vector<std::string>& arguments = {}) {
        _display = display.getName();
        std::ostringstream script;
        // Ten minutes of states: far more than any journey takes.
        for (int tick = kDumpEveryTicks; tick <= 36000; tick += kDumpEveryTicks)
            script << "@" << tick << " dump state.json\n";
        scenario::ScenarioOptions options = windowOptions(display);
        options.dataDir = dataDir;
        if (!_zantic.start(arguments, script.str(), options)) return false;
        const std::string found = runTool(
            {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Zantic"}, _display, kStepSeconds);
        _window = found.substr(0, found.find('\n'));
        if (_window.empty()) {
            ADD_FAILURE() << "the zantic window never showed";
            return false;
        }
        if (!awaitState("the first state", [](const Json&) { return true; })) return false;
        // The pointer enters the window once, and the window is given a moment to take it in, so that no
        // later press can reach it before it knows where the pointer is.
        runTool({"xdotool", "mousemove", "--sync", "--window", _window, "1", "1"}, _display, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return true;
    }

    /** The first state written after the last one returned for which `isReached` holds; none, with a test
        failure naming `what` and showing the last state read, when none comes within kStepSeconds. */
    std::optional<Json> awaitState(const std::string& what,
                                   const std::function<bool(const Json&)>& isReached) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStepSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::optional<Json> state = readNewState(); state && isReached(*state)) return state;
            if (_zantic.hasEnded()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "waited in vain for " << what << (_zantic.hasEnded() ? " (zantic ended)" : "")
                      << "; the last state: " << summary(_last);
        return std::nullopt;
    }

    /** Waits until the node at `path` with `tag` stands still inside the visible area (its entry, and any
        scene transition, over); its centre, or none with a test failure when it never settles. */
    std::optional<Point> awaitSettled(const std::string& what, const std::string& path, int tag) {
        std::optional<Point> standing;
        int stillStates = 0;
        const bool settled = awaitState(what + " standing still", [&](const Json& state) {
                                 const std::optional<Point> now = findNode(state, path, tag);
                                 stillStates =
                                     now && standing && isSame(*now, *standing) ? stillStates + 1 : 0;
                                 standing = now && isVisible(state, *now) ? now : std::nullopt;
                                 return standing && stillStates >= 2;
                             }).has_value();
        return settled ? standing : std::nullopt;
    }

    /** Taps the centre of the node at `path` with `tag` once it has settled (awaitSettled). */
    bool tapNode(const std::string& what, const std::string& path, int tag) {
        const std::optional<Point> centre = awaitSettled(what, path, tag);
        return centre && tap(*centre);
    }

    /** Clicks at a design point and waits until the game has had the touch's beginning and end there. */
    bool tap(const Point& point) {
        const std::size_t before = inputCount();
        return awaitInput("a tap at " + describe(point), before, {"began", "ended"}, click(point));
    }
    /** Clicks at a design point, without waiting for the game to have the click; the pixel clicked. */
    Pixel click(const Point& point) {
        const Pixel pixel = toPixel(point);
        // The server takes the move before the press, so the press needs no wait for the move (and --sync
        // would wait for ever on a move to where the pointer already is).
        runTool({"xdotool", "mousemove", "--window", _window, pixel.x, pixel.y, "click", "1"}, _display, 10);
        return pixel;
    }

    /** Presses at `from`, drags to `to` and lets go there, as a player aims. */
    bool drag(const Point& from, const Point& to) {
        const std::size_t before = inputCount();
        const Pixel start = toPixel(from), end = toPixel(to);
        runTool({"xdotool", "mousemove", "--window", _window, start.x, start.y, "mousedown", "1", "mousemove",
                 "--window", _window, end.x, end.y, "mouseup", "1"},
                _display, 10);
        return awaitInput("a drag from " + describe(from) + " to " + describe(to), before,
                          {"began", "moved", "ended"}, end);
    }

    /** Presses and releases a key (an X key name such as "Escape") and waits until the game has had it. */
    bool pressKey(const std::string& key) {
        const std::size_t before = inputCount();
        sendKey(key);
        return awaitState("the key " + key,
                          [&](const Json& state) {
                              const Json& input = state["input"];
                              for (std::size_t i = before; i < input.size(); ++i) {
                                  if (input[i]["phase"] == "keyReleased") return true;
                              }
                              return false;
                          })
            .has_value();
    }

    /** Presses and releases a key without waiting for the game to have it. */
    void sendKey(const std::string& key) {
        // Sent through the server, to the window that has the keyboard: the one under the pointer.
        runTool({"xdotool", "key", key}, _display, 10);
    }

    /** The newest state read. */
    const Json& getLastState() const { return _last; }

    /** Waits for zantic to end by itself and reads what the run left. */
    scenario::ScenarioRun finish() { return _zantic.finish(); }

  private:
    std::optional<Json> readNewState() {
        // Each state replaces the file with a new one: a file already read is not parsed again.
        const fs::path path = _zantic.workDir() / "state.json";
        struct stat file {};
        if (::stat(path.c_str(), &file) != 0) return std::nullopt;
        // A freed inode may come back for the next file, so its change time tells the files apart too.
        const FileStamp stamp{file.st_ino, file.st_ctim.tv_sec, file.st_ctim.tv_nsec, file.st_size};
        if (stamp == _lastFile) return std::nullopt;
        _lastFile = stamp;
        const std::string text = scenario::readFile(path);
        if (text.empty()) return std::nullopt;
        Json state = Json::parse(text, nullptr, false);
        if (state.is_discarded() || (!_last.is_null() && state["tick"] <= _last["tick"])) return std::nullopt;
        _last = state;
        return state;
    }

    /** Inputs so far; new ones are told by their place, which holds while a journey stays within the
        dump's record of the newest 4000. */
    std::size_t inputCount() const { return _last.is_null() ? 0 : _last["input"].size(); }

    /** Waits for the phases, in order, among the inputs after the first `before`, the last at `pixel`. */
    bool awaitInput(const std::string& what, std::size_t before, const std::vector<std::string>& phases,
                    const Pixel& pixel) {
        return awaitState(what,
                          [&](const Json& state) {
                              const Json& input = state["input"];
                              std::size_t matched = 0;
                              for (std::size_t i = before; i < input.size() && matched < phases.size(); ++i) {
                                  if (input[i]["phase"] == phases[matched]) ++matched;
                                  if (matched == phases.size()) {
                                      return std::abs(input[i]["x"].get<float>() - pixel.designX) < 0.01f &&
                                             std::abs(input[i]["y"].get<float>() - pixel.designY) < 0.01f;
                                  }
                              }
                              return false;
                          })
            .has_value();
    }

    /** The window pixel nearest to a design point, and the design point that pixel stands for. */
    Pixel toPixel(const Point& point) const {
        const Json& view = _last["view"];
        const float frameWidth = view["frameSize"][0].get<float>(),
                    frameHeight = view["frameSize"][1].get<float>();
        const float visibleWidth = view["visibleSize"][0].get<float>(),
                    visibleHeight = view["visibleSize"][1].get<float>();
        const float originX = view["visibleOrigin"][0].get<float>(),
                    originY = view["visibleOrigin"][1].get<float>();
        // The visible area fills the frame as far as its shape lets it, centred between bars.
        const float scale = std::min(frameWidth / visibleWidth, frameHeight / visibleHeight);
        const float barX = (frameWidth - visibleWidth * scale) / 2,
                    barY = (frameHeight - visibleHeight * scale) / 2;
        const long x = std::lround(barX + (point.x - originX) * scale);
        const long y = std::lround(frameHeight - barY - (point.y - originY) * scale);
        return {std::to_string(x), std::to_string(y), (x - barX) / scale + originX,
                (frameHeight - barY - y) / scale + originY};
    }

    static std::optional<Point> findNode(const Json& state, const std::string& path, int tag) {
        for (const Json& node : state["nodes"]) {
            if (node["path"] == path && node["tag"] == tag && node["visible"] == true)
                return Point{node["x"].get<float>(), node["y"].get<float>()};
        }
        return std::nullopt;
    }

    static bool isVisible(const Json& state, const Point& point) {
        const Json& view = state["view"];
        const float x0 = view["visibleOrigin"][0].get<float>(), y0 = view["visibleOrigin"][1].get<float>();
        return point.x > x0 && point.y > y0 && point.x < x0 + view["visibleSize"][0].get<float>() &&
               point.y < y0 + view["visibleSize"][1].get<float>();
    }

    static bool isSame(const Point& a, const Point& b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
    }

    static std::string describe(const Point& point) {
        std::ostringstream text;
        text << "(" << point.x << ", " << point.y << ")";
        return text.str();
    }

    static std::string summary(const Json& state) {
        if (state.is_null()) return "none";
        Json brief = state["scene"];
        brief.erase("bricks");
        brief.erase("balls");
        brief.erase("buttons");
        const Json& input = state["input"];
        return "tick " + state["tick"].dump() + ", scene " + brief.dump() + ", last input " +
               (input.empty() ? "none" : input.back().dump());
    }

    struct FileStamp {
        ino_t inode = 0;
        time_t seconds = 0;
        long nanoseconds = 0;
        off_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    scenario::ZanticProcess _zantic;
    std::string _display, _window;
    Json _last;
    FileStamp _lastFile;
};

}  // namespace window_test
