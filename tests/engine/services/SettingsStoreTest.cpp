// The settings file: persistence by flush, typed reads, and keeping a corrupt file for the player.
#include <string>
#include <vector>

#include "ServicesTestSupport.h"

namespace engine::testing {
namespace {

class SettingsStoreTest : public ServicesTest {
  protected:
    SettingsStore& store() { return SettingsStore::getInstance(); }
    std::string settingsPath() const { return pathOf("settings.plist"); }
    std::string corruptPath() const { return pathOf("settings.plist.corrupt"); }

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
    EXPECT_NE(xml.find("<key>bestScore</key>\n\t<integer>1234</integer>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>-7</integer>"), std::string::npos);
    EXPECT_NE(xml.find("<key>soundOn</key>\n\t<true/>"), std::string::npos);
    EXPECT_NE(xml.find("<key>vibrate</key>\n\t<false/>"), std::string::npos);

    store().resetForTests();
    const std::map<std::string, SettingsValue> expected = {
        {"bestScore", 1234}, {"offset", -7}, {"soundOn", true}, {"vibrate", false}};
    EXPECT_EQ(store().getAll(), expected);
    EXPECT_EQ(listFolder(_folder), std::vector<std::string>{"settings.plist"});
}

TEST_F(SettingsStoreTest, OnlyFlushPersists) {
    store().setIntegerForKey("level", 3);
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(settingsPath()));
    store().reload();
    EXPECT_FALSE(store().hasKey("level"));

    store().setIntegerForKey("level", 3);
    ASSERT_TRUE(store().flush());
    store().setIntegerForKey("level", 4);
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
    EXPECT_EQ(store().getIntegerForKey("t", 9), 1);
    EXPECT_EQ(store().getIntegerForKey("f", 9), 0);
    EXPECT_FALSE(store().getBoolForKey("zero", true));
    EXPECT_TRUE(store().getBoolForKey("seven"));
    EXPECT_TRUE(store().getBoolForKey("minus"));
}

TEST_F(SettingsStoreTest, ReloadFollowsTheWritablePath) {
    store().setIntegerForKey("where", 1);
    ASSERT_TRUE(store().flush());

    FileUtils::getInstance().setWritablePath(pathOf("other"));
    store().reload();
    EXPECT_FALSE(store().hasKey("where"));
    EXPECT_EQ(store().getFilePath(), pathOf("other/settings.plist"));

    FileUtils::getInstance().setWritablePath(_folder);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("where"), 1);
}

TEST_F(SettingsStoreTest, LoadsIntegersAndBooleansAndSkipsOtherValues) {
    writeText(settingsPath(),
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>kept</key><integer>5</integer><key>flag</key><true/>"
              "<key>name</key><string>x</string><key>huge</key><integer>99999999999</integer>"
              "</dict></plist>");
    const std::map<std::string, SettingsValue> expected = {{"kept", 5}, {"flag", true}};
    EXPECT_EQ(store().getAll(), expected);
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(corruptPath()));
}

TEST_F(SettingsStoreTest, UnparsableFileIsMovedAsideBeforeANewOneIsWritten) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "\x01\x02 this is not a property list"},
        {"empty", ""},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>bestScore</key><integ"},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeText(corruptPath(), "an older corrupt copy");
        writeText(settingsPath(), bytes);
        store().resetForTests();
        clearLog();

        EXPECT_EQ(store().getIntegerForKey("bestScore", 11), 11);
        EXPECT_EQ(readText(corruptPath()), bytes);
        EXPECT_TRUE(logMentions(settingsPath(), corruptPath()));

        store().setIntegerForKey("bestScore", 12);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(readText(corruptPath()), bytes);
        store().resetForTests();
        EXPECT_EQ(store().getIntegerForKey("bestScore"), 12);
    }
}

TEST_F(SettingsStoreTest, UnparsableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    writeText(settingsPath(), "garbage");
    // A non-empty folder in the way makes the rename fail, whoever runs the test.
    std::filesystem::create_directories(corruptPath() + "/occupied");

    store().setBoolForKey("soundOn", true);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(readText(settingsPath()), "garbage");
    EXPECT_TRUE(logMentions(settingsPath(), corruptPath()));

    std::filesystem::remove_all(corruptPath());
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(readText(corruptPath()), "garbage");
    store().resetForTests();
    EXPECT_TRUE(store().getBoolForKey("soundOn"));
}

TEST_F(SettingsStoreTest, WriteRecordKeepsEverySetInOrder) {
    store().setIntegerForKey("a", 1);
    store().setBoolForKey("b", true);
    store().setIntegerForKey("a", 2);
    const std::vector<SettingsWrite> expected = {{"a", 1}, {"b", true}, {"a", 2}};
    EXPECT_EQ(store().getWriteRecord(), expected);

    store().clearWriteRecord();
    EXPECT_TRUE(store().getWriteRecord().empty());
    EXPECT_EQ(store().getIntegerForKey("a"), 2);
}

}  // namespace
}  // namespace engine::testing
