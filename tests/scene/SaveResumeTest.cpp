// The save question's YES and the scene start that resumes from the saved game.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "persistence/SavedGame.h"
#include "playfield/Balls.h"
#include "playfield/Monster.h"
#include "tests/scene/ReadOnlyFolder.h"
#include "tests/scene/SaveResumeTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

// Each of the twelve bricks gets its own hit points, 1 to 12, and the fifth its own type, so a
// brick restored in the wrong order or with a neighbour's values fails the loop below.
TEST_F(SaveResumeTest, YesSavesTheFieldAndANewSceneResumesItWhole) {
    const std::vector<FieldBrick> laid = layTwelveBricks();
    // 23 is no brick's hit points (the highest is 12), so the resumed value cannot have been
    // derived from the field.
    HelloWorldTestAccess::setBrickHP(_scene, 23);
    // The fraction shows how the launch x is stored: 187.6 is cut to the integer 187, not rounded
    // to 188, and the resumed ball stands at 187.0.
    PlayerStatus::sharedInstance()->setFirePosX(187.6f);
    PlayerStatus::sharedInstance()->setScore(14);

    press(1);
    answer(true);
    EXPECT_EQ(toast(), "Current status has been saved.");
    EXPECT_EQ(_scene->getGameState(), GAME_READY);
    EXPECT_TRUE(questions().empty());
    // 60 entries for 12 bricks come to five a brick; the count of 12 itself goes to the settings
    // store under Index_Count, so a save has two halves that must agree.
    EXPECT_EQ(FileUtils::getInstance().getValueMapFromFile(bricksFile().string()).size(), 60u);
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("Index_Count"), 12);
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("Fire_Pos_X"), 187);

    HelloWorld* resumed = resumeInANewScene();
    ASSERT_NE(resumed, _scene);
    const RefList<Monster>& bricks = resumed->getBricks()->getBrickList();
    // An assertion rather than an expectation, because the loop indexes this list up to the
    // twelfth brick.
    ASSERT_EQ(bricks.size(), 12u);  // and no new row
    for (std::size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bricks[i]->getSprite()->getPosition(), laid[i].position);
        EXPECT_EQ(bricks[i]->getHp(), laid[i].hp);
        EXPECT_EQ(bricks[i]->getBrickType(), laid[i].type);
        EXPECT_EQ(bricks[i]->getParent(), resumed->getBricks());
        EXPECT_EQ(bricks[i]->getParticle()->getLocalZOrder(), 1);
    }
    EXPECT_EQ(resumed->getBrickHP(), 23);
    EXPECT_EQ(resumed->getTotalBallCount(), 10);
    EXPECT_EQ(resumed->getVolleyBallCount(), 10);
    EXPECT_EQ(resumed->getScoreLabel()->getString(), "14");
    EXPECT_EQ(PlayerStatus::sharedInstance()->getScore(), 14);
    EXPECT_EQ(resumed->getBallSprite()->getPositionX(), 187.0f);
    EXPECT_EQ(resumed->getBalls()->getFirstContactPos().x, 187.0f);
    // The resume start uses up both the flag and the list of restored bricks. A flag left set
    // would make a later scene start look like a resume too.
    EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsResumeStart());
    EXPECT_TRUE(PlayerStatus::sharedInstance()->restoredBricks.empty());

    // The save is not used up: a second resume gives the same field.
    HelloWorld* again = resumeInANewScene();
    ASSERT_EQ(again->getBricks()->getBrickList().size(), 12u);
    EXPECT_EQ(again->getBricks()->getBrickList()[11]->getHp(), 12);
}

// Both halves of a save are checked, the bricks file and the counter in the store, since either
// one left behind would be half a save.
TEST_F(SaveResumeTest, NoWritesNothing) {
    press(1);
    answer(false);
    EXPECT_FALSE(fs::exists(bricksFile()));
    EXPECT_FALSE(SettingsStore::getInstance().hasKey("Index_Count"));
    EXPECT_EQ(toast(), "");
}

