// A whole game in a real window, played with the X server's mouse and keyboard alone (xdotool): the title
// menu, a saved game resumed through the resume button, volleys, the pause overlay and its resume button, a
// save, game over, the continue, the result screen, a new game, and Escape's quit question. Each step waits
// on the game's own state, read from the dumps its script writes, never on the clock.
//
// The saved game of tests/scenario/saves/bricks-near-ground has one row of strong bricks two rows above the
// ground line and one ball launched from under a brick, so every volley is short, the second one ends the
// game, and three more after the continue end it again.
#include <algorithm>

#include "dialogs/UIEndGame.h"
#include "dialogs/UIPopUp.h"
#include "scene/HelloWorld.h"
#include "screens/UIBtnDelegate.h"
#include "screens/UIMenu.h"
#include "screens/UIResult.h"
#include "tests/window/WindowTestSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::Json;
using window_test::kContinueButtons;
using window_test::kMenuButtons;
using window_test::kPauseButtons;
using window_test::kQuestionButtons;
using window_test::kResultButtons;
using window_test::Point;
using window_test::WindowGame;

// The bottom bar's buttons by tag.
constexpr int kMenuButton = 0, kSaveButton = 1, kResumeButton = 2;
// Above the launch point of the saved game, which lies under a brick.
constexpr Point kAbove{184, 300};

float lowestBrickY(const Json& state) {
    float lowest = 1e9f;
    for (const Json& brick : state["scene"]["bricks"]) lowest = std::min(lowest, brick["y"].get<float>());
    return lowest;
}

/** The kinds of the rewarded advertisements asked of the host so far. */
std::vector<int> rewardAdsAsked(const Json& state) {
    std::vector<int> kinds;
    for (const Json& call : state["host"]) {
        if (call["method"] == "showRewardAd") kinds.push_back(call["args"][0]);
    }
    return kinds;
}

bool showsQuestion(const Json& state, int tag) {
    for (const Json& popup : state["scene"]["popups"]) {
        if (popup["tag"] == tag) return true;
    }
    return false;
}

