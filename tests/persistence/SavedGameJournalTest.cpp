// A save is all or nothing: whatever moment a crash interrupts it at, a resume gets the old saved game or
// the new one whole, and halves of two saves are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "persistence/PlayerStatus.h"
#include "persistence/SavedGame.h"
#include "persistence/SavedGameJournal.h"
#include "playfield/Monster.h"
#include "tests/persistence/PersistenceTestSupport.h"
#include "tests/scene/ReadOnlyFolder.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

class SavedGameJournalTest : public PersistenceTest {
  protected:
    /** Saves `count` bricks whose hit points are `hp`, with `count` as the index count. */
    bool save(int count, int hp) {
        engine::RefList<Monster> bricks;
        for (int i = 0; i < count; ++i) {
            Monster* brick = Monster::create(
                engine::Vec2(30.0f + 50.0f * static_cast<float>(i % 6), 400.0f - 52.0f * (i / 6)),
                engine::Size(47, 47), 2.0f, hp, hp, engine::Color3B(255, 0, 0), 10, BRICK_TYPE_SQUARE, 0.0f,
                _layer);
            bricks.pushBack(brick);
        }
        PlayerStatus* status = PlayerStatus::sharedInstance();
        status->setIndexCount(count);
        status->setBrickHP(hp);
        return status->saveCurrentStatePreference(bricks);
    }

    /** Copies the bricks file and the store file of the data folder to `name`.bricks / `name`.store. */
    void keep(const std::string& name) const {
        fs::copy_file(bricksFile(), _dataDir / (name + ".bricks"));
        fs::copy_file(storeFile(), _dataDir / (name + ".store"));
    }
    /** Puts kept files in place, as a crash would have left them; "" leaves the file out. */
    void lay(const std::string& bricks, const std::string& store, const std::string& pending) const {
        auto put = [this](const std::string& name, const char* suffix, const fs::path& target) {
            fs::remove(target);
            if (!name.empty()) fs::copy_file(_dataDir / (name + suffix), target);
        };
        put(bricks, ".bricks", bricksFile());
        put(store, ".store", storeFile());
        put(pending, ".bricks", pendingFile());
        SettingsStore::getInstance().reload();
    }
    /** The hit points of the bricks a resume gets, one entry per brick. */
    std::vector<int> resumed() {
        PlayerStatus::sharedInstance()->loadCurrentStatePreference(_layer);
        std::vector<int> hps;
        for (Monster* brick : PlayerStatus::sharedInstance()->restoredBricks) hps.push_back(brick->getHp());
        return hps;
    }

    fs::path bricksFile() const { return _dataDir / "FileName.plist"; }
    fs::path storeFile() const { return _dataDir / "settings.plist"; }
    fs::path pendingFile() const { return _dataDir / "FileName.plist.pending"; }
};

}  // namespace