TEST_F(SaveResumeTest, ARestoreThatBringsNoBrickBackStartsANewGameAndClearsTheFlag) {
    // The order matters: the first case needs a folder with no save in it, and the second writes
    // two.
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"no save at all", [] {}},
        {"halves of two saves", [this] { layHalvesOfTwoSaves(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        HelloWorld* scene = resumeInANewScene();
        const RefList<Monster>& bricks = scene->getBricks()->getBrickList();
        // A first row, as a new game has.
        EXPECT_GE(bricks.size(), 1u);
        EXPECT_LE(bricks.size(), 6u);
        // The height is 480 - 144 - 4 + 24 = 356 for each brick, so they form a single row. Bricks
        // from the 12-brick file would lie at 404 and 352.
        for (Monster* brick : bricks) EXPECT_EQ(brick->getSprite()->getPositionY(), 480 - 3 * 48 - 4 + 24);
        EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsResumeStart());
        // The helpers lay bricks and save through _scene, so it must follow the replacement, and
        // the new scene's game must be started before the next case prepares its saves in it.
        _scene = scene;
        _scene->doMenuItemClicked(dynamic_cast<UIMenu*>(_scene->getChildByTag(100)), MENU_TAG_START);
    }
}

TEST_F(SaveResumeTest, TheResumeButtonRefusesHalvesOfTwoSavesBeforeAnyQuestion) {
    layHalvesOfTwoSaves();
    // Preparing the halves runs two real saves. The wait, the cleared log and the cleared host
    // record leave what is checked below to the press alone.
    ticks(300);
    clearLog();
    HostCallRecord::getInstance().clear();

    press(2);
    EXPECT_EQ(toast(), "No saved data.");
    EXPECT_TRUE(questions().empty());
    EXPECT_TRUE(HostCallRecord::getInstance().getCalls().empty());
    bool logged = false;
    // A result of 0 from find means that the line begins with these words, not merely contains
    // them.
    for (const std::string& line : getLogLines()) logged = logged || line.find("saved game refused") == 0;
    EXPECT_TRUE(logged);
}

TEST_F(SaveResumeTest, AFailedSaveSaysSoInThePlayersLanguageAndKeepsTheOldSave) {
    saveNow();
    ticks(300);
    const std::string oldBricks = fileText(bricksFile());
    const std::string oldStore = fileText(_dataDir / "settings.plist");
    // The field changes after the old save was read, so a save that got through would show up in
    // the file comparison at the end.
    layTwelveBricks();

    // A folder without write permission refuses new files and renames but not writes into a file
    // already there, so the failure relies on the save creating something new in it. The object
    // must outlive the loop; its destructor makes the folder writable again.
    ReadOnlyFolder readOnly(_dataDir);
    if (!readOnly.isReadOnly()) GTEST_SKIP() << readOnly.getReason();
    const struct {
        LanguageType language;
        const char* text;
    } cases[] = {
        {LanguageType::ENGLISH, "Could not save the current status."},
        {LanguageType::KOREAN, "현재 상태를 저장하지 못했습니다."},
        {LanguageType::JAPANESE, "現在の状態を保存できませんでした。"},
    };
    for (const auto& c : cases) {
        setCurrentLanguage(c.language);
        saveNow();
        EXPECT_EQ(toast(), c.text);
        EXPECT_EQ(_scene->getGameState(), GAME_READY);
    }
    EXPECT_EQ(fileText(bricksFile()), oldBricks);
    EXPECT_EQ(fileText(_dataDir / "settings.plist"), oldStore);
}

