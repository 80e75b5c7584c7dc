// The game driven through the real executable: a fresh start, the title menu and a first volley.
#include <cmath>

#include "tests/scenario/ScenarioSupport.h"

using scenario::Json;

namespace {
// Every run here passes these arguments. The fixed seed makes the bricks repeatable, so exact
// scores, angles and counts can be expected; the frame has the 2:3 shape of a 320x480 scene, whose
// centre (160, 240) is where the menu is expected.
const std::vector<std::string> kArgs = {"--seed", "7", "--frame-size", "480x720"};

// Phase and claimant must match in the same input entry. A touch that nobody claimed is no error:
// a Json value that isn't a string simply compares unequal to the name.
bool anyInput(const Json& dump, const std::string& phase, const std::string& claimedBy) {
    for (const Json& input : dump["input"]) {
        if (input["phase"] == phase && input["claimedBy"] == claimedBy) return true;
    }
    return false;
}
}  // namespace

// One run of the game serves all tests of this suite. The script leaves a dump at each stage and
// every test reads its own, so the tests must not change the shared run.
class FirstVolley : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        run = new scenario::ScenarioRun(scenario::runZantic(kArgs, scenario::readScript("first_volley.txt")));
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static scenario::ScenarioRun* run;
};
scenario::ScenarioRun* FirstVolley::run = nullptr;

TEST_F(FirstVolley, FreshStartShowsTheTitleMenuOverTenRestingBalls) {
    ASSERT_EQ(run->exitStatus, 0) << run->stderrText;
    const Json& dump = run->dump("start.json");
    const Json& scene = dump["scene"];
    // A dump at tick N shows the state after the ticks before N, so at 0 this is the scene as
    // built, before any tick has run.
    EXPECT_EQ(dump["tick"], 0);
    EXPECT_EQ(scene["gameState"], 0);
    EXPECT_EQ(scene["ballCountLabel"]["text"], "X10");
    EXPECT_EQ(scene["scoreLabel"]["text"], "1");
    EXPECT_EQ(scene["skipVisible"], false);
    // The whole object is compared, so an extra key would fail as well as a wrong value. The outer
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(scene["restBall"], (Json{{"x", 160}, {"y", 48}, {"visible", true}}));
    ASSERT_EQ(scene["overlays"].size(), 1u);
    EXPECT_EQ(scene["overlays"][0]["tag"], 100);
    EXPECT_EQ(scene["buttons"].size(), 5u);
    // Without this flag the checks in the loop would pass unnoticed if no node had the menu's
    // path.
    bool menuNode = false;
    for (const Json& node : dump["nodes"]) {
        if (node["path"] == "HelloWorld/UIMenu") {
            menuNode = true;
            EXPECT_EQ(node["tag"], 100);
            EXPECT_EQ(node["z"], 1);
            EXPECT_EQ(node["x"], 160);
            EXPECT_EQ(node["y"], 240);
        }
    }
    EXPECT_TRUE(menuNode);
    EXPECT_EQ(scene["bestScore"], 0);
    EXPECT_EQ(dump["store"]["SAVE_TUTORIAL"], true);
    EXPECT_EQ(dump["store"]["PULL_TUTORIAL"], 1);
    EXPECT_EQ(dump["player"]["usedTutorial"], true);
    EXPECT_EQ(dump["host"][0]["method"], "updateTopScoreLeaderboard");
    EXPECT_EQ(dump["host"][0]["signature"], "(I)V");
    EXPECT_EQ(dump["host"][0]["args"], Json::array({1}));
    EXPECT_TRUE(scenario::playedEffect(dump, "sounds/intro.mp3"));
    // The first row: six cells at most, exactly one bonus ball, all at the first-row height.
    int bonus = 0;
    for (const Json& brick : scene["bricks"]) {
        bonus += brick["type"] == 2 ? 1 : 0;
        // 480 - 144 - 4 + 24 = 356; y is the brick's centre, hence the half height of 24 added to
        // the lower edge.
        EXPECT_EQ(brick["y"], 480 - 3 * 48 - 4 + 24);
    }
    EXPECT_EQ(bonus, 1);
}

TEST_F(FirstVolley, PlayLiftsTheMenuAndLeavesTheUprightGuide) {
    const Json& dump = run->dump("ready.json");
    EXPECT_EQ(dump["scene"]["gameState"], 1);
    EXPECT_TRUE(dump["scene"]["overlays"].empty());
    EXPECT_TRUE(anyInput(dump, "began", "UIMenu"));
    EXPECT_TRUE(anyInput(dump, "ended", "UIMenu"));
    EXPECT_TRUE(scenario::playedEffect(dump, "sounds/button.mp3"));
    // Half of pi, straight up. It is read as a float because the expected value is one, and
    // compared within a few units of the last place.
    EXPECT_FLOAT_EQ(dump["scene"]["fireAngle"].get<float>(), 1.5707964f);
}

