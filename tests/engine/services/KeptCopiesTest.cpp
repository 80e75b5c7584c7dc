// Copies kept beside the player's files, and the leftovers of writes a crash cut short.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/services/KeptCopies.h"

namespace engine::testing {
namespace {

using KeptCopiesTest = ServicesTest;

// Checks how copies and temporaries beside a settings file are named, kept and cleared, by
// comparing the test folder's whole listing with the names expected. Copies under one suffix share
// one count, whether a file was moved or bytes were written: the first takes the plain suffix, the
// next ones -2 and -3. Temporaries carry a process id at the end of their name, and that id
// decides which of them a start-up may remove.
TEST_F(KeptCopiesTest, KeptCopiesNeverReplaceOneAnother) {
    const std::string path = pathOf("settings.plist");
    std::string aside;
    for (const char* bytes : {"first", "second"}) {
        writeText(path, bytes);
        ASSERT_TRUE(KeptCopies::moveAside(path, ".corrupt", aside));
    }
    EXPECT_EQ(aside, path + ".corrupt-2");
    // The second move has already taken settings.plist away, so this copy is made from the bytes
    // passed in and needs no file at the path.
    ASSERT_TRUE(KeptCopies::writeAside(path, ".corrupt", "third", aside));
    EXPECT_EQ(aside, path + ".corrupt-3");
    ASSERT_TRUE(KeptCopies::writeAside(path, ".kept", "fourth", aside));
    EXPECT_EQ(aside, path + ".kept");

    EXPECT_EQ(listFolder(_folder),
              (std::vector<std::string>{"settings.plist.corrupt", "settings.plist.corrupt-2",
                                        "settings.plist.corrupt-3", "settings.plist.kept"}));
    EXPECT_EQ(readText(path + ".corrupt"), "first");
    EXPECT_EQ(readText(path + ".corrupt-2"), "second");
    EXPECT_EQ(readText(path + ".corrupt-3"), "third");
    // With nothing left at the path the move must fail, and errno has to be read before another
    // call can change it.
    EXPECT_FALSE(KeptCopies::moveAside(path, ".corrupt", aside));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(KeptCopiesTest, StartUpRemovesOnlyTheTemporariesOfDeadWriters) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser has no other processes: no fork, and every process id is the same";
#endif
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it inherited
    // from the test program. The wait below then reaps it, since an unreaped child would still
    // hold its process id.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = "settings.plist.tmp-" + std::to_string(child);
    const std::string ours = "settings.plist.tmp-" + std::to_string(::getpid());
    const std::string living = "settings.plist.tmp-1";  // init runs as long as the machine does
    const std::string deadOther = "leaderboard.plist.tmp-" + std::to_string(child);
    for (const std::string& name : {dead, ours, living, deadOther, std::string("settings.plist.tmp-12x"),
                                    std::string("other.plist.tmp-1234567")})
        writeText(pathOf(name), "partial");
    std::filesystem::create_directory(pathOf("settings.plist.tmp-7"));

    // The three removed are dead, ours and deadOther, so a leftover with this process's own id
    // goes too. Process 1 is alive, 12x is no number, other.plist was not asked for and tmp-7 is a
    // folder.
    EXPECT_EQ(KeptCopies::removeStaleTemporaries({"settings.plist", "leaderboard.plist"}), 3);
    EXPECT_EQ(listFolder(_folder),
              (std::vector<std::string>{"other.plist.tmp-1234567", "settings.plist.tmp-1",
                                        "settings.plist.tmp-12x", "settings.plist.tmp-7"}));
}

}  // namespace
}  // namespace engine::testing
