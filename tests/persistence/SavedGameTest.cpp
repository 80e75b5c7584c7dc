// Saved game: the bricks file and the six counters, written and read back, and what a damaged file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefList.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "persistence/PlayerStatus.h"
#include "persistence/SavedGame.h"
#include "persistence/SavedGameJournal.h"
#include "playfield/Monster.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/persistence/PersistenceTestSupport.h"

using engine::Color3B;
using engine::SettingsWrite;
using engine::Size;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Takes bricks and counters through a save and a load and compares what comes back. Each BrickCase
// becomes a Monster, the save turns the list into a property list at savedGamePath and puts the
// counters in the SettingsStore, and the load fills PlayerStatus::restoredBricks, which
// expectBrick checks against the same cases. Damage tests change the file between the two steps.
// PlayerStatus and the store are shared singletons, so tests scramble or reset what they rely on.
// A count set by hand must be flushed before load, which begins by rereading the store from its
// file.
struct BrickCase {
    Vec2 position;
    int hp;
    int hpMax;
    Brick_Type type;
    Color3B restoredColor;
};

// Six bricks of one row; the second row repeats them one row lower, so order mistakes show.
const std::vector<BrickCase> kRow = {
    {Vec2(360.0f, 812.5f), 3, 12, BRICK_TYPE_SQUARE, Color3B(255, 191, 0)},
    {Vec2(26.666666f, 400.123456f), 12, 12, BRICK_TYPE_CIRCLE, Color3B(255, 0, 0)},
    {Vec2(80.0f, 350.25f), 1, 1, BRICK_TYPE_BONUS_BALL, Color3B::WHITE},
    {Vec2(133.33333f, 296.66666f), 9, 10, BRICK_TYPE_SQUARE, Color3B(255, 25, 0)},
    {Vec2(186.7f, 243.1f), 1, 10, BRICK_TYPE_CIRCLE, Color3B(255, 229, 0)},
    {Vec2(293.33334f, 17.000001f), 40, 41, BRICK_TYPE_SQUARE, Color3B(255, 6, 0)},
};

// The first row keeps list positions 0 to 5 and its copy takes 6 to 11. A brick's position in the
// list becomes the number in its file keys, so brick 6 is brick 0 with y 812.5 - 53 = 759.5.
std::vector<BrickCase> twelveBricks() {
    std::vector<BrickCase> cases = kRow;
    // Copied by value: lowering y must not touch kRow, which other tests use as it stands.
    for (BrickCase c : kRow) {
        c.position.y -= 53.0f;
        cases.push_back(c);
    }
    return cases;
}

class SavedGameTest : public PersistenceTest {
  protected:
    // Each brick is made red, whatever its hp, and the file has no colour entry. The restoredColor
    // a test expects can therefore come only from the load, which works it out from hp, hpMax and
    // type: 3 of 12 gives green 255 x (1 - 0.25) = 191.25, cut to 191.
    Monster* makeBrick(const BrickCase& c) {
        Monster* brick = Monster::create(c.position, Size(47, 47), 2.0f, c.hp, c.hpMax, Color3B(255, 0, 0),
                                         100, c.type, 0.0f, _layer);
        _layer->addChild(brick);
        return brick;
    }
    // Keeps the order of the cases, since the save numbers its keys by list position.
    engine::RefList<Monster> makeBricks(const std::vector<BrickCase>& cases) {
        engine::RefList<Monster> bricks;
        for (const BrickCase& c : cases) bricks.pushBack(makeBrick(c));
        return bricks;
    }

    /** Sets the counters a save takes from the scene, with fire x 187.6. */
    static void setCounters(int indexCount) {
        PlayerStatus* status = PlayerStatus::sharedInstance();
        status->setBrickHP(23);
        status->setTotalBallCount(17);
        status->setSavedScore(22);
        // The fraction is there to be lost: the store keeps an integer, so 187 comes back.
        status->setFirePosX(187.6f);
        status->setIsRetryUsed(true);
        // The load looks for this many bricks, so it has to match the saved list for a whole
        // restore.
        status->setIndexCount(indexCount);
    }
    /** Sets the counters to values no save in these tests writes. */
    static void scrambleCounters() {
        PlayerStatus* status = PlayerStatus::sharedInstance();
        // A counter the load failed to set would still show its -5 afterwards.
        status->setBrickHP(-5);
        status->setTotalBallCount(-5);
        status->setSavedScore(-5);
        status->setFirePosX(-5.5f);
        // The opposite of what setCounters saves, so a true after the load must have come from the
        // store.
        status->setIsRetryUsed(false);
        status->setIndexCount(-5);
    }

