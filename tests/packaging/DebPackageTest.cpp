// The Debian package of this build tree: its control data (its dependencies computed from the libraries the
// game links), its file list under /usr where Debian's menus look, and the game it holds, run from a
// throwaway root it is unpacked into.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/packaging/PackagingTestSupport.h"

namespace {

namespace fs = std::filesystem;
using packaging_test::entryValue;
using packaging_test::runTool;
using packaging_test::ToolRun;

// Strips only trailing newlines and spaces, since a tool's output ends in a newline that would
// break the exact comparisons and the file name built below. An empty or all-blank text comes back
// empty.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

TEST(DebPackage, HoldsTheGameUnderUsrWithTheDependenciesOfTheLibrariesItLinks) {
    // GTEST_SKIP returns from the test body, so the first missing tool ends the test.
    // dpkg-shlibdeps is never called here directly: cpack needs it to work out the dependencies.
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"}) {
        if (!scenario::isOnPath(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
    scenario::TempFolder folder("zantic-deb");
    // The configuration comes from the build tree, but -B sends the package to the temporary
    // folder, so the tree gains no files. Packing gets 300 seconds instead of the default 120; a
    // run that overstays has no status, which is unequal to 0 and fails the assertion.
    const ToolRun pack = runTool(
        {"cpack", "-G", "DEB", "--config", (packaging_test::buildTree() / "CPackConfig.cmake").string(), "-B",
         (folder.path() / "out").string()},
        folder.path(), {}, folder.path(), 300);
    ASSERT_EQ(pack.status, 0) << pack.output();
    const std::string version = trimmed(runTool({ZANTIC_BINARY, "--version"}, folder.path()).out);
    // This must hold before substr(7) below, which drops the seven characters of "zantic " and
    // would throw on a shorter text. With "zantic 1.2" on amd64 the file looked for is
    // zantic_1.2_amd64.deb.
    ASSERT_EQ(version.rfind("zantic ", 0), 0u) << version;
    const std::string architecture = trimmed(runTool({"dpkg", "--print-architecture"}, folder.path()).out);
    const fs::path deb =
        folder.path() / "out" / ("zantic_" + version.substr(7) + "_" + architecture + ".deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << pack.output();

    const auto field = [&](const char* name) {
        return trimmed(runTool({"dpkg-deb", "--field", deb.string(), name}, folder.path()).out);
    };
    EXPECT_EQ(field("Package"), "zantic");
    EXPECT_EQ(field("Version"), version.substr(7));
    EXPECT_EQ(field("Architecture"), architecture);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Recommends"), "fonts-noto-cjk");
    const std::string depends = field("Depends");
    // The " (" makes each entry match a whole package name with a version bound: "libc6 (>= 2.34)"
    // matches, while "libc6-dev" or a bare "libc6" does not.
    for (const char* library : {"libc6 (", "libstdc++6 (", "libsdl2-2.0-0 (", "libsdl2-ttf-2.0-0 (",
                                "libmpg123-0 (", "libplist3 (", "libfontconfig1 ("}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }
    // Players need the run-time libraries, not the development packages the game is built with.
    EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;

    // Every file under /usr, in the folders Debian's menus, icon theme and documentation are read from.
    const std::string contents = runTool({"dpkg-deb", "--contents", deb.string()}, folder.path()).out;
    std::istringstream lines(contents);
    std::vector<std::string> files;
    for (std::string line; std::getline(lines, line);) {
        // A listing line ends in the path, as in "-rw-r--r-- root/root 12 ... ./usr/bin/zantic";
        // the match is on the space, so path + 1 starts at "./usr". Folders, whose mode starts
        // with 'd', are left out because "./" itself would fail the prefix check below.
        const std::size_t path = line.find(" ./");
        if (path != std::string::npos && line[0] != 'd') files.push_back(line.substr(path + 1));
    }
    // This loop passes on an empty list; the expected names after it are what catch a listing that
    // gave no files.
    for (const std::string& file : files) EXPECT_EQ(file.rfind("./usr/", 0), 0u) << file;
    for (const char* expected :
         {"./usr/bin/zantic", "./usr/share/applications/zantic.desktop",
          "./usr/share/icons/hicolor/256x256/apps/zantic.png", "./usr/share/doc/zantic/copyright",
          "./usr/share/zantic/assets/res/image.plist", "./usr/share/zantic/assets/fonts/arial.ttf",
          "./usr/share/zantic/assets/sounds/menu.mp3"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected << "\n"
                                                                                << contents;
    }

    const fs::path root = folder.path() / "root";
    // Extracting only unpacks the files: it needs no root rights, installs no dependencies and
    // leaves the machine's package database alone.
    ASSERT_EQ(runTool({"dpkg-deb", "--extract", deb.string(), root.string()}, folder.path()).status, 0);
    const ToolRun installed = runTool({(root / "usr/bin/zantic").string(), "--version"}, folder.path());
    EXPECT_EQ(installed.status, 0) << installed.output();
    EXPECT_EQ(trimmed(installed.out), version);
    // /usr/bin is on the PATH and /usr/share/icons is the theme's: the entry names both by name.
    const std::string entry = scenario::readFile(root / "usr/share/applications/zantic.desktop");
    EXPECT_EQ(entryValue(entry, "Name"), "Zantic");
    EXPECT_EQ(entryValue(entry, "Exec"), "zantic");
    EXPECT_EQ(entryValue(entry, "Icon"), "zantic");
    const std::string copyright = scenario::readFile(root / "usr/share/doc/zantic/copyright");
    for (const char* licence : {"MIT License", "SIL Open Font License", "Liberation Sans", "Comic Neue"}) {
        EXPECT_NE(copyright.find(licence), std::string::npos) << licence;
    }
}

}  // namespace