TEST_F(SaveResumeTest, ASaveWhoseBricksFileCannotBeReplacedFailsAndTheResumeBringsTheOldSaveBack) {
    layTwelveBricks();
    saveNow();
    ticks(300);
    // The field now has 11 bricks against 12 in the save, which tells the two saves apart after
    // the resume.
    _scene->getBricks()->getBrickList().erase(11);
    ImmutableFile immutable(bricksFile());
    if (!immutable.isImmutable()) GTEST_SKIP() << immutable.getReason();

    saveNow();  // the new bricks wait beside the old file, which cannot be replaced
    EXPECT_EQ(toast(), "Could not save the current status.");
    EXPECT_FALSE(fs::exists(_dataDir / "FileName.plist.pending"));
    // This reads the store back from disk and returns null if the button refuses. Reaching a scene
    // therefore also shows that the counters still match the old 12-brick file.
    HelloWorld* resumed = resumeThroughTheButton();
    ASSERT_NE(resumed, nullptr) << "the resume button says: " << toast();
    EXPECT_EQ(resumed->getBricks()->getBrickList().size(), 12u);
}

TEST_F(SaveResumeTest, ASaveWithAFolderInTheBricksFilesPlaceFailsAndLeavesTheStoreAsItWas) {
    layTwelveBricks();
    saveNow();
    ticks(300);
    fs::remove(bricksFile());
    // A file cannot be renamed over a folder, so the last step of replacing the bricks file fails
    // even for root.
    fs::create_directory(bricksFile());
    const std::map<std::string, SettingsValue> before = SettingsStore::getInstance().getAll();

    _scene->getBricks()->getBrickList().erase(11);
    saveNow();
    EXPECT_EQ(toast(), "Could not save the current status.");
    // Without the reload the comparison would see the values in memory and miss what the failed
    // save left on disk.
    SettingsStore::getInstance().reload();
    EXPECT_EQ(SettingsStore::getInstance().getAll(), before);
    EXPECT_FALSE(fs::exists(_dataDir / "FileName.plist.pending"));
}

TEST_F(SaveResumeTest, AStoredLaunchXOutsideTheFieldResumesFromTheMiddle) {
    // The walls themselves count as outside: 0 and 320 both give 160, while 100 is kept.
    const struct {
        const char* name;
        std::optional<int> stored;
        float launchX;
    } cases[] = {
        {"none stored", std::nullopt, 160}, {"on the left wall", 0, 160}, {"left of it", -40, 160},
        {"on the right wall", 320, 160},    {"far right", 1 << 30, 160},  {"in the field", 100, 100},
    };
    layTwelveBricks();
    saveNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore& store = SettingsStore::getInstance();
        if (c.stored) {
            store.setIntegerForKey("Fire_Pos_X", *c.stored);
            // The resume helper reloads the store from its file, so a value that was not flushed
            // would be lost before the scene reads it.
            store.flush();
        } else {
            eraseStoredKey("Fire_Pos_X");
        }
        HelloWorld* resumed = resumeInANewScene();
        // A launch x that cannot be used costs the player nothing else: the bricks still come
        // back.
        ASSERT_EQ(resumed->getBricks()->getBrickList().size(), 12u);
        EXPECT_EQ(resumed->getBallSprite()->getPositionX(), c.launchX);
        EXPECT_EQ(resumed->getBalls()->getFirstContactPos().x, c.launchX);
        EXPECT_EQ(PlayerStatus::sharedInstance()->getFirePosX(), c.launchX);
    }
}

TEST_F(SaveResumeTest, AResumeThatRestoresNoBrickLeavesTheNextSaveTheMiddleAsItsLaunchX) {
    // Counters whose launch x is the left wall, beside no bricks file: the resume starts a new game, and a
    // save before its first turn stores its launch x.
    SettingsStore::getInstance().setIntegerForKey("Fire_Pos_X", 0);
    SettingsStore::getInstance().flush();
    _scene = resumeInANewScene();
    _scene->doMenuItemClicked(dynamic_cast<UIMenu*>(_scene->getChildByTag(100)), MENU_TAG_START);
    layTwelveBricks();
    saveNow();
    // The stored 0 must not survive in the player status, or this save would write it back. Laying
    // bricks does not touch the launch x, so 160 comes from the scene start.
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("Fire_Pos_X"), 160);
    EXPECT_EQ(resumeInANewScene()->getBallSprite()->getPositionX(), 160);
}