TEST_F(SavedGameJournalTest, ACrashAtAnyMomentLeavesTheOldSaveOrTheNewOneWhole) {
    // The old save: 10 bricks of 7 hit points; the new one: 12 of 9.
    ASSERT_TRUE(save(10, 7));
    keep("old");
    ASSERT_TRUE(save(12, 9));
    keep("new");
    EXPECT_FALSE(fs::exists(pendingFile()));

    const std::vector<int> oldGame(10, 7), newGame(12, 9), none;
    const struct {
        const char* name;
        const char *bricks, *store, *pending;
        bool isWhole;
        std::vector<int> bricksBack;
    } cases[] = {
        {"before the counters are stored", "old", "old", "new", true, oldGame},
        {"after the counters, before the move", "old", "new", "new", true, newGame},
        {"first save, after the counters", "", "new", "new", true, newGame},
        {"first save, before the counters", "", "", "new", false, none},
        {"saved whole", "new", "new", "", true, newGame},
        // What a save without the pending file would leave: a 12-brick file with the old count of 10.
        {"new bricks with old counters", "new", "old", "", false, none},
        {"old bricks with new counters", "old", "new", "", false, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lay(c.bricks, c.store, c.pending);
        engine::clearLog();
        EXPECT_EQ(SavedGameJournal::hasWholeSave(), c.isWhole);
        EXPECT_FALSE(fs::exists(pendingFile()));
        if (!c.isWhole && fs::exists(bricksFile())) {
            EXPECT_EQ(
                countLogLines("saved game refused: the bricks file does not belong to the stored counters"),
                1);
        }
        // The scene's load settles and checks the same way, even without the resume button before it.
        lay(c.bricks, c.store, c.pending);
        EXPECT_EQ(resumed(), c.bricksBack);
    }
}

TEST_F(SavedGameJournalTest, AStoreWithoutTheDigestResumesByTheIndexCountAlone) {
    ASSERT_TRUE(save(10, 7));
    keep("old");
    ASSERT_TRUE(save(12, 9));
    keep("new");
    lay("new", "old", "");
    forgetDigest();
    EXPECT_TRUE(SavedGameJournal::hasWholeSave());
    EXPECT_EQ(resumed(), std::vector<int>(10, 9));
}

TEST_F(SavedGameJournalTest, TheDigestFollowsTheBricksNotTheFileLayout) {
    engine::ValueMap bricks;
    SavedGame::writeBrick(bricks, 0, {10.0f, 20.0f, 3, 4, 0});
    const std::int32_t digest = SavedGameJournal::digestOf(bricks);
    EXPECT_GE(digest, 0);
    engine::ValueMap moved = bricks;
    moved["posx0"] = "10.000001";
    EXPECT_NE(SavedGameJournal::digestOf(moved), digest);
    // Texts are kept apart: one entry's end cannot pass for the next one's start.
    EXPECT_NE(SavedGameJournal::digestOf({{"a", "bc"}}), SavedGameJournal::digestOf({{"ab", "c"}}));
    EXPECT_NE(SavedGameJournal::digestOf({}), SavedGameJournal::digestOf({{"", ""}}));

    // The same entries as number entries and indented otherwise still belong to the counters.
    ASSERT_TRUE(save(1, 5));
    std::ofstream(bricksFile()) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>poshp0</key><integer>5</integer>   <key>bricktype0</key><integer>0</integer>
<key>poshpmax0</key><integer>5</integer>
<key>posx0</key><string>30.000000</string><key>posy0</key><string>400.0000000</string>
</dict></plist>
)";
    EXPECT_TRUE(SavedGameJournal::hasWholeSave());
    EXPECT_EQ(resumed(), std::vector<int>{5});
}

TEST_F(SavedGameJournalTest, ASaveThatCannotBeWrittenFailsAndKeepsThePreviousSaveWhole) {
    ASSERT_TRUE(save(10, 7));
    keep("old");
    const std::string oldBricks = fileText(bricksFile());

    // The store cannot be replaced: something stands where its temporary file would go.
    const fs::path blocker = _dataDir / ("settings.plist.tmp-" + std::to_string(::getpid()));
    fs::create_directory(blocker);
    EXPECT_FALSE(save(12, 9));
    fs::remove(blocker);
    EXPECT_FALSE(fs::exists(pendingFile()));
    EXPECT_EQ(fileText(bricksFile()), oldBricks);
    // The counters in memory are the saved ones again, so a later flush cannot tie them to other bricks.
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("Index_Count"), 10);
    ASSERT_TRUE(SettingsStore::getInstance().flush());
    EXPECT_EQ(resumed(), std::vector<int>(10, 7));
    const std::string oldStore = fileText(storeFile());

    // The folder takes no new file at all.
    ReadOnlyFolder readOnly(_dataDir);
    if (!readOnly.isReadOnly()) GTEST_SKIP() << readOnly.getReason();
    EXPECT_FALSE(save(12, 9));
    EXPECT_EQ(fileText(bricksFile()), oldBricks);
    EXPECT_EQ(fileText(storeFile()), oldStore);
    EXPECT_EQ(resumed(), std::vector<int>(10, 7));
}
