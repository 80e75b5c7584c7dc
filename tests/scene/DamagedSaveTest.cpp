// Damaged saved games, each resumed the player's way (the resume button, YES, the advertisement, the
// rebuilt scene): what comes back is what the rules restore, a save whose halves do not belong together
// is refused with "No saved data.", and a rebuilt field plays on.
#include <cctype>
#include <climits>
#include <functional>
#include <optional>
#include <string>

#include <plist/plist.h>

#include "persistence/SavedGame.h"
#include "tests/scene/SaveResumeTestSupport.h"

using namespace engine;

namespace {

constexpr int kNewGame = -1;   // nothing restored: a new game's first row
constexpr int kRefused = -2;   // the button says "No saved data." and asks nothing
constexpr int kNotTried = -3;  // refused like any damage; not worth reading 10 MB for again

/** What a case does to a save of twelve bricks: edits its entries (written back as XML), or replaces
    the file's bytes, and may store another brick count or none. */
struct Damage {
    ValueMap entries;
    std::optional<std::string> bytes;
    std::optional<int> count;
    bool isCountErased = false;
};

struct DamageCase {
    const char* name;
    std::function<void(Damage&)> apply;
    /** Bricks restored (the first n of the file), kNewGame, kRefused or kNotTried: with a store without a
        digest (a save of an older make, or one written by hand), and with the digest of the undamaged
        save. */
    int withoutDigest;
    int withDigest;
};

std::string binaryOf(const ValueMap& entries) {
    plist_t root = plist_new_dict();
    for (const auto& [key, text] : entries)
        plist_dict_set_item(root, key.c_str(), plist_new_string(text.c_str()));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

/** Bricks after the twelve of the field, all counted, until the file holds 10 MB of entries. */
void addTenMegabytesOfBricks(Damage& d) {
    int count = 12;
    for (std::size_t bytes = 0; bytes < (std::size_t{10} << 20); bytes += 5 * 60, ++count) {
        SavedGame::writeBrick(d.entries, count,
                              {30.0f + static_cast<float>(count % 6) * 52.0f, 300.0f, 5, 9, 0});
    }
    d.count = count;
}

const DamageCase kCases[] = {
    {"binary property list", [](Damage& d) { d.bytes = binaryOf(d.entries); }, 12, 12},
    {"truncated",
     [](Damage& d) { d.bytes = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>posx0"; }, kNewGame,
     kRefused},
    {"not a property list", [](Damage& d) { d.bytes = "posx0=29\nposy0=404\n"; }, kNewGame, kRefused},
    {"empty file", [](Damage& d) { d.bytes = ""; }, kNewGame, kRefused},
    {"root is an array",
     [](Damage& d) {
         d.bytes = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>29</string></array></plist>";
     },
     kNewGame, kRefused},
    {"entry missing", [](Damage& d) { d.entries.erase("poshpmax5"); }, 5, kRefused},
    {"text that is no number", [](Damage& d) { d.entries["posx3"] = "left"; }, 3, kRefused},
    {"number then text", [](Damage& d) { d.entries["poshp3"] = "7 bricks"; }, 3, kRefused},
    {"x not a number", [](Damage& d) { d.entries["posx2"] = "nan"; }, 2, kRefused},
    {"y infinite", [](Damage& d) { d.entries["posy2"] = "-inf"; }, 2, kRefused},
    {"y beyond a float", [](Damage& d) { d.entries["posy2"] = "1e39"; }, 2, kRefused},
    {"huge coordinates",
     [](Damage& d) {
         d.entries["posx2"] = "3e38";
         d.entries["posy3"] = "-3e38";
     },
     12, kRefused},
    {"zero and negative hit points",
     [](Damage& d) {
         d.entries["poshp0"] = "0";
         d.entries["poshp1"] = "-5";
         d.entries["poshp2"] = "-2147483648";
     },
     12, kRefused},
    {"zero maximum", [](Damage& d) { d.entries["poshpmax3"] = "0"; }, 12, kRefused},
    {"hit points beyond 32 bits", [](Damage& d) { d.entries["poshp6"] = "99999999999"; }, 6, kRefused},
    {"unknown brick type", [](Damage& d) { d.entries["bricktype7"] = "3"; }, 7, kRefused},
    {"negative brick type", [](Damage& d) { d.entries["bricktype7"] = "-1"; }, 7, kRefused},
    {"count negative", [](Damage& d) { d.count = -12; }, kNewGame, kNewGame},
    {"count absent", [](Damage& d) { d.isCountErased = true; }, kNewGame, kNewGame},
    {"count below the file", [](Damage& d) { d.count = 4; }, 4, 4},
    {"count huge", [](Damage& d) { d.count = INT_MAX; }, 12, 12},
    {"10 MB of entries that are no bricks",
     [](Damage& d) {
         for (int i = 0; i < 200000; ++i) d.entries["note" + std::to_string(i)] = std::string(40, 'x');
     },
     12, kNotTried},
    {"10 MB of bricks", addTenMegabytesOfBricks, SavedGame::kMaxBricks, kNotTried},
};

class DamagedSaveTest : public SaveResumeTest,
                        public ::testing::WithParamInterface<std::tuple<DamageCase, bool>> {
  protected:
    /** Saves the twelve known bricks with known counters, then damages what the save wrote. */
    void saveAndDamage(const DamageCase& c, bool keepDigest) {
        layTwelveBricks();
        HelloWorldTestAccess::setBrickHP(_scene, 23);
        PlayerStatus::sharedInstance()->setScore(14);
        saveNow();
        ticks(300);  // the save's toast is over

        _damage.entries = FileUtils::getInstance().getValueMapFromFile(bricksFile().string());
        c.apply(_damage);
        if (_damage.bytes) {
            std::ofstream(bricksFile(), std::ios::binary | std::ios::trunc) << *_damage.bytes;
        } else {
            ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(_damage.entries, bricksFile().string()));
        }
        if (_damage.count) {
            SettingsStore::getInstance().setIntegerForKey("Index_Count", *_damage.count);
            ASSERT_TRUE(SettingsStore::getInstance().flush());
        }
        if (_damage.isCountErased) eraseStoredKey("Index_Count");
        if (!keepDigest) forgetDigest();
    }

    /** The rebuilt scene holds the first `restored` bricks the file describes, each as its entries say,
        with the saved counters; or a new game's first row. */
    void expectRestored(HelloWorld* scene, int restored) {
        const RefList<Monster>& bricks = scene->getBricks()->getBrickList();
        EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsResumeStart());
        if (restored == kNewGame) {
            EXPECT_GE(bricks.size(), 1u);
            EXPECT_LE(bricks.size(), 6u);
            for (Monster* brick : bricks)
                EXPECT_EQ(brick->getSprite()->getPositionY(), 480 - 3 * 48 - 4 + 24);
            EXPECT_EQ(PlayerStatus::sharedInstance()->getScore(), 1);
            return;
        }
        ASSERT_EQ(bricks.size(), static_cast<std::size_t>(restored));
        for (int i = 0; i < restored; ++i) {
            SCOPED_TRACE(i);
            const std::string n = std::to_string(i);
            const Monster* brick = bricks[static_cast<std::size_t>(i)];
            EXPECT_EQ(brick->getSprite()->getPosition(), Vec2(std::stof(_damage.entries.at("posx" + n)),
                                                              std::stof(_damage.entries.at("posy" + n))));
            EXPECT_EQ(brick->getHp(), std::stoi(_damage.entries.at("poshp" + n)));
            EXPECT_EQ(brick->getHpMax(), std::stoi(_damage.entries.at("poshpmax" + n)));
            EXPECT_EQ(brick->getBrickType(), std::stoi(_damage.entries.at("bricktype" + n)));
            EXPECT_EQ(brick->getParent(), scene->getBricks());
        }
        EXPECT_EQ(scene->getBrickHP(), 23);
        EXPECT_EQ(scene->getScoreLabel()->getString(), "14");
    }

    /** Starts the rebuilt game from its title menu and plays one volley to its end. */
    void playOneVolley(HelloWorld* scene) {
        _scene = scene;
        _scene->doMenuItemClicked(dynamic_cast<UIMenu*>(_scene->getChildByTag(100)), MENU_TAG_START);
        AutoreleasePool::getInstance().drain();
        ticks(10);
        drag(160, 300, 150, 270);
        ticks(1200);
        EXPECT_NE(_scene->getGameState(), GAME_SHOOTING) << "the volley came to an end";
    }

    Damage _damage;
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<DamageCase, bool>>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = std::get<0>(info.param).name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name + (std::get<1>(info.param) ? "WithTheDigest" : "WithoutADigest");
}

}  // namespace

