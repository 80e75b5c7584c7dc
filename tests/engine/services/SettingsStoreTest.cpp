// The settings file: persistence by flush, typed reads, and keeping a corrupt file for the player.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <plist/plist.h>

#include "ServicesTestSupport.h"

namespace engine::testing {
namespace {

// Drives the SettingsStore singleton through sets, flushes and reloads, and checks both the values
// it returns and the files left in the test's folder. Sets live in memory until flush writes them,
// so the tests call resetForTests or reload before reading to make the values come from disk. A
// file that can't be parsed is moved to a .corrupt name, while one that parses but would lose
// something when rewritten is copied to a .kept name. Listing the whole folder also catches stray
// copies and temporaries.
class SettingsStoreTest : public ServicesTest {
  protected:
    SettingsStore& store() { return SettingsStore::getInstance(); }
    std::string settingsPath() const { return pathOf("settings.plist"); }
    std::string corruptPath() const { return pathOf("settings.plist.corrupt"); }

    // Both texts must stand in the same line, in either order, and that line must begin with
    // "error: "; rfind with position 0 tests only the start of the line.
    bool logMentions(const std::string& a, const std::string& b) const {
        for (const std::string& line : getLogLines()) {
            if (line.rfind("error: ", 0) == 0 && line.find(a) != std::string::npos &&
                line.find(b) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SettingsStoreTest, FlushedSettingsSurviveAReloadAsTypedXml) {
    store().setIntegerForKey("bestScore", 1234);
    store().setIntegerForKey("offset", -7);
    store().setBoolForKey("soundOn", true);
    store().setBoolForKey("vibrate", false);
    ASSERT_TRUE(store().flush());

    const std::string xml = readText(settingsPath());
    // The key and its value are matched together, with the line break and tab between them, so a
    // right number under a wrong key does not pass. It also pins the type: a boolean must be
    // written as true or false and not as 1 or 0.
    EXPECT_NE(xml.find("<key>bestScore</key>\n\t<integer>1234</integer>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>-7</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<key>soundOn</key>\n\t<true/>"), std::string::npos);
    EXPECT_NE(xml.find("<key>vibrate</key>\n\t<false/>"), std::string::npos);

    // Without this the values below would come from memory and prove nothing about the file.
    store().resetForTests();
    const std::map<std::string, SettingsValue> expected = {
        {"bestScore", 1234}, {"offset", -7}, {"soundOn", true}, {"vibrate", false}};
    EXPECT_EQ(store().getAll(), expected);
    // A single entry means that the write left no temporary behind and that reading the file back
    // made no copy.
    EXPECT_EQ(listFolder(_folder), std::vector<std::string>{"settings.plist"});
}

TEST_F(SettingsStoreTest, OnlyFlushPersists) {
    store().setIntegerForKey("level", 3);
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(settingsPath()));
    // Reloading drops the set that was never flushed, so the key is gone and does not linger with
    // its old value.
    store().reload();
    EXPECT_FALSE(store().hasKey("level"));

    store().setIntegerForKey("level", 3);
    ASSERT_TRUE(store().flush());
    store().setIntegerForKey("level", 4);
    // The flushed 3 comes back and the later 4 is lost, as reload replaces what is in memory with
    // what is in the file.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("level"), 3);
}

TEST_F(SettingsStoreTest, KeptInMemoryTheStoreReadsTheFileAndNeverTouchesIt) {
    store().setIntegerForKey("level", 3);
    ASSERT_TRUE(store().flush());
    const std::string before = readText(settingsPath());
    store().resetForTests();
    store().setKeepsChangesInMemory(true);
    EXPECT_EQ(store().getIntegerForKey("level"), 3);
    store().setIntegerForKey("level", 4);
    // In this mode flush reports success although it writes nothing, so callers need no special
    // case; the new value is still read from memory.
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(store().getIntegerForKey("level"), 4);
    EXPECT_EQ(readText(settingsPath()), before);

    // Nor is an unreadable file moved aside.
    writeText(settingsPath(), "garbage");
    store().reload();
    store().setIntegerForKey("level", 5);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(readText(settingsPath()), "garbage");
    EXPECT_EQ(listFolder(_folder), std::vector<std::string>{"settings.plist"});
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaults) {
    EXPECT_FALSE(store().hasKey("missing"));
    EXPECT_EQ(store().getIntegerForKey("missing"), 0);
    EXPECT_EQ(store().getIntegerForKey("missing", 17), 17);
    EXPECT_FALSE(store().getBoolForKey("missing"));
    EXPECT_TRUE(store().getBoolForKey("missing", true));
    EXPECT_TRUE(store().getAll().empty());
}

TEST_F(SettingsStoreTest, IntegersAndBooleansReadAsEachOther) {
    store().setBoolForKey("t", true);
    store().setBoolForKey("f", false);
    store().setIntegerForKey("zero", 0);
    store().setIntegerForKey("seven", 7);
    store().setIntegerForKey("minus", -1);
    // The default 9 differs from both possible results, so a 1 or a 0 can only come from the
    // stored boolean.
    EXPECT_EQ(store().getIntegerForKey("t", 9), 1);
    EXPECT_EQ(store().getIntegerForKey("f", 9), 0);
    EXPECT_FALSE(store().getBoolForKey("zero", true));
    EXPECT_TRUE(store().getBoolForKey("seven"));
    // Any number other than zero reads as true, negative ones included.
    EXPECT_TRUE(store().getBoolForKey("minus"));
}

TEST_F(SettingsStoreTest, ReloadFollowsTheWritablePath) {
    store().setIntegerForKey("where", 1);
    ASSERT_TRUE(store().flush());

    FileUtils::getInstance().setWritablePath(pathOf("other"));
    // Changing the writable path is followed by a reload, which is when the values of the new
    // place are taken up. The path is given without a slash at its end, and the store's file path
    // must still have one before the file name.
    store().reload();
    EXPECT_FALSE(store().hasKey("where"));
    EXPECT_EQ(store().getFilePath(), pathOf("other/settings.plist"));

    FileUtils::getInstance().setWritablePath(_folder);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("where"), 1);
}

// How the store must take one damaged settings file.
struct DamagedSettings {
    const char* name;
    // A function and not plain bytes, since some cases need a pipe, a link or a folder at the
    // path.
    std::function<void(const std::string& path)> prepare;
    int bestScore;           // what the game reads under BEST_SCORE (0 when absent)
    const char* keptSuffix;  // the copy beside the file, or null when none is needed
};

TEST_F(SettingsStoreTest, DamagedFilesGiveDefaultsKeepTheirBytesAndAreReplacedByAGoodFile) {
    // The text is captured by value because the returned function runs later, in the loop, when
    // the argument no longer exists.
    const auto bytes = [](std::string text) {
        return [text](const std::string& path) { writeText(path, text); };
    };
    const std::string other =
        "<key>name</key><string>x</string><key>ratio</key><real>0.5</real>"
        "<key>list</key><array><integer>1</integer></array>"
        "<key>nested</key><dict><key>a</key><true/></dict>";
    // The suffix tells the three outcomes apart. With .corrupt nothing could be used and the score
    // reads 0. With .kept the file parsed but a value would change: 0777 is read as octal, 7*64 +
    // 7*8 + 7 = 511, a repeated key gives its last value, and 99999999999 is clamped to
    // 2147483647. The 128-bit number is 2^64 + 5, of which the low 64 bits give 5. With null the
    // rest can be written back or needs no copy, as with strings, lists and other types under
    // unknown keys.
    const std::vector<DamagedSettings> cases = {
        {"garbage", bytes("\x01\x02 this is not a property list"), 0, ".corrupt"},
        {"empty", bytes(""), 0, ".corrupt"},
        {"truncated", bytes(plistXml("<key>BEST_SCORE</key><integ")), 0, ".corrupt"},
        {"array root", bytes("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"),
         0, ".corrupt"},
        {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, 0, ".corrupt"},
        {"link to an endless device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }, 0, ".corrupt"},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, 0, ".corrupt"},
        {"too large",
         [](const std::string& path) {
             // The list itself is valid and holds a 3, so reading 0 shows that the size alone had
             // the file refused.
             writeText(path, plistXml("<key>BEST_SCORE</key><integer>3</integer>"));
             // Grows the file to one byte past the limit, the smallest size that must be refused;
             // the added bytes are zeros.
             std::filesystem::resize_file(path, FileUtils::kReadLimit + 1);
         },
         0, ".corrupt"},
        {"200000 nested arrays", bytes(plistXml("<key>BEST_SCORE</key><integer>3</integer><key>deep</key>" +
                                                 nestedInArrays(200000))),
         0, ".corrupt"},
        {"best score as a text", bytes(plistXml("<key>BEST_SCORE</key><string>12</string>")), 0, ".kept"},
        // Each value libplist reads as another keeps the file as it was; the value read is clamped.
        {"best score twice", bytes(plistXml("<key>BEST_SCORE</key><integer>5</integer>"
                                            "<key>BEST_SCORE</key><integer>9</integer>")),
         9, ".kept"},
        {"best score with a leading zero", bytes(plistXml("<key>BEST_SCORE</key><integer>0777</integer>")), 511,
         ".kept"},
        {"best score beyond 2^64", bytes(plistXml("<key>BEST_SCORE</key><integer>18446744073709551621</integer>")),
         2147483647, ".kept"},
        {"binary best score twice",
         bytes(binaryList({bytesOf({0xD2, 1, 1, 2, 3}), bytesOf({0x5A, 'B', 'E', 'S', 'T', '_', 'S', 'C', 'O', 'R', 'E'}),
                           bytesOf({0x10, 4}), bytesOf({0x10, 6})})),
         6, ".kept"},
        {"binary best score in 128 bits beyond 2^64",
         bytes(binaryList({bytesOf({0xD1, 1, 2}), bytesOf({0x5A, 'B', 'E', 'S', 'T', '_', 'S', 'C', 'O', 'R', 'E'}),
                           bytesOf({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5})})),
         5, ".kept"},
        {"best score as a real", bytes(plistXml("<key>BEST_SCORE</key><real>12.5</real>")), 0, ".kept"},
        {"best score of 2^64 - 1",
         bytes(plistXml("<key>BEST_SCORE</key><integer>18446744073709551615</integer>")), 2147483647,
         ".kept"},
        {"best score of 2^63", bytes(plistXml("<key>BEST_SCORE</key><integer>9223372036854775808</integer>")),
         2147483647, ".kept"},
        {"best score beyond 32 bits", bytes(plistXml("<key>BEST_SCORE</key><integer>99999999999</integer>")),
         2147483647, ".kept"},
        {"best score below 32 bits", bytes(plistXml("<key>BEST_SCORE</key><integer>-99999999999</integer>")),
         -2147483648, ".kept"},
        {"unknown key beyond 32 bits",
         bytes(plistXml("<key>BEST_SCORE</key><integer>7</integer>"
                        "<key>coins</key><integer>4294967296</integer>")),
         7, ".kept"},
        {"unknown keys of other types", bytes(plistXml("<key>BEST_SCORE</key><integer>7</integer>" + other)),
         7, nullptr},
        {"key that is no UTF-8",
         bytes(plistXml("<key>BEST_SCORE</key><integer>7</integer>"
                        "<key>\xff\xfe</key><integer>1</integer>")),
         7, nullptr},
        {"binary property list",
         [](const std::string& path) {
             plist_t root = plist_new_dict();
             // The dictionary takes ownership of the new node, so freeing the root below frees
             // both.
             plist_dict_set_item(root, "BEST_SCORE", plist_new_uint(41));
             char* data = nullptr;
             std::uint32_t length = 0;
             plist_to_bin(root, &data, &length);
             // The length has to be passed, as binary data may hold zero bytes that would end a C
             // string early. The bytes are written out before libplist's buffer is freed.
             writeText(path, std::string(data, length));
             plist_to_bin_free(data);
             plist_free(root);
         },
         41, nullptr},
    };
    for (const DamagedSettings& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        // All cases share one test and one folder, so each must start without the files and copies
        // of the case before.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        damaged.prepare(settingsPath());
        // For the pipe, the device link and the folder this gives an empty text without opening
        // them; reading the pipe would block and the device would never end.
        const std::string original = readText(settingsPath());
        // An earlier copy of the same kind is never replaced.
        if (damaged.keptSuffix) writeText(settingsPath() + damaged.keptSuffix, "an older copy");
        // Makes the store forget the previous case, so the first read below loads the damaged
        // file. That read alone must make the copy, before any flush.
        store().resetForTests();

        EXPECT_EQ(store().getIntegerForKey("BEST_SCORE"), damaged.bestScore);
        EXPECT_FALSE(store().getBoolForKey("SAVE_TUTORIAL"));
        std::vector<std::string> expectedFolder = {"settings.plist"};
        if (damaged.keptSuffix) {
            // The plain name is taken by the older copy, so the new one gets number 2.
            const std::string copy = settingsPath() + damaged.keptSuffix + "-2";
            EXPECT_EQ(readText(settingsPath() + damaged.keptSuffix), "an older copy");
            // symlink_status looks at the entry itself and does not follow it, so a moved link
            // counts as the link it is.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(copy)));
            EXPECT_EQ(readText(copy), original);
            // Added in sorted order, plain suffix before -2, because listFolder returns its names
            // sorted.
            expectedFolder.push_back(std::string("settings.plist") + damaged.keptSuffix);
            expectedFolder.push_back(std::string("settings.plist") + damaged.keptSuffix + "-2");
        }

        store().setBoolForKey("SAVE_TUTORIAL", true);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(listFolder(_folder), expectedFolder);
        store().resetForTests();
        // The second load reads what flush wrote. A clamped 2147483647 now stands in the file as
        // an ordinary integer, so it reads the same and calls for no further copy.
        EXPECT_EQ(store().getIntegerForKey("BEST_SCORE"), damaged.bestScore);
        EXPECT_TRUE(store().getBoolForKey("SAVE_TUTORIAL"));
        EXPECT_EQ(listFolder(_folder), expectedFolder) << "the rewritten file needed no copy";
    }
}

// Turns a node into text so that two trees can be compared by content, as plist_t is only a
// pointer. The node stays with the caller; the buffer libplist allocates is copied and then freed
// here.
std::string xmlOf(plist_t node) {
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

TEST_F(SettingsStoreTest, ValuesOfOtherTypesAreWrittenBackAsTheyWere) {
    writeText(
        settingsPath(),
        plistXml("<key>kept</key><integer>5</integer><key>name</key><string>x &amp; y</string>"
                 "<key>ratio</key><real>0.25</real><key>list</key><array><string>a</string><real>1.5</real>"
                 "</array><key>nested</key><dict><key>inner</key><false/></dict>"
                 "<key>blob</key><data>AAEC</data><key>when</key><date>2020-01-02T03:04:05Z</date>"));
    const std::string before = xmlOf(store().getOtherValues());
    // The six are name, ratio, list, nested, blob and when. The integer under "kept" is not
    // counted, since the store holds integers and booleans as its own values.
    EXPECT_EQ(plist_dict_get_size(store().getOtherValues()), 6u);
    EXPECT_TRUE(store().hasKey("name"));
    store().setIntegerForKey("kept", 6);
    ASSERT_TRUE(store().flush());

    store().resetForTests();
    // The earlier text was taken before the reset, so equal texts mean the values survived being
    // written and parsed again, nested ones included.
    EXPECT_EQ(xmlOf(store().getOtherValues()), before);
    EXPECT_EQ(store().getIntegerForKey("kept"), 6);
    EXPECT_EQ(listFolder(_folder), std::vector<std::string>{"settings.plist"});
}

TEST_F(SettingsStoreTest, AValueOfAnotherTypeSetOverIsKeptInACopyFirst) {
    const std::string original = plistXml("<key>Index_Count</key><string>many</string>");
    writeText(settingsPath(), original);
    store().setIntegerForKey("Index_Count", 3);
    // The copy must be there right after the set, before any flush, because the next flush writes
    // a file in which the text "many" no longer appears.
    EXPECT_EQ(readText(pathOf("settings.plist.kept")), original);
    ASSERT_TRUE(store().flush());
    store().resetForTests();
    EXPECT_EQ(store().getIntegerForKey("Index_Count"), 3);
    // The key has moved from the other values to the integers; left in both, it would be written
    // twice.
    EXPECT_EQ(plist_dict_get_size(store().getOtherValues()), 0u);
}

TEST_F(SettingsStoreTest, UnparsableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    writeText(settingsPath(), "garbage");
    // Every name a copy may take is in use, which stops the move whoever runs the test.
    writeText(corruptPath(), "copy 1");
    // With the plain name this fills 1000 names, the plain one and -2 to -1000.
    for (int number = 2; number <= 1000; ++number)
        writeText(corruptPath() + "-" + std::to_string(number), "");

    store().setBoolForKey("soundOn", true);
    // Flush has to fail here, since writing would destroy the only copy of the unparsable bytes.
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(readText(settingsPath()), "garbage");
    EXPECT_TRUE(logMentions(settingsPath(), corruptPath()));

    // One free name is enough: the next flush tries the move again, takes -500 and only then
    // writes the new file. The value set before the failed flush is still in memory and reaches
    // the disk this time.
    std::filesystem::remove(corruptPath() + "-500");
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(readText(corruptPath() + "-500"), "garbage");
    EXPECT_EQ(readText(corruptPath()), "copy 1");
    store().resetForTests();
    EXPECT_TRUE(store().getBoolForKey("soundOn"));
}

TEST_F(SettingsStoreTest, WriteRecordKeepsTheNewestSetsInOrder) {
    store().setIntegerForKey("a", 1);
    store().setBoolForKey("b", true);
    store().setIntegerForKey("a", 2);
    // Both sets of "a" are listed, since the record holds each call in order and not the latest
    // value for each key.
    const std::vector<SettingsWrite> expected = {{"a", 1}, {"b", true}, {"a", 2}};
    EXPECT_EQ(store().getWriteRecord(), expected);

    // A long session stores a value every turn; the record keeps the newest, not all of them.
    for (int i = 0; i < 100000; ++i) store().setIntegerForKey("turn", i);
    EXPECT_LE(store().getWriteRecord().size(), BoundedRecord<SettingsWrite>::kDefaultCapacity);
    // The loop ends at 99999, so finding it last shows that the oldest entries are the ones
    // dropped.
    EXPECT_EQ(store().getWriteRecord().back(), (SettingsWrite{"turn", 99999}));

    store().clearWriteRecord();
    EXPECT_TRUE(store().getWriteRecord().empty());
    // Clearing the record leaves the settings themselves alone, and "a" keeps its second value.
    EXPECT_EQ(store().getIntegerForKey("a"), 2);
}

}  // namespace
}  // namespace engine::testing
