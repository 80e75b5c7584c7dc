// A game played to its end through the real executable: game over, the continue granted by the desktop
// host, the second game over on the result screen, and a new game from it.
#include "tests/scenario/ScenarioSupport.h"

using scenario::Json;

namespace {

const std::vector<std::string> kArgs = {"--frame-size", "480x720"};
// A square brick is 48 high over the ground line at 40: its lower edge reaches the game-over line at
// groundY + h/2 when its centre is at 88.
constexpr double kLowestAlive = 88;

const Json* lastCall(const Json& dump, const std::string& method) {
    const Json* found = nullptr;
    for (const Json& call : dump["host"]) {
        if (call["method"] == method) found = &call;
    }
    return found;
}
int countCalls(const Json& dump, const std::string& method) {
    int n = 0;
    for (const Json& call : dump["host"]) n += call["method"] == method;
    return n;
}
bool hasOverlay(const Json& dump, int tag) {
    for (const Json& overlay : dump["scene"]["overlays"]) {
        if (overlay["tag"] == tag) return true;
    }
    return false;
}
bool logged(const Json& dump, const std::string& text) {
    for (const Json& line : dump["log"]) {
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}
double lowestBrick(const Json& dump) {
    double lowest = 1e9;
    for (const Json& brick : dump["scene"]["bricks"]) lowest = std::min(lowest, brick["y"].get<double>());
    return lowest;
}

}  // namespace

class GameOverScenario : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        run = new scenario::ScenarioRun(scenario::runZantic(kArgs, scenario::readScript("game_over.txt")));
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static scenario::ScenarioRun* run;
};
scenario::ScenarioRun* GameOverScenario::run = nullptr;

TEST_F(GameOverScenario, BricksAtTheGroundLineEndTheGameAndOfferTheContinue) {
    ASSERT_EQ(run->exitStatus, 0) << run->stderrText;
    const Json& over = run->dump("over.json");
    const Json& scene = over["scene"];
    EXPECT_EQ(scene["gameState"], 3);
    EXPECT_TRUE(hasOverlay(over, 102));
    EXPECT_LE(lowestBrick(over), kLowestAlive);
    EXPECT_EQ(scene["isRetryUsed"], false);
    EXPECT_TRUE(scenario::playedEffect(over, "sounds/gameover.mp3"));
    // The new best is stored at once, and the final score goes to the leaderboard.
    const int score = scene["score"];
    EXPECT_GT(score, 1);
    EXPECT_EQ(scene["bestScore"], score);
    EXPECT_EQ(over["store"]["BEST_SCORE"], score);
    ASSERT_NE(lastCall(over, "updateTopScoreLeaderboard"), nullptr);
    EXPECT_EQ((*lastCall(over, "updateTopScoreLeaderboard"))["args"], Json::array({score}));
    EXPECT_EQ(countCalls(over, "showRewardAd"), 0);
    EXPECT_TRUE(std::filesystem::exists(run->file("continue.png")));
}

TEST_F(GameOverScenario, TheDesktopHostGrantsTheContinueASecondAfterTheRequest) {
    const Json& over = run->dump("over.json");
    const Json& asked = run->dump("asked.json");
    const Json& granted = run->dump("granted.json");
    ASSERT_EQ(countCalls(asked, "showRewardAd"), 1);
    const Json& request = *lastCall(asked, "showRewardAd");
    EXPECT_EQ(request["signature"], "(I)V");
    EXPECT_EQ(request["args"], Json::array({0}));
    // Until the answer the dialog stands, live.
    EXPECT_EQ(asked["scene"]["gameState"], 3);
    EXPECT_TRUE(hasOverlay(asked, 102));

    ASSERT_GE(granted["tick"].get<int>(), request["tick"].get<int>() + 60);
    const Json& scene = granted["scene"];
    EXPECT_EQ(scene["gameState"], 1);
    EXPECT_FALSE(hasOverlay(granted, 102));
    EXPECT_EQ(scene["isRetryUsed"], true);
    EXPECT_EQ(granted["player"]["isRetryUsed"], true);
    EXPECT_TRUE(logged(granted, "endGame != NULL"));
    // The set-back: fewer bricks, none at the line; score and balls as they were.
    EXPECT_GT(lowestBrick(granted), kLowestAlive);
    EXPECT_LT(scene["bricks"].size(), over["scene"]["bricks"].size());
    EXPECT_EQ(scene["score"], over["scene"]["score"]);
    EXPECT_EQ(scene["totalBallCount"], over["scene"]["totalBallCount"]);
    const int hp = over["scene"]["brickHP"];
    EXPECT_EQ(scene["brickHP"], hp > 10 ? hp - 3 : hp);
}

