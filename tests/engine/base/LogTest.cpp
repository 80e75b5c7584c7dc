// The log keeps its formatted lines of every level in memory, up to its capacity, and in its file; stderr
// gets only those at the echo level or above.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"

#include <unistd.h>

namespace engine {
namespace {

// Checks that lines of every level reach the log's memory and, while one is open, its file, and
// that the echo level filters stderr alone. The log is shared by the whole process, so the fixture
// empties it around each test, silences the echo before it, and afterwards closes the file and
// restores the echo. One helper writes a line per level, which the stderr and file tests compare
// as exact text.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogEcho(false);
        clearLog();
    }
    void TearDown() override {
        // Runs even when a fatal assertion ended the test early, so an open file cannot collect
        // the next test's lines.
        closeLogFile();
        setLogEcho(true);
        clearLog();
    }
};

TEST_F(LogTest, KeepsFormattedLines) {
    log("ball %d at (%.1f, %s)", 3, 2.5, "top");
    log("%s", std::string(1000, 'x').c_str());  // longer than any fixed buffer
    logError("sheet %s missing", "res/image.plist");
    const auto lines = getLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ball 3 at (2.5, top)");
    EXPECT_EQ(lines[1].size(), 1000u);
    EXPECT_EQ(lines[2], "error: sheet res/image.plist missing");
}

TEST_F(LogTest, DropsTheOldestLinesBeyondTheCapacity) {
    const std::size_t capacity = getLogCapacity();
    for (std::size_t i = 0; i < capacity + 5; ++i) log("line %zu", i);
    const auto lines = getLogLines();
    ASSERT_EQ(lines.size(), capacity);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(capacity + 4));
}

void writeOneOfEach() {
    log("btn tag %d", 4);
    logInfo("removed %s", "x.tmp-1");
    logWarning("no sound: %s", "no device");
    logError("sheet %s missing", "res/image.plist");
}

TEST_F(LogTest, StderrGetsTheLevelsFromTheEchoLevelUpAndTheMemoryKeepsThemAll) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "emscripten's file system does not give fd 2 back after the capture's dup2, so what "
                    "is printed afterwards lands in the next file opened";
#endif
    const std::vector<std::pair<LogLevel, std::string>> cases = {
        {LogLevel::Warning, "warning: no sound: no device\nerror: sheet res/image.plist missing\n"},
        {LogLevel::Debug,
         "btn tag 4\nremoved x.tmp-1\nwarning: no sound: no device\nerror: sheet res/image.plist missing\n"},
        {LogLevel::Error, "error: sheet res/image.plist missing\n"},
    };
    for (const auto& [level, printed] : cases) {
        clearLog();
        // The fixture switched the echo off; setting a level has to switch it on again from that
        // level up.
        setLogEchoLevel(level);
        ::testing::internal::CaptureStderr();
        writeOneOfEach();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), printed) << static_cast<int>(level);
        EXPECT_EQ(getLogLines(),
                  (std::vector<std::string>{"btn tag 4", "removed x.tmp-1", "warning: no sound: no device",
                                            "error: sheet res/image.plist missing"}));
    }
    // The last case left the level at Error, so Warning here shows that switching the echo on
    // restores the default.
    setLogEcho(true);
    EXPECT_EQ(getLogEchoLevel(), LogLevel::Warning);  // the default: a normal run prints real problems only
}

TEST_F(LogTest, TheLogFileHoldsTheLinesFromBeforeItOpenedAndEveryLineAfter) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zantic-log-test-" + std::to_string(::getpid()));
    // Old content that must be gone afterwards: opening the log replaces the file instead of
    // appending to it.
    std::ofstream(path) << "the last run's lines\n";
    log("before");
    ASSERT_TRUE(openLogFile(path.string()));
    setLogEcho(false);
    writeOneOfEach();
    closeLogFile();
    // Logged after the close, so it must be missing from the text compared below.
    log("after");
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(),
              "before\nbtn tag 4\nremoved x.tmp-1\nwarning: no sound: no device\n"
              "error: sheet res/image.plist missing\n");
    EXPECT_FALSE(openLogFile("/no-such-folder/zantic.log"));
}

}  // namespace
}  // namespace engine