TEST_P(DamagedSaveTest, ResumesWhatTheRulesRestoreOrIsRefused) {
    const auto& [c, keepDigest] = GetParam();
    saveAndDamage(c, keepDigest);
    const int expected = keepDigest ? c.withDigest : c.withoutDigest;
    HelloWorld* before = _scene;

    HelloWorld* resumed = resumeThroughTheButton();
    if (expected == kRefused) {
        EXPECT_EQ(resumed, nullptr);
        EXPECT_EQ(toast(), "No saved data.");
        EXPECT_TRUE(HostCallRecord::getInstance().getCalls().empty());
        EXPECT_EQ(currentScene, before);
        return;
    }
    ASSERT_NE(resumed, nullptr) << "the button asked nothing; toast: " << toast();
    ASSERT_NE(resumed, before);
    expectRestored(resumed, expected);
    playOneVolley(resumed);
}

std::vector<std::tuple<DamageCase, bool>> everyTriedCase() {
    std::vector<std::tuple<DamageCase, bool>> tried;
    for (const DamageCase& c : kCases) {
        tried.emplace_back(c, false);
        if (c.withDigest != kNotTried) tried.emplace_back(c, true);
    }
    return tried;
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveTest, ::testing::ValuesIn(everyTriedCase()), caseName);