    /** Saves `cases` with the counters of setCounters and its own count. */
    void save(const std::vector<BrickCase>& cases) {
        // The counters go in first because the save writes them out together with the bricks.
        setCounters(static_cast<int>(cases.size()));
        PlayerStatus::sharedInstance()->saveCurrentStatePreference(makeBricks(cases));
    }
    ValueMap readFile() const {
        // Serves both for checking a save and as the sound starting point that the damage cases
        // alter.
        return engine::FileUtils::getInstance().getValueMapFromFile(savedGamePath());
    }
    void writeFile(const ValueMap& map) const {
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeValueMapToFile(map, savedGamePath()));
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a load reads it. Opening it this way also drops any earlier content.
    void writeRawFile(const std::string& bytes) const { std::ofstream(savedGamePath()) << bytes; }

    /** Loads as a new process would: the store read back from its file first. */
    const engine::RefList<Monster>& load() {
        // Values that were set but not flushed are not in the file this reads, hence the flush in
        // each test that sets Index_Count itself.
        engine::SettingsStore::getInstance().reload();
        PlayerStatus::sharedInstance()->loadCurrentStatePreference(_layer);
        // This is the live list, not a copy: a further load changes what the caller's reference
        // shows.
        return PlayerStatus::sharedInstance()->restoredBricks;
    }

    /** Puts one stray brick in the restored list, as an earlier load would have left. */
    void leaveAStrayRestoredBrick() {
        // If the load only appended, this brick would still be in the list when the test expects
        // it empty.
        PlayerStatus::sharedInstance()->restoredBricks.pushBack(makeBrick(kRow[0]));
    }

    static void expectBrick(Monster* brick, const BrickCase& c) {
        ASSERT_NE(brick, nullptr);
        // Position and colour are read from the sprite, not from the brick node. The comparison is
        // exact, so the text in the file must carry enough digits to give back the same float.
        EXPECT_EQ(brick->getSprite()->getPosition(), c.position);
        EXPECT_EQ(brick->getHp(), c.hp);
        EXPECT_EQ(brick->getHpMax(), c.hpMax);
        EXPECT_EQ(brick->getBrickType(), c.type);
        EXPECT_EQ(brick->getSprite()->getColor(), c.restoredColor);
    }
};

