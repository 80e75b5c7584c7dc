// The demo in a real window: the game plays itself, a player's click reaches nothing, Escape ends it.
#include "scene/HelloWorld.h"
#include "tests/window/WindowTestSupport.h"

namespace {

using scenario::Json;
using window_test::Point;
using window_test::WindowGame;

TEST(AutoplayWindow, TheDemoPlaysAloneTheMouseReachesNothingAndEscapeEndsIt) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ASSERT_TRUE(scenario::isOnPath("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
    window_test::VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";
    scenario::TempFolder data("zantic-demo-window");
    WindowGame game;
    ASSERT_TRUE(game.start(display, data.path(), {"--autoplay"}));

    // Past the title menu and into a volley, by itself.
    const std::optional<Json> firing =
        game.awaitState("the demo's first volley", window_test::inState(GAME_SHOOTING));
    ASSERT_TRUE(firing);
    // A click where the demo never touches, and a second of the game after it.
    const WindowGame::Pixel clicked = game.click(Point{40, 400});
    const int tick = (*firing)["tick"];
    ASSERT_TRUE(
        game.awaitState("a second after the click", [&](const Json& s) { return s["tick"] > tick + 60; }));
    game.sendKey("Escape");

    const scenario::ScenarioRun run = game.finish();
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    std::set<std::string> claimers;
    for (const Json& input : run.dump("state.json")["input"]) {
        EXPECT_NE(input["phase"], "keyReleased");
        EXPECT_FALSE(std::abs(input["x"].get<float>() - clicked.designX) < 0.01f &&
                     std::abs(input["y"].get<float>() - clicked.designY) < 0.01f)
            << input.dump();
        if (input["claimedBy"].is_string()) claimers.insert(input["claimedBy"]);
    }
    EXPECT_TRUE(claimers.count("UIMenu"));
    EXPECT_TRUE(claimers.count("HelloWorld"));
}

}  // namespace
