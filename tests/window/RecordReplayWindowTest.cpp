// A session played in the real window with xdotool and recorded (--record) replays headless, on a copy of
// the data folder it started from, to the same state: the same touches, keys, scenes and saved records.
#include <fstream>
#include <regex>
#include <sstream>

#include "dialogs/UIEndGame.h"
#include "dialogs/UIPopUp.h"
#include "scene/HelloWorld.h"
#include "screens/UIBtnDelegate.h"
#include "screens/UIMenu.h"
#include "tests/window/WindowTestSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::Json;
using window_test::kContinueButtons;
using window_test::kMenuButtons;
using window_test::kPauseButtons;
using window_test::kQuestionButtons;
using window_test::Point;
using window_test::WindowGame;

constexpr int kMenuButton = 0, kResumeButton = 2;
// Above the launch point of the saved game, which lies under a brick.
constexpr Point kAbove{184, 300};

TEST(RecordAndReplay, ASessionRecordedInTheWindowReplaysHeadlessToTheSameState) {
    if (!scenario::isOnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ASSERT_TRUE(scenario::isOnPath("xdotool")) << "xdotool is not installed (scripts/setup installs it)";
    window_test::VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "no X server could be started";
    const fs::path save = fs::path(ZANTIC_SOURCE_DIR) / "tests/scenario/saves/bricks-near-ground";
    scenario::TempFolder data, replayData, recording;
    fs::copy(save, data.path());
    fs::copy(save, replayData.path());
    const fs::path session = recording.path() / "session.txt";

    WindowGame game;
    ASSERT_TRUE(game.start(display, data.path(), {"--record", session.string()}));
    std::optional<Json> state;
    // A resumed game, two volleys (a drag and a tap), the continue, the pause and its resume, then
    // Escape's way out: a new game and the quit question.
    ASSERT_TRUE(game.tapNode("the play button", kMenuButtons, UIMenu::kStartButtonTag));
    ASSERT_TRUE(state = game.awaitState("aiming", window_test::inState(GAME_READY)));
    ASSERT_TRUE(game.tap(window_test::bottomBarButton(*state, kResumeButton)));
    ASSERT_TRUE(game.tapNode("the resume question's YES", kQuestionButtons, UIPopUp::kYesButtonTag));
    ASSERT_TRUE(game.awaitState("the saved game's title menu", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_MENU && s["scene"]["score"] == 20;
    }));
    ASSERT_TRUE(game.tapNode("the saved game's play button", kMenuButtons, UIMenu::kStartButtonTag));
    ASSERT_TRUE(game.awaitState("aiming in the saved game", window_test::inState(GAME_READY)));
    ASSERT_TRUE(game.drag(kAbove, {kAbove.x - 20, kAbove.y - 50}));
    ASSERT_TRUE(state = game.awaitState("the first volley's turn", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_READY && s["scene"]["score"] == 21;
    }));
    ASSERT_TRUE(game.tap(kAbove));
    ASSERT_TRUE(game.awaitState("the continue dialog", window_test::inState(GAME_CONTINUE)));
    ASSERT_TRUE(game.tapNode("Retry chance", kContinueButtons, UIEndGame::kContinueButtonTag));
    ASSERT_TRUE(state = game.awaitState("the continued game", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_READY && s["scene"]["isRetryUsed"] == true;
    }));
    ASSERT_TRUE(game.tap(window_test::bottomBarButton(*state, kMenuButton)));
    ASSERT_TRUE(game.tapNode("the pause overlay's resume button", kPauseButtons, BTN_TAG_RESUME));
    ASSERT_TRUE(game.awaitState("aiming after the pause", window_test::inState(GAME_READY)));
    ASSERT_TRUE(game.pressKey("Escape"));
    ASSERT_TRUE(game.awaitState("the pause by the back key", window_test::inState(GAME_PAUSE)));
    ASSERT_TRUE(game.pressKey("Escape"));
    ASSERT_TRUE(game.awaitState("a new game's title menu", [](const Json& s) {
        return s["scene"]["gameState"] == GAME_MENU && s["scene"]["score"] == 1;
    }));
    ASSERT_TRUE(game.awaitSettled("the new title menu's play button", kMenuButtons, UIMenu::kStartButtonTag));
    ASSERT_TRUE(game.pressKey("Escape"));
    ASSERT_TRUE(game.tapNode("the quit question's YES", kQuestionButtons, UIPopUp::kYesButtonTag));
    const scenario::ScenarioRun played = game.finish();
    ASSERT_EQ(played.exitStatus, 0) << played.stderrText;
    const Json last = game.getLastState();

    const std::string recorded = scenario::readFile(session);
    EXPECT_NE(recorded.find("option seed 1\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("option frame-size 480x720\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("option show-notices\n"), std::string::npos) << recorded;
    std::smatch quit;
    ASSERT_TRUE(std::regex_search(recorded, quit, std::regex("\n@([0-9]+) quit\n$"))) << recorded;
    const std::uint64_t quitTick = std::stoull(quit[1]);

    // The replay writes its state at the tick of the window's last one, and again at its end.
    std::ostringstream script;
    script << recorded << "@" << last["tick"].get<std::uint64_t>() + 1 << " dump replay.json\n"
           << "@end dump end.json\n";
    const scenario::ScenarioRun replayed =
        scenario::runZantic({}, script.str(), scenario::ScenarioOptions::onData(replayData.path()));
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.stderrText;
    EXPECT_EQ(replayed.dump("end.json")["tick"], quitTick - 1) << "the replay ends where the session did";
    Json replay = replayed.dump("replay.json");
    Json window = last;
    // The log says where each run was and what it was run with; everything the game did is compared.
    replay.erase("log");
    window.erase("log");
    for (const char* section :
         {"tick", "view", "input", "scene", "nodes", "store", "player", "host", "audio"})
        EXPECT_EQ(replay[section], window[section]) << section;
    EXPECT_EQ(replay, window);
    EXPECT_EQ(scenario::readFile(replayData.path() / "FileName.plist"),
              scenario::readFile(data.path() / "FileName.plist"));
}

}  // namespace