TEST_F(SavedGameTest, SaveWritesFiveTextEntriesPerBrickThenTheSixCountersInOrderAndFlushes) {
    // Empties the record first, so that the comparison below sees the writes of this one save.
    engine::SettingsStore::getInstance().clearWriteRecord();
    save(twelveBricks());

    const ValueMap map = readFile();
    // Twelve bricks with five entries each.
    EXPECT_EQ(map.size(), 60u);
    const std::vector<BrickCase> cases = twelveBricks();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        for (const char* field : {"posx", "posy", "poshp", "poshpmax", "bricktype"})
            EXPECT_EQ(map.count(field + n), 1u) << field;
        EXPECT_EQ(map.at("poshp" + n), std::to_string(cases[i].hp));
        EXPECT_EQ(map.at("bricktype" + n), std::to_string(cases[i].type));
    }
    // x is written with six decimals and y with seven.
    EXPECT_EQ(map.at("posx0"), "360.000000");
    EXPECT_EQ(map.at("posy0"), "812.5000000");
    EXPECT_EQ(map.at("poshpmax0"), "12");
    EXPECT_EQ(map.at("posx1"), "26.666666");

    // Every value is a string entry, not a number.
    std::string xml;
    // Looks at the raw text because the entry tags, string against integer or real, are what
    // matters here.
    ASSERT_TRUE(engine::FileUtils::getInstance().readFile(savedGamePath(), xml));
    // A search backwards from position 0 can match only at the very start of the file.
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    EXPECT_NE(xml.find("<string>360.000000</string>"), std::string::npos);
    EXPECT_EQ(xml.find("<integer>"), std::string::npos);
    EXPECT_EQ(xml.find("<real>"), std::string::npos);

    // The digest that ties the counters to these bricks comes last, in the same flush.
    const std::vector<SettingsWrite> expected = {
        {"Brick_HP", 23},
        {"Total_Ball_Count", 17},
        {"Saved_Score", 22},
        {"Fire_Pos_X", 187},
        {"Retry_Used", true},
        {"Index_Count", 12},
        {"Bricks_Digest", SavedGameJournal::digestOf(map)},
    };
    // Compares order as well as values. The expected digest is computed from the map read back
    // from the file, so it must describe what was really written.
    EXPECT_EQ(engine::SettingsStore::getInstance().getWriteRecord(), expected);
    // After a reload the values come from the settings file, which shows that the save itself
    // flushed them.
    engine::SettingsStore::getInstance().reload();
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Fire_Pos_X", -1), 187);
    EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Index_Count", -1), 12);
    EXPECT_TRUE(engine::SettingsStore::getInstance().getBoolForKey("Retry_Used", false));

    // A new save replaces the whole file.
    save({kRow[1]});
    // One brick leaves five entries; any more would be left over from the sixty before.
    EXPECT_EQ(readFile().size(), 5u);
}

// Truncation differs from the other ways to round: 0.99 gives 0 where rounding to nearest gives 1,
// and -3.7 gives -3 where rounding down gives -4.
TEST_F(SavedGameTest, FireXIsStoredTruncatedTowardZero) {
    const struct {
        float x;
        int stored;
    } cases[] = {{187.6f, 187}, {0.99f, 0}, {-3.7f, -3}, {320.0f, 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        PlayerStatus::sharedInstance()->setFirePosX(c.x);
        // An empty list is enough, as only a counter is looked at.
        PlayerStatus::sharedInstance()->saveCurrentStatePreference({});
        // No case stores -99, so a key that was never written cannot pass.
        EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Fire_Pos_X", -99), c.stored);
    }
}

TEST_F(SavedGameTest, LoadRebuildsTheSavedBricksInListOrderWithTheCountersEveryTimeItRuns) {
    const std::vector<BrickCase> cases = twelveBricks();
    save(cases);
    // The side the load should arrive at is 284 / 6, about 47.33. makeBrick uses 47, so a label of
    // about 18.93 rather than 18.8 shows that the size was worked out anew.
    const float side = (320.0f - 36.0f) / 6.0f;

    // The second round runs on the list the first one filled: a load that added to it would give
    // 24 bricks.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Needed in each round, or the second would find the right counters already in place.
        scrambleCounters();
        const engine::RefList<Monster>& bricks = load();

        PlayerStatus* status = PlayerStatus::sharedInstance();
        EXPECT_EQ(status->getBrickHP(), 23);
        EXPECT_EQ(status->getTotalBallCount(), 17);
        EXPECT_EQ(status->getSavedScore(), 22);
        EXPECT_EQ(status->getIndexCount(), 12);
        // The 187.6 that was set lost its fraction in the save.
        EXPECT_EQ(status->getFirePosX(), 187.0f);
        EXPECT_TRUE(status->getIsRetryUsed());

        // Must stop the test on a mismatch, because the loop indexes the list by the positions of
        // the cases.
        ASSERT_EQ(bricks.size(), 12u);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(i);
            Monster* brick = bricks[i];
            expectBrick(brick, cases[i]);
            // Bursts go on the given layer, 40 dots each.
            ASSERT_NE(brick->getParticle(), nullptr);
            EXPECT_EQ(brick->getParticle()->getParent(), _layer);
            EXPECT_EQ(brick->getParticle()->getTotalParticles(), 40);
            // The brick is sized for the visible width: its label is 0.4 of the side.
            for (engine::Node* child : brick->getSprite()->getChildren()) {
                // Children of other types are passed over; font size and text are checked on
                // labels.
                if (auto* label = dynamic_cast<engine::Label*>(child)) {
                    EXPECT_FLOAT_EQ(label->getFontSize(), side * 0.4f);
                    EXPECT_EQ(label->getString(), std::to_string(cases[i].hp));
                }
            }
            // Not yet adopted by a scene.
            EXPECT_EQ(brick->getParent(), nullptr);
        }
    }
}