TEST_F(FirstVolley, DragAimsAndReleaseFiresOneBallEveryFourTicks) {
    const Json& aiming = run->dump("aiming.json");
    // A quarter of pi, 45 degrees: the drag has turned the guide halfway down from upright.
    EXPECT_NEAR(aiming["scene"]["fireAngle"].get<double>(), 0.7853982, 1e-6);
    EXPECT_TRUE(anyInput(aiming, "moved", "HelloWorld"));

    // Fired before tick 152; at the dump of @170 ticks 152 … 169 have run: balls left at 152, 156, …, 168.
    const Json& flying = run->dump("flying.json");
    EXPECT_EQ(flying["scene"]["gameState"], 2);
    // Departures at 152, 156, 160, 164 and 168 make five, the next being due at 172; the label
    // then counts the 10 - 5 = 5 balls still waiting.
    EXPECT_EQ(flying["scene"]["firedBallCount"], 5);
    EXPECT_EQ(flying["scene"]["ballCountLabel"]["text"], "X5");
    EXPECT_EQ(flying["scene"]["balls"].size(), 5u);
    // This soon after firing, each ball still has the angle it was aimed at.
    for (const Json& ball : flying["scene"]["balls"])
        EXPECT_NEAR(ball["angle"].get<double>(), 0.7853982, 1e-6);
}

TEST_F(FirstVolley, WhenEveryBallIsBackTheTurnAdvances) {
    const Json& dump = run->dump("turn.json");
    const Json& scene = dump["scene"];
    // 0.4 s after the turn end no brick is at the ground line: ready for the next volley.
    EXPECT_EQ(scene["gameState"], 1);
    // The score starts at 1 and one turn has ended, which makes 2.
    EXPECT_EQ(scene["score"], 2);
    EXPECT_EQ(scene["scoreLabel"]["text"], "2");
    EXPECT_EQ(scene["brickHP"], 11);
    EXPECT_EQ(scene["firedBallCount"], 0);
    EXPECT_TRUE(scene["balls"].empty());
    EXPECT_EQ(scene["restBall"]["visible"], true);
    EXPECT_EQ(scene["restBall"]["y"], 48);
    EXPECT_EQ(scene["nextBall"]["visible"], false);
    // The resting place depends on the volley, so no fixed x is expected; the player record just
    // has to agree with the scene.
    EXPECT_EQ(dump["player"]["firePosX"], scene["restBall"]["x"]);
    EXPECT_EQ(scene["ballCountLabel"]["text"], "X" + std::to_string(scene["totalBallCount"].get<int>()));
    // A second row joined the first: one bonus ball per row.
    int bonus = 0;
    for (const Json& brick : scene["bricks"]) bonus += brick["type"] == 2 ? 1 : 0;
    // Not exactly two: the volley may already have taken the first row's bonus ball, while the new
    // row's is still there.
    EXPECT_GE(bonus, 1);
    EXPECT_TRUE(scenario::playedEffect(dump, "sounds/tick2.mp3") ||
                scenario::playedEffect(dump, "sounds/tick3.mp3"));
    EXPECT_TRUE(std::filesystem::exists(run->file("turn.png")));
}

TEST(GameScenario, MenuLeaderboardAndShareActAtOnceAndKeepTheMenu) {
    scenario::ScenarioRun run = scenario::runZantic(kArgs, scenario::readScript("menu_buttons.txt"));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& dump = run.dump("menu.json");
    EXPECT_EQ(dump["scene"]["gameState"], 0);
    EXPECT_EQ(dump["scene"]["overlays"].size(), 1u);
    bool leaderboard = false;
    // Method and signature have to match in the same call; the flag keeps a match whatever calls
    // follow it.
    for (const Json& call : dump["host"])
        leaderboard |= call["method"] == "showLeaderboards" && call["signature"] == "()V";
    EXPECT_TRUE(leaderboard);
    // This picture lands in the game's data folder, unlike the shots a script takes, which are
    // found through file().
    EXPECT_TRUE(std::filesystem::exists(run.dataDir / "screenshot1.png"));
}

TEST(GameScenario, SameSeedAndScriptGiveTheSameGame) {
    const std::string script = scenario::readScript("first_volley.txt");
    scenario::ScenarioRun a = scenario::runZantic(kArgs, script);
    scenario::ScenarioRun b = scenario::runZantic(kArgs, script);
    ASSERT_EQ(a.exitStatus, 0);
    ASSERT_EQ(b.exitStatus, 0);
    // Everything but the log, which names each run's own temporary folder.
    Json first = a.dump("turn.json"), second = b.dump("turn.json");
    first.erase("log");
    second.erase("log");
    // Comparing the printed text is stricter than comparing values: 1 and 1.0 are equal as Json
    // numbers but print differently.
    EXPECT_EQ(first.dump(), second.dump());
}

TEST(GameScenario, AFarDragAimsAtTheEndOfTheRangeAndFires) {
    // Twenty billion units up: the guide's dots grow with the pull, and nothing they are sized by may
    // overflow.
    const std::string script =
        "@70  tap 160 100\n"
        "@150 down 100 300\n"
        "@151 move 100 20000000000\n"
        "@152 dump aiming.json\n"
        "@152 up 100 20000000000\n"
        "@153 dump fired.json\n"
        "@154 quit\n";
    const scenario::ScenarioRun run = scenario::runZantic(kArgs, script);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& aiming = run.dump("aiming.json")["scene"];
    EXPECT_EQ(aiming["gameState"], 1);
    // Pi less 0.2617994 is about 2.8798, or 165 degrees: the aim stops 15 degrees short of
    // horizontal, however far the pull goes.
    EXPECT_NEAR(aiming["fireAngle"].get<double>(), 3.141592653589793 - 0.2617994, 1e-6);
    const Json& fired = run.dump("fired.json")["scene"];
    EXPECT_EQ(fired["gameState"], 2);
    // The release must keep the limited angle, not work out a new one from the far touch point.
    EXPECT_NEAR(fired["fireAngle"].get<double>(), 3.141592653589793 - 0.2617994, 1e-6);
}