TEST(PlayThrough, AWholeGameByMouseAndKeyboardFromTheTitleMenuToANewGame) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ASSERT_TRUE(scenario::isOnPath("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
    window_test::VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";
    scenario::TempFolder data;
    fs::copy(fs::path(ZANTIC_SOURCE_DIR) / "tests/scenario/saves/bricks-near-ground", data.path());
    WindowGame game;
    ASSERT_TRUE(game.start(display, data.path()));
    std::optional<Json> state;

    // The title menu's play button starts a new game.
    ASSERT_TRUE(game.tapNode("the title menu's play button", kMenuButtons, UIMenu::kStartButtonTag));
    ASSERT_TRUE(state = game.awaitState("aiming in a new game", window_test::inState(GAME_READY)));
    EXPECT_EQ((*state)["scene"]["score"], 1);

    // The resume button asks first; YES, the advertisement the host grants, and the saved game is rebuilt,
    // opening on its own title menu.
    ASSERT_TRUE(game.tap(window_test::bottomBarButton(*state, kResumeButton)));
    ASSERT_TRUE(game.tapNode("the resume question's YES", kQuestionButtons, UIPopUp::kYesButtonTag));
    ASSERT_TRUE(state = game.awaitState("the saved game's title menu", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_MENU && s["scene"]["score"] == 20;
    }));
    EXPECT_EQ(rewardAdsAsked(*state), std::vector<int>{1});
    ASSERT_TRUE(game.tapNode("the saved game's play button", kMenuButtons, UIMenu::kStartButtonTag));
    ASSERT_TRUE(state = game.awaitState("aiming in the saved game", window_test::inState(GAME_READY)));
    EXPECT_EQ((*state)["scene"]["bricks"].size(), 6u);
    EXPECT_EQ((*state)["scene"]["totalBallCount"], 1);
    const float savedRow = lowestBrickY(*state);

    // A volley aimed by dragging straight down: the ball flies straight up, and the turn moves the bricks
    // down a row and scores one.
    ASSERT_TRUE(game.drag(kAbove, {kAbove.x, kAbove.y - 50}));
    ASSERT_TRUE(state = game.awaitState("the first volley's turn", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_READY && s["scene"]["score"] == 21;
    }));
    EXPECT_LT(lowestBrickY(*state), savedRow);

    // The menu button pauses; the overlay's resume button lifts it and aiming goes on.
    ASSERT_TRUE(game.tap(window_test::bottomBarButton(*state, kMenuButton)));
    ASSERT_TRUE(state = game.awaitState("the pause overlay", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_PAUSE && window_test::hasOverlay(s, 101);
    }));
    EXPECT_TRUE((*state)["scene"]["isPauseShown"].get<bool>());
    ASSERT_TRUE(game.tapNode("the pause overlay's resume button", kPauseButtons, BTN_TAG_RESUME));
    ASSERT_TRUE(state = game.awaitState("aiming after the pause", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_READY && !window_test::hasOverlay(s, 101);
    }));

    // The save button asks; YES saves this game over the one resumed.
    ASSERT_TRUE(game.tap(window_test::bottomBarButton(*state, kSaveButton)));
    ASSERT_TRUE(game.tapNode("the save question's YES", kQuestionButtons, UIPopUp::kYesButtonTag));
    ASSERT_TRUE(state = game.awaitState("the save's toast", [](const Json& s) {
        return s["scene"]["toast"]["text"] == "Current status has been saved." && !showsQuestion(s, 3);
    }));
    EXPECT_EQ((*state)["store"]["Saved_Score"], 21);
    EXPECT_EQ((*state)["store"]["Index_Count"], (*state)["scene"]["bricks"].size());

    // A tap above the launch point fires straight at it; after this turn the bricks stand on the ground
    // line: game over, and the continue dialog.
    ASSERT_TRUE(game.tap(kAbove));
    ASSERT_TRUE(state = game.awaitState("the continue dialog", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_CONTINUE && window_test::hasOverlay(s, 102);
    }));
    EXPECT_EQ((*state)["scene"]["score"], 22);
    EXPECT_EQ((*state)["scene"]["bestScore"], 22) << "a new best is kept at game over";
    const float groundRow = lowestBrickY(*state);

    // "Retry chance": the host grants the advertisement, the bricks are set back, aiming goes on.
    ASSERT_TRUE(
        game.tapNode("the continue dialog's Retry chance", kContinueButtons, UIEndGame::kContinueButtonTag));
    ASSERT_TRUE(state = game.awaitState("the continued game", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_READY && s["scene"]["isRetryUsed"] == true;
    }));
    EXPECT_FALSE(window_test::hasOverlay(*state, 102));
    EXPECT_EQ(rewardAdsAsked(*state), (std::vector<int>{1, 0}));
    EXPECT_GT(lowestBrickY(*state), groundRow);

    // Volleys until the bricks are down again; with the continue spent, the result screen shows.
    for (int volley = 0; volley < 8 && (*state)["scene"]["gameState"] == GAME_READY; ++volley) {
        const int score = (*state)["scene"]["score"];
        ASSERT_TRUE(game.tap(kAbove));
        ASSERT_TRUE(state = game.awaitState("the turn after a volley", [score](const Json& s) {
            const Json& scene = s["scene"];
            return scene["score"] > score &&
                   (scene["gameState"] == GAME_READY || scene["isResultShown"] == true);
        }));
    }
    ASSERT_TRUE(state = game.awaitState("the result screen", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_PAUSE && window_test::hasOverlay(s, 103);
    }));
    EXPECT_FALSE(window_test::hasOverlay(*state, 102)) << "no second continue";
    EXPECT_EQ((*state)["scene"]["score"], 25);

    // Play again: a new game scene, on its title menu, with a continue to be had again.
    ASSERT_TRUE(game.tapNode("the result screen's play button", kResultButtons, UIResult::kRetryButtonTag));
    ASSERT_TRUE(state = game.awaitState("a new game's title menu", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_MENU && s["scene"]["score"] == 1;
    }));
    EXPECT_FALSE((*state)["scene"]["isRetryUsed"].get<bool>());
    EXPECT_FALSE((*state)["scene"]["isResultShown"].get<bool>());
    EXPECT_TRUE(window_test::hasOverlay(*state, 100));
    EXPECT_EQ((*state)["player"]["bestScore"], 25);

    // Escape at the title menu, once the new scene has come in, asks "Quit?"; YES ends the game, with
    // status 0.
    ASSERT_TRUE(game.awaitSettled("the new title menu's play button", kMenuButtons, UIMenu::kStartButtonTag));
    ASSERT_TRUE(game.pressKey("Escape"));
    ASSERT_TRUE(game.tapNode("the quit question's YES", kQuestionButtons, UIPopUp::kYesButtonTag));
    const scenario::ScenarioRun run = game.finish();
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
}

}  // namespace
