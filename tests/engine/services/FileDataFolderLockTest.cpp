// The data folder's lock: one holder at a time, given up on release, and a lock file that is no file.
#include <sys/stat.h>

#include "ServicesTestSupport.h"
#include "engine/services/FileDataFolderLock.h"

namespace engine::testing {
namespace {

using FileDataFolderLockTest = ServicesTest;
using Outcome = DataFolderLock::Outcome;

TEST_F(FileDataFolderLockTest, OneHolderAtATime) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "emscripten's flock grants every lock, as no other process shares its file system; the "
                    "page keeps one writer with the browser's own locks";
#endif
    FileDataFolderLock first, second;
    std::string problem;
    ASSERT_EQ(first.acquire(_folder, problem), Outcome::Taken) << problem;
    // Each lock is its own open file, so a second holder in one process is refused as another would be.
    EXPECT_EQ(second.acquire(_folder, problem), Outcome::HeldElsewhere);
    first.release();
    EXPECT_EQ(second.acquire(_folder, problem), Outcome::Taken) << problem;
    EXPECT_EQ(first.acquire(_folder, problem), Outcome::HeldElsewhere);
}

TEST_F(FileDataFolderLockTest, ALockFileThatCannotBeMadeIsUnavailableNeverWaitedFor) {
    const std::string path = pathOf(FileDataFolderLock::kFileName);
    for (const bool fifo : {false, true}) {
#ifdef __EMSCRIPTEN__
        if (fifo) GTEST_SKIP() << "emscripten's file system reports a FIFO as a regular file";
#endif
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        std::filesystem::remove_all(path);
        if (fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            std::filesystem::create_directory(path);
        }
        FileDataFolderLock lock;
        std::string problem;
        EXPECT_EQ(lock.acquire(_folder, problem), Outcome::Unavailable);
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace engine::testing
