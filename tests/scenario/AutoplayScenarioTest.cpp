// The game playing itself: through every screen of a game by real touches, the same run twice for a seed,
// the player's stored records left as they were, and a run that ends after a number of turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "tests/scenario/ScenarioSupport.h"

using scenario::Json;
namespace fs = std::filesystem;

namespace {

/** Every file of a folder, by name, with its bytes; but the log, which every run rewrites. */
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "zantic.log")
            files[fs::relative(entry.path(), folder).string()] = scenario::readFile(entry);
    }
    return files;
}

TEST(AutoplayScenario, PlaysEveryScreenTheSameWayTwiceAndLeavesTheStoredRecordsAsTheyWere) {
    // A player's records: a best score, hint counters and a leaderboard from a finished game, then a save.
    scenario::TempFolder data("zantic-autoplay-records");
    scenario::ScenarioOptions options;
    options.dataDir = data.path();
    ASSERT_EQ(scenario::runZantic({}, scenario::readScript("game_over.txt"), options).exitStatus, 0);
    ASSERT_EQ(scenario::runZantic({"--seed", "7"}, scenario::readScript("save_game.txt"), options).exitStatus,
              0);
    const std::map<std::string, std::string> records = filesOf(data.path());
    for (const char* file : {"settings.plist", "leaderboard.plist", "FileName.plist"})
        ASSERT_TRUE(records.count(file)) << file;

    const std::string script = "@0 dump start.json\n@end dump end.json\n";
    const std::vector<std::string> arguments = {"--seed", "5", "--autoplay", "--turns", "200"};
    const scenario::ScenarioRun first = scenario::runZantic(arguments, script, options);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    const scenario::ScenarioRun second = scenario::runZantic(arguments, script, options);
    ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
    EXPECT_EQ(first.dumpTexts.at("end.json"), second.dumpTexts.at("end.json"));
    EXPECT_EQ(filesOf(data.path()), records);

    const Json& end = first.dump("end.json");
    // Ended as the 200th turn ended.
    EXPECT_EQ(end["scene"]["gameState"], 5);
    // Every screen of a game answered through its own button: the start, the aim, the continue, play again.
    std::set<std::string> claimers;
    for (const Json& input : end["input"]) {
        if (input["phase"] == "began" && input["claimedBy"].is_string()) claimers.insert(input["claimedBy"]);
    }
    for (const char* screen : {"UIMenu", "HelloWorld", "UIEndGame", "UIResult"})
        EXPECT_TRUE(claimers.count(screen)) << screen;
    int continues = 0, playAgains = 0;
    for (const Json& call : end["host"]) continues += call["method"] == "showRewardAd";
    for (const Json& line : end["log"]) playAgains += line == "RESULT_TAG tag 1";
    EXPECT_GT(continues, 0);
    EXPECT_GT(playAgains, 0);
    // The store read the player's records and kept the run's own new best score in memory only.
    const Json& stored = first.dump("start.json")["store"];
    EXPECT_EQ(stored["Saved_Score"], 2);
    EXPECT_GT(end["store"]["BEST_SCORE"], stored["BEST_SCORE"]);
}

/** FNV-1a over what defines a game in a final dump: the tick, the scene's counters, bricks, balls, bullets,
    dialogs and label texts, the store, the player record, the host calls and the sounds. Left out: label
    geometry (it follows the platform's font metrics), the node tree, the input, the view and the log
    (paths). */
std::uint64_t gameDigest(const Json& dump) {
    Json scene = dump["scene"];
    for (const char* label : {"ballCountLabel", "scoreLabel"}) scene[label] = scene[label]["text"];
    const Json game = {{"tick", dump["tick"]},     {"scene", scene},       {"store", dump["store"]},
                       {"player", dump["player"]}, {"host", dump["host"]}, {"audio", dump["audio"]}};
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : game.dump()) h = (h ^ c) * 1099511628211ull;
    return h;
}

TEST(AutoplayScenario, ASeededRunEndsInItsGoldenState) {
    // Two runs agreeing says nothing of a change that moves every run alike: this pins where one goes.
    constexpr std::uint64_t kGolden = 0xcdb8bde25faf1a60ull;
    const scenario::ScenarioRun run = scenario::runZantic(
        {"--seed", "5", "--lang", "en", "--autoplay", "--turns", "200"}, "@end dump end.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& end = run.dump("end.json");
    const std::uint64_t digest = gameDigest(end);
    EXPECT_EQ(digest, kGolden) << "seed 5 played 200 turns to another game (score " << end["scene"]["score"]
                               << ", tick " << end["tick"] << ", digest 0x" << std::hex << digest
                               << "). If that is meant, set kGolden to the new digest in a commit that says "
                                  "why every seeded game changes.";
}

TEST(AutoplayScenario, TurnsEndTheRunAsThatTurnEnds) {
    const scenario::ScenarioRun run =
        scenario::runZantic({"--autoplay", "--turns", "3"}, "@0 dump start.json\n@end dump end.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& end = run.dump("end.json")["scene"];
    EXPECT_EQ(end["gameState"], 5);
    EXPECT_EQ(end["score"], run.dump("start.json")["scene"]["score"].get<int>() + 3);
}

TEST(AutoplayScenario, EveryGameOverOffersTheContinueWithTheEndlessTestTool) {
    const scenario::ScenarioRun run = scenario::runZantic(
        {"--seed", "3", "--autoplay", "--endless-continue", "--turns", "150"}, "@end dump end.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const Json& end = run.dump("end.json");
    int gameOvers = 0, continues = 0;
    for (const Json& call : end["host"]) {
        gameOvers += call["method"] == "updateTopScoreLeaderboard" && call["args"][0] != 1;
        continues += call["method"] == "showRewardAd";
    }
    EXPECT_GT(gameOvers, 2);
    EXPECT_EQ(continues, gameOvers);
    // One game all along: its score is the turns played.
    EXPECT_EQ(end["scene"]["score"], end["player"]["score"]);
    EXPECT_GE(end["scene"]["score"], 150);
    EXPECT_TRUE(end["scene"]["isRetryUsed"]);
}

}  // namespace
