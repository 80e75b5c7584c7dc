// A phone's portrait frame in a real window: the whole field shows between bars above and below, and the
// mouse breaks a brick in every column.
//
// The saved game of tests/scenario/saves/row-of-six has one row of six one-point bricks, one per column,
// and one ball: each tap at a brick fires straight at it and breaks it.
#include <algorithm>
#include <cmath>

#include "dialogs/UIPopUp.h"
#include "scene/HelloWorld.h"
#include "screens/UIMenu.h"
#include "tests/window/WindowTestSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::Json;
using window_test::kMenuButtons;
using window_test::kQuestionButtons;
using window_test::Point;
using window_test::WindowGame;

constexpr int kResumeButton = 2;

/** The saved row's bricks still standing: the only square ones of one hit point (a bonus-ball brick has one
    too). */
std::vector<Point> savedRow(const Json& state) {
    std::vector<Point> row;
    for (const Json& brick : state["scene"]["bricks"]) {
        if (brick["hpMax"] == 1 && brick["type"] == 0)
            row.push_back({brick["x"].get<float>(), brick["y"].get<float>()});
    }
    return row;
}

TEST(TallFrameWindow, EveryColumnOfBricksCanBeHitOnAPhonesPortraitFrame) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ASSERT_TRUE(scenario::isOnPath("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
    for (const char* frame : {"390x844", "360x800"}) {
        SCOPED_TRACE(frame);
        window_test::VirtualDisplay display;
        ASSERT_TRUE(display.start("1024x1024x24")) << "no X server could be started";
        scenario::TempFolder data;
        fs::copy(fs::path(ZANTIC_SOURCE_DIR) / "tests/scenario/saves/row-of-six", data.path());
        WindowGame game;
        ASSERT_TRUE(game.start(display, data.path(), {"--frame-size", frame}));
        std::optional<Json> state;

        ASSERT_TRUE(game.tapNode("the title menu's play button", kMenuButtons, UIMenu::kStartButtonTag));
        ASSERT_TRUE(state = game.awaitState("aiming in a new game", window_test::inState(GAME_READY)));
        EXPECT_EQ((*state)["view"]["visibleSize"], Json::array({320, 480}));
        EXPECT_EQ((*state)["view"]["visibleOrigin"], Json::array({0, 0}));
        ASSERT_TRUE(game.tap(window_test::bottomBarButton(*state, kResumeButton)));
        ASSERT_TRUE(game.tapNode("the resume question's YES", kQuestionButtons, UIPopUp::kYesButtonTag));
        ASSERT_TRUE(state = game.awaitState("the saved game's title menu", [](const Json& s) {
            return s["scene"]["gameState"] == GAME_MENU && s["scene"]["score"] == 20;
        }));
        ASSERT_TRUE(game.tapNode("the saved game's play button", kMenuButtons, UIMenu::kStartButtonTag));
        ASSERT_TRUE(state = game.awaitState("aiming in the saved game", window_test::inState(GAME_READY)));
        ASSERT_EQ(savedRow(*state).size(), 6u);

        // Each volley at the brick of the row that stands steepest above the launch point.
        for (int volley = 0; volley < 6; ++volley) {
            const std::vector<Point> row = savedRow(*state);
            ASSERT_EQ(row.size(), 6u - volley);
            const Json& rest = (*state)["scene"]["restBall"];
            const Point launch{rest["x"].get<float>(), rest["y"].get<float>()};
            const auto steepness = [&](const Point& p) {
                return (p.y - launch.y) / std::abs(p.x - launch.x);
            };
            const Point target = *std::max_element(
                row.begin(), row.end(),
                [&](const Point& a, const Point& b) { return steepness(a) < steepness(b); });
            const int score = (*state)["scene"]["score"];
            ASSERT_TRUE(game.tap(target));
            ASSERT_TRUE(state = game.awaitState("the turn after a volley", [score](const Json& s) {
                return s["scene"]["gameState"] == GAME_READY && s["scene"]["score"] > score;
            }));
            for (const Point& left : savedRow(*state))
                EXPECT_NE(left.x, target.x) << "the brick aimed at stands";
        }
        EXPECT_TRUE(savedRow(*state).empty());
    }
}

}  // namespace
