// The real window: on a private X server, a mouse click on the zantic window reaches the game as a touch
// at the design point under the pointer, a window run still plays its script, and F11 switches the window
// to the whole screen and back.
#include <algorithm>
#include <chrono>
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

/** Polls the backend until it reports a resize to `expected` or `seconds` pass; the last size reported
    (none when nothing was). */
std::optional<engine::Size> awaitResizeTo(engine::SdlBackend& backend, const engine::Size& expected,
                                          double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::optional<engine::Size> last;
    engine::InputEvent event;
    while (std::chrono::steady_clock::now() < deadline && last != expected) {
        while (backend.pollEvent(event)) {
            if (event.type == engine::InputEvent::Type::Resized) last = engine::Size(event.x, event.y);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return last;
}

void pressF11() {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F11;
    press.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&press);
}

TEST(Window, F11FillsTheScreenAsAResizeAndF11AgainLeavesFullScreen) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";
    ::setenv("DISPLAY", display.getName().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        engine::SdlBackend backend(false);
        ASSERT_TRUE(backend.isVideoReady()) << backend.getVideoProblem();
        ASSERT_TRUE(backend.openWindow("Zantic", 480, 720));
        EXPECT_FALSE(backend.isFullscreen());

        pressF11();
        EXPECT_EQ(awaitResizeTo(backend, {1024, 768}), engine::Size(1024, 768));  // the virtual screen
        EXPECT_TRUE(backend.isFullscreen());

        // The way back is the window manager's to size, and this bare server has none: only the mode is
        // checked.
        pressF11();
        awaitResizeTo(backend, {480, 720}, 0.5);
        EXPECT_FALSE(backend.isFullscreen());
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
