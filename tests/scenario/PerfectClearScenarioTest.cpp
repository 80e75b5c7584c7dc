// A perfect clear reached in the real executable: the sting, the jingle, the bursts and the caption.
#include "tests/scenario/ScenarioSupport.h"

using scenario::Json;

namespace {
// The result points into `dump`, so it lasts only as long as the dump does. Null means that no
// node has the name, which the caller must rule out before reading through the pointer.
const Json* perfectCaption(const Json& dump) {
    for (const Json& node : dump["nodes"]) {
        if (node["name"] == "PERFECT") return &node;
    }
    return nullptr;
}
int flowerCount(const Json& dump) {
    int n = 0;
    // `&&` binds tighter than `?:`, so a node adds 1 only when it is a particle system and also
    // has z 2.
    for (const Json& node : dump["nodes"]) n += node["type"] == "ParticleSystem" && node["z"] == 2 ? 1 : 0;
    return n;
}
}  // namespace

TEST(PerfectClearScenario, LastBrickOfTheFieldStartsTheCelebrationForFourSeconds) {
    // Seed 12 and this script are chosen to empty the field in tick 263 (see the script).
    scenario::ScenarioRun run =
        scenario::runZantic({"--seed", "12"}, scenario::readScript("perfect_clear.txt"));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    const Json& before = run.dump("before.json");
    // An assertion, since without exactly one brick left the later dumps would say nothing about a
    // last hit.
    ASSERT_EQ(before["scene"]["bricks"].size(), 1u) << "the seed no longer leads to a clear here";
    EXPECT_EQ(before["scene"]["perfectVisible"], false);
    EXPECT_EQ(flowerCount(before), 20);

    const Json& clear = run.dump("clear.json");
    EXPECT_TRUE(clear["scene"]["bricks"].empty());
    EXPECT_EQ(clear["scene"]["gameState"], 2);
    EXPECT_GT(clear["scene"]["balls"].size(), 1u) << "other balls still fly";
    EXPECT_EQ(clear["scene"]["perfectVisible"], true);
    const Json* caption = perfectCaption(clear);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ((*caption)["text"], "Perfect");
    EXPECT_EQ((*caption)["z"], 2);
    EXPECT_EQ(clear["audio"]["music"]["file"], "sounds/intrometal.mp3");
    EXPECT_EQ(clear["audio"]["music"]["playing"], true);
    std::vector<int> jingles;
    for (const Json& effect : clear["audio"]["effects"]) {
        if (effect["file"] == "sounds/perfect.mp3") jingles.push_back(effect["tick"]);
    }
    // Comparing the whole list fails on a missing jingle, a second one, or one in another tick.
    EXPECT_EQ(jingles, std::vector<int>{263});
    EXPECT_TRUE(std::filesystem::exists(run.file("perfect.png")));

    EXPECT_EQ(run.dump("lasting.json")["scene"]["perfectVisible"], true);
    EXPECT_EQ(run.dump("over.json")["scene"]["perfectVisible"], false);
    // The same 20 as before the clear: a burst that left its z 2 systems in the scene would raise
    // the count.
    EXPECT_EQ(flowerCount(run.dump("over.json")), 20);
}