TEST_F(GameOverScenario, ALateSecondAnswerIsIgnored) {
    const Json& granted = run->dump("granted.json");
    const Json& late = run->dump("late.json");
    EXPECT_TRUE(logged(late, "no continue is open"));
    EXPECT_EQ(late["scene"]["gameState"], 1);
    EXPECT_EQ(late["scene"]["bricks"], granted["scene"]["bricks"]);
}

TEST_F(GameOverScenario, TheNextGameOverShowsTheResultAndPlayAgainStartsAfresh) {
    const Json& over = run->dump("over.json");
    const Json& result = run->dump("result.json");
    const Json& scene = result["scene"];
    EXPECT_EQ(scene["gameState"], 4);
    EXPECT_TRUE(hasOverlay(result, 103));
    EXPECT_FALSE(hasOverlay(result, 102));
    EXPECT_EQ(scene["isResultShown"], true);
    const int first = over["scene"]["score"], second = scene["score"];
    EXPECT_GT(second, first);
    EXPECT_EQ(result["store"]["BEST_SCORE"], second);
    EXPECT_EQ((*lastCall(result, "updateTopScoreLeaderboard"))["args"], Json::array({second}));
    bool title = false;
    for (const Json& node : result["nodes"])
        title |= node["text"] == "Game Result" && node["visible"] == true;
    EXPECT_TRUE(title);
    EXPECT_TRUE(std::filesystem::exists(run->file("result.png")));

    const Json& again = run->dump("again.json");
    EXPECT_EQ(again["scene"]["gameState"], 0);
    ASSERT_EQ(again["scene"]["overlays"].size(), 1u);
    EXPECT_EQ(again["scene"]["overlays"][0]["tag"], 100);
    EXPECT_EQ(again["scene"]["score"], 1);
    EXPECT_EQ(again["scene"]["bestScore"], second);
    EXPECT_EQ(again["scene"]["isRetryUsed"], false);
    EXPECT_EQ((*lastCall(again, "updateTopScoreLeaderboard"))["args"], Json::array({1}));

    // The continued game has one place on the local leaderboard, its final score; the score before its
    // continue and the scene builds' 1 have none.
    const std::string board = scenario::readFile(run->dataDir / "leaderboard.plist");
    EXPECT_NE(board.find("<integer>" + std::to_string(second) + "</integer>"), std::string::npos) << board;
    EXPECT_EQ(board.find("<integer>" + std::to_string(first) + "</integer>"), std::string::npos) << board;
    EXPECT_EQ(board.find("<integer>1</integer>"), std::string::npos) << board;
}

TEST(GameOverManualScenario, OnlyTheScriptAnswersAndAFailedAdvertisementGrantsAlike) {
    std::vector<std::string> args = kArgs;
    args.insert(args.end(), {"--reward-ads", "manual"});
    const scenario::ScenarioRun run = scenario::runZantic(args, scenario::readScript("game_over_manual.txt"));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& waiting = run.dump("waiting.json");
    EXPECT_EQ(waiting["scene"]["gameState"], 3);
    EXPECT_TRUE(hasOverlay(waiting, 102));
    EXPECT_EQ(countCalls(waiting, "showRewardAd"), 2) << "each request goes to the host";

    const Json& granted = run.dump("granted.json");
    EXPECT_EQ(granted["scene"]["gameState"], 1);
    EXPECT_FALSE(hasOverlay(granted, 102));
    EXPECT_EQ(granted["scene"]["isRetryUsed"], true);
    EXPECT_GT(lowestBrick(granted), kLowestAlive);
}

TEST(GameOverFastTapsScenario, TappingAsFastAsTouchesComeStillEndsTheGameAtTheTurnABrickReachesTheLine) {
    // A tap every 6 ticks: some land in every wait for the game-over test, and each would fire.
    std::string script = "@end dump end.json\n@70 tap 160 100\n";
    for (int tick = 130; tick < 6000; tick += 6) script += "@" + std::to_string(tick) + " tap 160 300\n";
    std::vector<std::string> args = kArgs;
    args.insert(args.end(), {"--seed", "1", "--reward-ads", "manual", "--max-ticks", "6000"});
    const scenario::ScenarioRun run = scenario::runZantic(args, script);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& end = run.dump("end.json");
    const Json& scene = end["scene"];
    ASSERT_TRUE(scenario::playedEffect(end, "sounds/gameover.mp3")) << "still playing at tick 6000";
    EXPECT_EQ(scene["gameState"], 3);
    EXPECT_TRUE(hasOverlay(end, 102));
    EXPECT_EQ(scene["launchedBallCount"], 0) << "a volley left after the game over";
    // The front row reached the line with this very turn: one row step higher it stood clear of it.
    EXPECT_LE(lowestBrick(end), kLowestAlive);
    EXPECT_GT(lowestBrick(end), kLowestAlive - 52);
    ASSERT_EQ(countCalls(end, "updateTopScoreLeaderboard"), 2);
    EXPECT_EQ((*lastCall(end, "updateTopScoreLeaderboard"))["args"], Json::array({scene["score"]}));
}
