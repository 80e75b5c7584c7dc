// The debug log keeps its formatted lines in memory, up to its capacity.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogEcho(false);
        clearLog();
    }
    void TearDown() override { clearLog(); }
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

}  // namespace
}  // namespace engine
