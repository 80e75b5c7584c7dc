// The set-up scripts on a machine where nothing is installed yet (dpkg-query, apt-get, sudo, npm and
// cmake stood in for by scripts that note how they were called): a player's set-up asks for the player's
// packages alone, a developer's for the rest too, and a failed installation stops scripts/play with its
// error before anything is built.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/packaging/PackagingTestSupport.h"

namespace {

namespace fs = std::filesystem;
using packaging_test::runTool;
using packaging_test::ToolRun;

class SetUpScript : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder must exist before the first standIn call, because an ofstream does not create
        // it.
        fs::create_directories(bin());
        // Every package reads as missing.
        standIn("dpkg-query", "exit 1");
        // The call is noted before the failure is decided, so a failed installation is recorded
        // too. APT_FAILS affects only "install"; other subcommands still succeed.
        standIn("apt-get",
                "echo \"apt-get $*\" >>\"$CALLS\"\n"
                "if [ \"$1\" = install ] && [ -n \"${APT_FAILS:-}\" ]; then\n"
                "  echo 'E: Unable to locate package libsdl2-dev' >&2\n"
                "  exit 100\n"
                "fi");
        standIn("sudo", "exec \"$@\"");
        standIn("npm", "echo \"npm $*\" >>\"$CALLS\"");
        // Fails after noting the call, so a script that gets as far as cmake cannot go on to a
        // real build.
        standIn("cmake", "echo \"cmake $*\" >>\"$CALLS\"\nexit 1");
    }

    fs::path bin() const { return _folder.path() / "bin"; }
    fs::path calls() const { return _folder.path() / "calls.txt"; }

    void standIn(const std::string& name, const std::string& body) {
        const fs::path path = bin() / name;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before it is made executable and run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    ToolRun run(const std::string& script, const std::vector<std::string>& arguments,
                std::vector<std::string> environment = {}) {
        std::vector<std::string> command = {(fs::path(ZANTIC_SOURCE_DIR) / "scripts" / script).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        environment.push_back("PATH=" + bin().string() + ":" + std::getenv("PATH"));
        environment.push_back("CALLS=" + calls().string());
        return runTool(command, _folder.path(), environment);
    }

    /** The packages of the `apt-get install` call; empty when there was none. */
    std::set<std::string> installed() const {
        std::istringstream lines(scenario::readFile(calls()));
        std::string line;
        while (std::getline(lines, line)) {
            // Only the first install call counts. Its 16-character prefix is cut off and words
            // starting with '-' are dropped as options, so "apt-get install -y cmake xvfb" gives
            // cmake and xvfb. An option's value written as a separate word would be taken for a
            // package.
            if (line.rfind("apt-get install ", 0) != 0) continue;
            std::istringstream words(line.substr(16));
            std::set<std::string> packages;
            for (std::string word; words >> word;) {
                if (word[0] != '-') packages.insert(word);
            }
            return packages;
        }
        return {};
    }

    // GoogleTest makes a new fixture object for each test, so each one starts with its own folder
    // and no calls noted.
    scenario::TempFolder _folder{"zantic-setup"};
};

// What the game links and shows, and what only the developers' builds and tests need.
const std::vector<std::string> kPlayerPackages = {
    "build-essential", "cmake",         "pkg-config",         "libsdl2-dev",
    "libsdl2-ttf-dev", "libmpg123-dev", "libplist-dev",       "libfontconfig-dev",
    "libfreetype-dev", "libstb-dev",    "nlohmann-json3-dev", "fonts-noto-cjk"};
// Must share no name with the player's list: the player's test expects those packages present and
// these absent.
const std::vector<std::string> kDeveloperPackages = {"default-jdk-headless",
                                                     "libgtest-dev",
                                                     "libbenchmark-dev",
                                                     "libsdl2-image-dev",
                                                     "valgrind",
                                                     "clang",
                                                     "xvfb",
                                                     "xdotool"};

TEST_F(SetUpScript, APlayersSetUpAsksForThePlayersPackagesAlone) {
    const ToolRun setup = run("setup", {});
    ASSERT_EQ(setup.status, 0) << setup.output();
    const std::set<std::string> packages = installed();
    for (const std::string& p : kPlayerPackages) EXPECT_TRUE(packages.count(p)) << p;
    for (const std::string& p : kDeveloperPackages) EXPECT_FALSE(packages.count(p)) << p;
    EXPECT_EQ(scenario::readFile(calls()).find("npm"), std::string::npos);
}

TEST_F(SetUpScript, ThePagesSetUpAsksForItsCompilerAndNoneOfTheDesktopsLibraries) {
    const ToolRun setup = run("setup", {"web"});
    ASSERT_EQ(setup.status, 0) << setup.output();
    const std::set<std::string> packages = installed();
    for (const char* p : {"emscripten", "cmake", "libstb-dev", "nlohmann-json3-dev"})
        EXPECT_TRUE(packages.count(p)) << p;
    for (const char* p : {"libsdl2-dev", "libplist-dev", "chromium", "default-jdk-headless"})
        EXPECT_FALSE(packages.count(p)) << p;
    EXPECT_EQ(scenario::readFile(calls()).find("npm"), std::string::npos);
}

TEST_F(SetUpScript, ADevelopersSetUpAsksForEverything) {
    const ToolRun setup = run("setup", {"developer"});
    ASSERT_EQ(setup.status, 0) << setup.output();
    const std::set<std::string> packages = installed();
    for (const auto* list : {&kPlayerPackages, &kDeveloperPackages}) {
        for (const std::string& p : *list) EXPECT_TRUE(packages.count(p)) << p;
    }
    // Runs after the packages were read, because both runs append to the same calls file. An
    // unknown role has its own exit status, 2, and is named in the error.
    const ToolRun unknown = run("setup", {"tester"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown role \"tester\""), std::string::npos) << unknown.output();
}

TEST_F(SetUpScript, AFailedInstallationStopsPlayWithItsErrorBeforeAnythingIsBuilt) {
    const ToolRun play = run("play", {"--version"}, {"APT_FAILS=1"});
    EXPECT_EQ(play.status, 1) << play.output();
    EXPECT_NE(play.err.find("E: Unable to locate package libsdl2-dev"), std::string::npos) << play.output();
    EXPECT_NE(play.err.find("scripts/setup: apt-get could not install"), std::string::npos) << play.output();
    EXPECT_NE(play.err.find("scripts/play: the set-up failed"), std::string::npos) << play.output();
    // The added newline lets a cmake call on the very first line match "\ncmake ". Searching for
    // "cmake " alone would also hit the package of that name in the apt-get install line.
    const std::string calls = "\n" + scenario::readFile(this->calls());
    EXPECT_EQ(calls.find("\ncmake "), std::string::npos) << calls;
}

}  // namespace