TEST_F(SavedGameTest, WithoutAFileTheCountersAreStillLoadedAndNoBrickIsRestored) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    // The keys are written straight to the store, without a save, so that no bricks file comes
    // into being.
    store.setIntegerForKey("Brick_HP", 31);
    store.setIntegerForKey("Fire_Pos_X", 88);
    // The count asks for four bricks that no file holds. It is still loaded as 4, and the list
    // stays empty.
    store.setIntegerForKey("Index_Count", 4);
    store.flush();
    scrambleCounters();
    leaveAStrayRestoredBrick();

    EXPECT_TRUE(load().empty());
    PlayerStatus* status = PlayerStatus::sharedInstance();
    EXPECT_EQ(status->getBrickHP(), 31);
    EXPECT_EQ(status->getFirePosX(), 88.0f);
    EXPECT_EQ(status->getIndexCount(), 4);
    // Absent keys read as 0 and false.
    EXPECT_EQ(status->getTotalBallCount(), 0);
    EXPECT_EQ(status->getSavedScore(), 0);
    EXPECT_FALSE(status->getIsRetryUsed());
    // A missing file is an ordinary state and logs nothing, unlike one that exists but cannot be
    // read.
    EXPECT_EQ(countLogLines("Error reading plist:"), 0);
}

TEST_F(SavedGameTest, AnEmptyOrUnreadableFileIsReportedAndRestoresNothing) {
    const struct {
        const char* name;
        // Run inside the loop, after the log is cleared, so each case puts its own file in place
        // just before its load.
        std::function<void()> prepare;
    } cases[] = {
        {"save of an empty field",
         [this] {
             // Saving no bricks still creates a file, and the load reports that file just as it
             // reports a damaged one.
             save({});
             EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(savedGamePath()));
             EXPECT_EQ(engine::SettingsStore::getInstance().getIntegerForKey("Index_Count", -1), 0);
         }},
        {"zero-byte file", [this] { writeRawFile(""); }},
        {"not a property list", [this] { writeRawFile("posx0=10\nposy0=20\n"); }},
        {"root is no dictionary",
         [this] {
             writeRawFile(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
                 "<string>1</string></array></plist>\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::clearLog();
        c.prepare();
        // Set after prepare, so all cases load with the same count. The error is still logged at a
        // count of 0, so the file is read even when no brick is asked for.
        engine::SettingsStore::getInstance().setIntegerForKey("Index_Count", 0);
        engine::SettingsStore::getInstance().flush();
        PlayerStatus::sharedInstance()->setIsResumeStart(true);
        // Put back for each case, since the load before has emptied the list.
        leaveAStrayRestoredBrick();

        EXPECT_TRUE(load().empty());
        EXPECT_EQ(countLogLines("Error reading plist:"), 1);
        // The flag is the scene's to clear; an empty load leaves it for the next build to try again.
        EXPECT_TRUE(PlayerStatus::sharedInstance()->getIsResumeStart());
    }
}

TEST_F(SavedGameTest, AFileNotReadAsWrittenIsMovedAsideAndRestoresNothing) {
    // One brick written by hand, with one more entry after its five.
    const auto oneBrickAnd = [](const std::string& more) {
        // The five entries make a complete brick 0, and the extra entry goes in before the
        // dictionary closes. What keeps the brick from being restored is thus the extra entry
        // alone.
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>posx0</key><string>29</string>"
               "<key>posy0</key><string>404</string><key>poshp0</key><string>3</string><key>poshpmax0</key>"
               "<string>9</string><key>bricktype0</key><string>0</string>" +
               more + "</dict></plist>";
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"unreadable", "posx0=29\n"},
        {"a key twice", oneBrickAnd("<key>poshp0</key><string>8</string>")},
        {"an integer with a leading zero", oneBrickAnd("<key>bonus</key><integer>010</integer>")},
        {"nested too deeply", oneBrickAnd("<key>deep</key>" + engine::testing::nestedInArrays(300))},
    };
    const std::string aside = savedGamePath() + SavedGame::kCorruptSuffix;
    // With a count of 1 the load does look for brick 0, so the empty result comes from refusing
    // the file and not from a count of zero.
    engine::SettingsStore::getInstance().setIntegerForKey("Index_Count", 1);
    engine::SettingsStore::getInstance().flush();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy of the case before, so that the bytes compared below belong to this one.
        // Removing a file that is not there is no error.
        std::filesystem::remove(aside);
        writeRawFile(c.bytes);
        EXPECT_TRUE(load().empty());
        EXPECT_FALSE(std::filesystem::exists(savedGamePath()));
        // The copy must match byte for byte: the file is moved as it was, not written again from
        // what could be read.
        EXPECT_EQ(engine::testing::readText(aside), c.bytes);
    }
    // A process that writes nothing (the demo, a second copy of the game) leaves it where it is.
    std::filesystem::remove(aside);
    // The loop has just shown these same bytes being moved aside, so only the setting on the next
    // line makes the difference.
    writeRawFile(cases[1].bytes);
    engine::SettingsStore::getInstance().setKeepsChangesInMemory(true);
    EXPECT_TRUE(load().empty());
    // The store is shared, and the save below has to reach the disk again.
    engine::SettingsStore::getInstance().setKeepsChangesInMemory(false);
    EXPECT_EQ(engine::testing::readText(savedGamePath()), cases[1].bytes);
    EXPECT_FALSE(std::filesystem::exists(aside));
    // A save the game wrote reads back whole and stays.
    save({kRow[0]});
    EXPECT_EQ(load().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(aside));
}

