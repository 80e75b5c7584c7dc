// Installing into a fresh prefix: the game, its assets, the menu entry, the icon and the licences land in
// the usual places, and the installed game plays from wherever the prefix is moved to; under the prefixes
// the desktop searches by itself the menu entry names the game and the icon by name.
#include <string>
#include <vector>

#include "tests/packaging/PackagingTestSupport.h"

namespace {

namespace fs = std::filesystem;
using packaging_test::entryValue;
using packaging_test::runTool;
using packaging_test::ToolRun;

TEST(Install, AFreshPrefixGetsTheGameItsAssetsAMenuEntryAndAnIconAndPlaysWhereverItIsMoved) {
    scenario::TempFolder root("zantic-install");
    const fs::path prefix = root.path() / "prefix";
    const ToolRun install =
        runTool({"cmake", "--install", packaging_test::buildTree().string(), "--prefix", prefix.string()},
                root.path());
    ASSERT_EQ(install.status, 0) << install.output();

    for (const char* file :
         {"bin/zantic", "share/zantic/assets/res/image.plist", "share/zantic/assets/res/icon.png",
          "share/zantic/assets/fonts/arial.ttf", "share/zantic/assets/fonts/arial.LICENSE.txt",
          "share/zantic/assets/sounds/intrometal.mp3", "share/applications/zantic.desktop",
          "share/icons/hicolor/256x256/apps/zantic.png", "share/doc/zantic/copyright"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    EXPECT_EQ(::access((prefix / "bin/zantic").c_str(), X_OK), 0);

    // The menu entry starts the installed game and shows the installed icon, a 256-pixel square.
    const fs::path entryFile = prefix / "share/applications/zantic.desktop";
    const std::string entry = scenario::readFile(entryFile);
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_EQ(entryValue(entry, "Type"), "Application");
    EXPECT_EQ(entryValue(entry, "Name"), "Zantic");
    EXPECT_EQ(entryValue(entry, "Exec"), (prefix / "bin/zantic").string());
    EXPECT_EQ(entryValue(entry, "Icon"), (prefix / "share/icons/hicolor/256x256/apps/zantic.png").string());
    const scenario::Picture icon(entryValue(entry, "Icon"));
    EXPECT_EQ(icon.getWidth(), 256);
    EXPECT_EQ(icon.getHeight(), 256);
    if (scenario::isOnPath("desktop-file-validate")) {
        const ToolRun validate = runTool({"desktop-file-validate", entryFile.string()}, root.path());
        EXPECT_EQ(validate.status, 0) << validate.output();
        EXPECT_EQ(validate.output(), "");
    }

    // Moved elsewhere and started from a third folder, the game still finds everything it loads.
    const fs::path moved = root.path() / "moved prefix";
    fs::rename(prefix, moved);
    const fs::path work = root.path() / "work";
    fs::create_directories(work);
    std::ofstream(root.path() / "script.txt") << "@70 tap 160 100\n@130 shot game.png\n@130 dump game.json\n"
                                                 "@131 quit\n";
    const ToolRun game =
        runTool({(moved / "bin/zantic").string(), "--headless", "--seed", "1", "--data-dir",
                 (root.path() / "data").string(), "--script", (root.path() / "script.txt").string()},
                root.path(), {"ZANTIC_ASSETS="}, work);
    ASSERT_EQ(game.status, 0) << game.output();
    EXPECT_EQ(game.output().find("error:"), std::string::npos) << game.output();
    const scenario::Json dump = scenario::Json::parse(scenario::readFile(work / "game.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"]["gameState"], 1);
    EXPECT_EQ(dump["scene"]["ballCountLabel"]["text"], "X10");
    const scenario::Picture shot(work / "game.png");
    ASSERT_TRUE(shot.isLoaded());
    EXPECT_GE(shot.countColours(), 16u) << "the game drew (nearly) nothing";
}

TEST(Install, UnderAPrefixTheDesktopSearchesTheMenuEntryNamesTheGameAndTheIconByName) {
    scenario::TempFolder home("zantic-home");
    // ~/.local, with a trailing slash as a shell's completion leaves it.
    const ToolRun install = runTool({"cmake", "--install", packaging_test::buildTree().string(), "--prefix",
                                     (home.path() / ".local/").string()},
                                    home.path(), {"HOME=" + home.path().string()});
    ASSERT_EQ(install.status, 0) << install.output();
    const std::string entry = scenario::readFile(home.path() / ".local/share/applications/zantic.desktop");
    EXPECT_EQ(entryValue(entry, "Exec"), "zantic") << entry;
    EXPECT_EQ(entryValue(entry, "Icon"), "zantic") << entry;
    EXPECT_TRUE(fs::is_regular_file(home.path() / ".local/share/icons/hicolor/256x256/apps/zantic.png"));
}

}  // namespace
