// The real window: on a private X server, a mouse click on the zantic window reaches the game as a touch
// at the design point under the pointer, a window run still plays its script, and F11 makes the window
// itself fill the screen and gives it its size back, with no window manager to do it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "engine/backend/sdl/SdlBackend.h"
#include "tests/window/WindowTestSupport.h"

namespace {

namespace fs = std::filesystem;
using window_test::runTool;
using window_test::VirtualDisplay;

TEST(Window, AClickArrivesAsATouchAtTheDesignPointUnderThePointer) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";

    scenario::ZanticProcess zantic;
    scenario::ScenarioOptions options = window_test::windowOptions(display);
    // Eight seconds of real time leave a slow machine room to show the window before the dump.
    ASSERT_TRUE(zantic.start({}, "@480 dump window.json\n@481 quit\n", options));

    const std::string found =
        runTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Zantic"}, display.getName(), 30);
    const std::string window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty()) << "the zantic window never showed";
    // The default 480 × 720 frame shows the 320 × 480 design at 1.5 pixels a unit, y counted from the top.
    // The pointer is moved (and the move awaited) before the click, and the window is given a moment to
    // take the pointer in, so a busy machine cannot deliver the press before the window knows of it.
    runTool({"xdotool", "mousemove", "--sync", "--window", window, "150", "300"}, display.getName(), 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    runTool({"xdotool", "click", "1"}, display.getName(), 10);

    const scenario::ScenarioRun run = zantic.finish();
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto& input = run.dump("window.json")["input"];
    ASSERT_EQ(input.size(), 2u) << input.dump();
    EXPECT_EQ(input[0]["phase"], "began");
    EXPECT_EQ(input[1]["phase"], "ended");
    for (const auto& touch : input) {
        EXPECT_NEAR(touch["x"].get<float>(), 150 / 1.5f, 1e-3);
        EXPECT_NEAR(touch["y"].get<float>(), (720 - 300) / 1.5f, 1e-3);
    }
}

void pressF11() {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F11;
    press.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&press);
}

/** The size the X server gives `window`, as xdotool reads it; none when it cannot say. */
std::optional<engine::Size> serverWindowSize(const std::string& display, const std::string& window) {
    const std::string geometry = runTool({"xdotool", "getwindowgeometry", window}, display, 10);
    const std::size_t at = geometry.find("Geometry: ");
    int width = 0, height = 0;
    if (at == std::string::npos ||
        std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) != 2)
        return std::nullopt;
    return engine::Size(static_cast<float>(width), static_cast<float>(height));
}

/** Polls the backend (so it handles the server's events) until the server gives the window `expected` and
    the backend has reported a resize to it, or five seconds pass; the last size the server gave. `resized`
    gets the last resize the backend reported. */
std::optional<engine::Size> awaitServerSize(engine::SdlBackend& backend, const std::string& display,
                                            const std::string& window, const engine::Size& expected,
                                            std::optional<engine::Size>& resized) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::optional<engine::Size> size;
    engine::InputEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        while (backend.pollEvent(event)) {
            if (event.type == engine::InputEvent::Type::Resized) resized = engine::Size(event.x, event.y);
        }
        size = serverWindowSize(display, window);
        if (size == expected && resized == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return size;
}

TEST(Window, F11FillsTheScreenWithTheWindowItselfAndF11AgainGivesItsSizeBack) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(scenario::isOnPath("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
    // The private server has no window manager, so nothing but the game itself can resize its window.
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";
    ::setenv("DISPLAY", display.getName().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        engine::SdlBackend backend(false);
        ASSERT_TRUE(backend.isVideoReady()) << backend.getVideoProblem();
        ASSERT_TRUE(backend.openWindow("Zantic", 480, 720));
        const std::string found =
            runTool({"xdotool", "search", "--sync", "--name", "Zantic"}, display.getName(), 30);
        const std::string window = found.substr(0, found.find('\n'));
        ASSERT_FALSE(window.empty());
        std::optional<engine::Size> resized;
        EXPECT_EQ(serverWindowSize(display.getName(), window), engine::Size(480, 720));
        EXPECT_FALSE(backend.isFullscreen());

        // The window the server shows, the frame the game draws for and the resize the game hears of all
        // fill the virtual screen.
        pressF11();
        EXPECT_EQ(awaitServerSize(backend, display.getName(), window, {1024, 768}, resized),
                  engine::Size(1024, 768));
        EXPECT_TRUE(backend.isFullscreen());
        EXPECT_EQ(backend.getFramePixelSize(), engine::Size(1024, 768));
        EXPECT_EQ(resized, engine::Size(1024, 768));

        pressF11();
        EXPECT_EQ(awaitServerSize(backend, display.getName(), window, {480, 720}, resized),
                  engine::Size(480, 720));
        EXPECT_FALSE(backend.isFullscreen());
        EXPECT_EQ(backend.getFramePixelSize(), engine::Size(480, 720));
        EXPECT_EQ(resized, engine::Size(480, 720));
    }
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
}

TEST(Window, TheHostsNoticesShowOverTheGameAndATapClosesThem) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";

    scenario::ScenarioOptions options = window_test::windowOptions(display);
    // The title menu's leaderboard button, a tap on the notice, then one on the menu's play button.
    const scenario::ScenarioRun run =
        scenario::runZantic({},
                            "@70 tap 66.5 100\n@90 shot notice.png\n@100 tap 160 100\n@110 tap 160 100\n@190 "
                            "dump window.json\n@191 quit\n",
                            options);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto& dump = run.dump("window.json");
    std::vector<std::string> claimers;
    for (const auto& input : dump["input"]) {
        if (input["phase"] == "began")
            claimers.push_back(input["claimedBy"].is_null() ? "" : input["claimedBy"]);
    }
    EXPECT_EQ(claimers, (std::vector<std::string>{"UIMenu", "NoticeOverlay", "UIMenu"}));
    EXPECT_EQ(dump["scene"]["gameState"], 1) << "the menu heard the tap after the notice had gone";
    EXPECT_TRUE(fs::exists(run.file("notice.png")));
}

TEST(Window, AnUnusableDataFolderIsToldOnceInANoticeOverTheGame) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";
    scenario::TempFolder folder;
    std::ofstream(folder.path() / "plain-file") << "not a folder";
    scenario::ScenarioOptions options = window_test::windowOptions(display);
    options.dataDir = folder.path() / "plain-file" / "zantic";
    // A tap closes the notice; the title menu's play button then starts the game.
    const scenario::ScenarioRun run =
        scenario::runZantic({},
                            "@30 dump told.json\n@70 tap 160 100\n@80 dump closed.json\n@90 tap 160 "
                            "100\n@170 dump playing.json\n@171 quit\n",
                            options);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const std::vector<std::string> told = scenario::noticeTexts(run.dump("told.json"));
    ASSERT_FALSE(told.empty()) << "no notice over the title menu";
    EXPECT_EQ(told.front(), "Nothing will be saved");
    EXPECT_NE(std::find(told.begin(), told.end(), options.dataDir.string() + "/"), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), "cannot be created: Not a directory."), told.end());
    EXPECT_TRUE(scenario::noticeTexts(run.dump("closed.json")).empty());
    EXPECT_EQ(run.dump("playing.json")["scene"]["gameState"], 1);
    EXPECT_TRUE(scenario::noticeTexts(run.dump("playing.json")).empty()) << "told once only";
}

}  // namespace