TEST_F(SavedGameTest, LoadStopsAtTheFirstBrickItCannotRebuildKeepingTheOnesBefore) {
    const std::vector<BrickCase> four(kRow.begin(), kRow.begin() + 4);
    // Damage in brick 2 leaves bricks 0 and 1, and the sound brick 3 is not restored either. A
    // count of 6 over four saved bricks stops at 4. A count of 3 never reaches the damaged brick
    // 3, so all three asked for come back.
    const struct {
        const char* name;
        std::function<void(ValueMap&)> damage;
        int indexCount;
        std::size_t restored;
    } cases[] = {
        {"missing entry", [](ValueMap& m) { m.erase("poshpmax2"); }, 4, 2},
        {"text for x", [](ValueMap& m) { m["posx2"] = "abc"; }, 4, 2},
        {"empty y", [](ValueMap& m) { m["posy2"] = ""; }, 4, 2},
        {"not finite y", [](ValueMap& m) { m["posy2"] = "nan"; }, 4, 2},
        {"number then text", [](ValueMap& m) { m["poshp2"] = "12abc"; }, 4, 2},
        {"fraction for hp", [](ValueMap& m) { m["poshp2"] = "2.5"; }, 4, 2},
        {"hp out of range", [](ValueMap& m) { m["poshp2"] = "99999999999"; }, 4, 2},
        {"unknown kind", [](ValueMap& m) { m["bricktype2"] = "7"; }, 4, 2},
        {"count past the file", [](ValueMap&) {}, 6, 4},
        {"damage past the count", [](ValueMap& m) { m["posx3"] = "abc"; }, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case keeps the damage of one from adding to the next.
        save(four);
        ValueMap map = readFile();
        c.damage(map);
        writeFile(map);
        // Edited by hand, as a save of an older make without the digest would stand.
        forgetDigest();
        // Must follow the save, which writes a count of its own.
        engine::SettingsStore::getInstance().setIntegerForKey("Index_Count", c.indexCount);
        engine::SettingsStore::getInstance().flush();
        // Cleared last, so that the lines counted below come from the load alone.
        engine::clearLog();

        const engine::RefList<Monster>& bricks = load();
        ASSERT_EQ(bricks.size(), c.restored);
        for (std::size_t i = 0; i < bricks.size(); ++i) expectBrick(bricks[i], four[i]);
        // One line names the brick the load stopped at; a load within the file says nothing.
        std::vector<std::string> lines;
        for (const std::string& line : engine::getLogLines()) {
            if (line.find("saved brick") != std::string::npos) lines.push_back(line);
        }
        // Holds for 2 of 4 and 4 of 6, where the load stopped early, but not for 3 of 3.
        if (static_cast<int>(c.restored) < c.indexCount) {
            ASSERT_EQ(lines.size(), 1u);
            // The number is the index of the first brick not restored, which equals how many were.
            // The blank after it keeps brick 2 from matching a brick 20.
            EXPECT_NE(lines[0].find("saved brick " + std::to_string(c.restored) + " "), std::string::npos)
                << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(SavedGameTest, AnyPropertyListLayoutWithTheKeysIsRead) {
    // Keys out of order, indented differently, numbers as number entries and blanks around a text.
    writeRawFile(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>bricktype1</key><string>0</string>
  <key>poshpmax1</key><integer>12</integer>
  <key>posy0</key>     <string>  350.25 </string>
  <key>poshp1</key><integer>3</integer>
  <key>posx1</key><real>360.5</real>
  <key>posy1</key><real>812.5</real>
  <key>posx0</key><string>80</string>
  <key>poshp0</key><string>1</string>
  <key>poshpmax0</key><string>1</string>
  <key>bricktype0</key><string>2</string>
</dict>
</plist>
)");
    // A file written by hand brings no count, so the test supplies it.
    engine::SettingsStore::getInstance().setIntegerForKey("Index_Count", 2);
    engine::SettingsStore::getInstance().flush();

    const engine::RefList<Monster>& bricks = load();
    ASSERT_EQ(bricks.size(), 2u);
    // The number in the key decides the place: brick 0 comes first although the file begins with
    // an entry of brick 1.
    expectBrick(bricks[0], {Vec2(80.0f, 350.25f), 1, 1, BRICK_TYPE_BONUS_BALL, Color3B::WHITE});
    expectBrick(bricks[1], {Vec2(360.5f, 812.5f), 3, 12, BRICK_TYPE_SQUARE, Color3B(255, 191, 0)});
}

TEST_F(SavedGameTest, RestoredColoursMatchTheShadeOfPlayAndStayInTheByteRange) {
    // Green follows 255 x (1 - hp / hpMax), held within 0 to 255: 7 of 5 would give -102 and
    // becomes 0, -1 of 4 would give about 318 and becomes 255. A maximum of zero or less has no
    // usable ratio and gives red.
    const struct {
        int hp;
        int hpMax;
        Color3B color;
    } cases[] = {
        // No maximum: the red of a whole brick.
        {5, 0, Color3B(255, 0, 0)},
        {0, 0, Color3B(255, 0, 0)},
        {3, -4, Color3B(255, 0, 0)},
        // More than the maximum, fewer than none.
        {7, 5, Color3B(255, 0, 0)},
        {-1, 4, Color3B(255, 255, 0)},
        {0, 4, Color3B(255, 255, 0)},
        // Single precision: 169, not the 170 of exact thirds.
        {1, 3, Color3B(255, 169, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hp << " of " << c.hpMax);
        EXPECT_EQ(SavedGame::brickColor(c.hp, c.hpMax), c.color);
    }

    // A brick hit during play and the same brick after a resume look the same.
    for (int hpMax : {3, 7, 12, 41}) {
        // Starts whole, with hp equal to hpMax, so the first hit brings it to hpMax - 1, where the
        // loop begins.
        Monster* brick = makeBrick({Vec2(100, 100), hpMax, hpMax, BRICK_TYPE_SQUARE, Color3B::RED});
        // One hit per step keeps the brick's hp equal to the loop variable. The loop ends at 1, so
        // the hit that would leave 0 is not made.
        for (int hp = hpMax - 1; hp >= 1; --hp) {
            brick->controlHPAndLabel(true);
            ASSERT_EQ(brick->getSprite()->getColor(), SavedGame::brickColor(hp, hpMax))
                << hp << " of " << hpMax;
        }
    }
}

}  // namespace
