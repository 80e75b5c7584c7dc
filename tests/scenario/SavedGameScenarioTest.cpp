// Saved games through the real executable: a hand-written save whose numbers stand at the ends of their
// ranges resumed, drawn and played on; a save on a full disk.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "tests/scenario/ScenarioSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::Json;

struct SavedBrick {
    const char *x, *y, *hp, *hpMax, *type;
};

/** The bricks file as a save writes it: five text entries per brick. */
std::string bricksFile(const std::vector<SavedBrick>& bricks) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const SavedBrick& b = bricks[i];
        const std::pair<const char*, const char*> entries[] = {
            {"posx", b.x}, {"posy", b.y}, {"poshp", b.hp}, {"poshpmax", b.hpMax}, {"bricktype", b.type}};
        for (const auto& [field, text] : entries) {
            xml += "\t<key>" + std::string(field) + std::to_string(i) + "</key>\n\t<string>" + text +
                   "</string>\n";
        }
    }
    return xml + "</dict>\n</plist>\n";
}

TEST(SavedGameScenario, AHandWrittenSaveAtTheEndsOfEveryRangeResumesDrawsAndPlaysOn) {
    scenario::TempFolder data("zantic-hostile-save");
    const std::vector<SavedBrick> bricks = {
        {"29.000000", "356.0000000", "-2147483648", "10", "0"},  // breaks at its first hit
        {"81.000000", "356.0000000", "2147483647", "2147483647", "0"},
        {"133.000000", "356.0000000", "0", "0", "1"},
        {"185.000000", "356.0000000", "-7", "-7", "0"},
        {"3e38", "356.0000000", "5", "5", "0"},  // far beyond the right wall
        {"237.000000", "-3e38", "5", "5", "0"},  // far below the ground line: the game is over
        {"-3e38", "3e38", "5", "5", "2"},
        {"291.000000", "304.0000000", "1", "1", "2"},
    };
    std::ofstream(data.path() / "FileName.plist") << bricksFile(bricks);
    // Counters that one more turn would push past the top, and no digest: a save written by hand.
    std::ofstream(data.path() / "settings.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>Brick_HP</key><integer>2147483647</integer>"
           "<key>Saved_Score</key><integer>2147483647</integer>"
           "<key>Total_Ball_Count</key><integer>10</integer>"
           "<key>Fire_Pos_X</key><integer>160</integer>"
           "<key>Index_Count</key><integer>8</integer>"
           "<key>SAVE_TUTORIAL</key><true/><key>PULL_TUTORIAL</key><integer>3</integer>"
           "</dict></plist>";
    const scenario::ScenarioRun run =
        scenario::runZantic({"--seed", "5"}, scenario::readScript("resume_and_play.txt"),
                            scenario::ScenarioOptions::onData(data.path()));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    const Json& resumed = run.dump("resumed.json")["scene"];
    ASSERT_EQ(resumed["bricks"].size(), bricks.size()) << "every describable brick comes back";
    EXPECT_EQ(resumed["bricks"][0]["hp"], INT_MIN);
    EXPECT_EQ(resumed["score"], INT_MAX);
    EXPECT_EQ(resumed["brickHP"], INT_MAX);
    // The brick below the ground line ends the first turn in a game over; the continue sets the field
    // back but keeps that brick, so the next turn ends the game for good. The counters stand at the top
    // of their range throughout.
    EXPECT_EQ(run.dump("over.json")["scene"]["gameState"], 3);
    const Json& played = run.dump("played.json")["scene"];
    EXPECT_EQ(played["isRetryUsed"], true);
    EXPECT_EQ(played["isResultShown"], true);
    EXPECT_EQ(played["score"], INT_MAX);
    EXPECT_GT(played["brickHP"], INT_MAX - 4) << "set back by three rows, then up by one a turn";
    for (const char* shot : {"resumed.png", "played.png"}) {
        const scenario::Picture picture(run.file(shot));
        EXPECT_GT(picture.countColours(), 2u) << shot;
    }
}

/** Exit status of a child that could not set up the file system it was to run on. */
constexpr int kCannotPrepare = 77;

/** Run in zantic's child before it starts: a private mount namespace in which `dataDir` is a small
    tmpfs holding copies of the files in `earlier` and filled to the last byte. A system that does not
    allow it (no root, no mount namespaces) ends the child with kCannotPrepare, saying why. */
std::function<void()> fullDiskWith(const fs::path& dataDir, const fs::path& earlier) {
    return [dataDir, earlier] {
        const auto fail = [](const char* step) {
            std::fprintf(stderr, "cannot make a full disk: %s: %s\n", step, std::strerror(errno));
            ::_exit(kCannotPrepare);
        };
        if (::unshare(CLONE_NEWNS) != 0) fail("unshare");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("private mounts");
        if (::mount("tmpfs", dataDir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) fail("mount");
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(earlier, error)) {
            fs::copy_file(entry.path(), dataDir / entry.path().filename(), error);
            if (error) fail("copy");
        }
        const int fd = ::open((dataDir / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) fail("filler");
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        if (errno != ENOSPC) fail("filling");
        ::close(fd);
    };
}

TEST(SavedGameScenario, ASaveOnAFullDiskSaysSoKeepsThePreviousSaveAndPlayGoesOn) {
    scenario::TempFolder earlier("zantic-earlier-save");
    const scenario::ScenarioRun first =
        scenario::runZantic({"--seed", "7"}, scenario::readScript("save_game.txt"),
                            scenario::ScenarioOptions::onData(earlier.path()));
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    const Json& saved = first.dump("saved.json");
    ASSERT_EQ(saved["scene"]["toast"]["text"], "Current status has been saved.");

    scenario::TempFolder mountPoint("zantic-full-disk");
    scenario::ScenarioOptions full = scenario::ScenarioOptions::onData(mountPoint.path());
    full.prepareChild = fullDiskWith(mountPoint.path(), earlier.path());
    const scenario::ScenarioRun run =
        scenario::runZantic({"--seed", "3"}, scenario::readScript("save_on_full_disk.txt"), full);
    if (run.exitStatus == kCannotPrepare) GTEST_SKIP() << run.stderrText;
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    // The failure is told, and the store still holds the earlier save's counters.
    const Json& failed = run.dump("failed.json");
    EXPECT_EQ(failed["scene"]["toast"]["text"], "Could not save the current status.");
    EXPECT_EQ(failed["scene"]["gameState"], 1);
    for (const char* key : {"Brick_HP", "Total_Ball_Count", "Saved_Score", "Fire_Pos_X", "Retry_Used",
                            "Index_Count", "Bricks_Digest"}) {
        EXPECT_EQ(failed["store"][key], saved["store"][key]) << key;
    }
    // Play goes on: the volley after it ends its turn.
    EXPECT_EQ(run.dump("played.json")["scene"]["score"], failed["scene"]["score"].get<int>() + 1);
    // The earlier save resumes whole.
    const Json& resumed = run.dump("resumed.json")["scene"];
    EXPECT_EQ(resumed["bricks"], saved["scene"]["bricks"]);
    EXPECT_EQ(resumed["score"], saved["scene"]["score"]);
    // Everything went to the private file system; nothing reached the folder under it.
    EXPECT_TRUE(fs::is_empty(mountPoint.path()));
}

TEST(SavedGameScenario, ASecondCopyOnTheSameDataFolderPlaysButWritesNothingThere) {
    scenario::TempFolder data("zantic-two-copies");
    const scenario::ScenarioRun earlier =
        scenario::runZantic({"--seed", "7"}, scenario::readScript("save_game.txt"),
                            scenario::ScenarioOptions::onData(data.path()));
    ASSERT_EQ(earlier.exitStatus, 0) << earlier.stderrText;
    const Json& saved = earlier.dump("saved.json")["scene"];
    ASSERT_EQ(saved["toast"]["text"], "Current status has been saved.");

    // The first copy stays at its title menu, holding the folder, while the second one plays.
    scenario::ZanticProcess first;
    ASSERT_TRUE(first.start({"--max-ticks", "100000000"}, "@1 dump up.json\n",
                            scenario::ScenarioOptions::onData(data.path())));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(first.workDir() / "up.json") && !first.hasEnded() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(first.workDir() / "up.json")) << "the first copy did not start";
    // Every file of the folder but the log, which the first copy may go on writing.
    const auto folderFiles = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(data.path())) {
            if (entry.path().filename() != "zantic.log")
                files[entry.path().filename()] = scenario::readFile(entry.path());
        }
        return files;
    };
    const std::map<std::string, std::string> before = folderFiles();
    const std::string firstLog = scenario::readFile(data.path() / "zantic.log");

    const scenario::ScenarioRun second =
        scenario::runZantic({"--seed", "3"}, scenario::readScript("save_on_full_disk.txt"),
                            scenario::ScenarioOptions::onData(data.path()));
    ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
    EXPECT_EQ(second.dump("failed.json")["scene"]["toast"]["text"], "Could not save the current status.");
    const std::string told = "another copy of zantic is using the data folder";
    std::size_t toldCount = 0;
    for (std::size_t at = second.stderrText.find(told); at != std::string::npos;
         at = second.stderrText.find(told, at + 1))
        ++toldCount;
    EXPECT_EQ(toldCount, 1u) << second.stderrText;
    EXPECT_NE(second.dump("failed.json")["log"].dump().find(told), std::string::npos);
    // It reads the player's save, and leaves every file of the folder as it was.
    EXPECT_EQ(second.dump("resumed.json")["scene"]["bricks"], saved["bricks"]);
    EXPECT_EQ(folderFiles(), before);
    const std::string log = scenario::readFile(data.path() / "zantic.log");
    EXPECT_EQ(log.rfind(firstLog, 0), 0u) << "the first copy's log goes on:\n" << log;
    EXPECT_EQ(log.find(told), std::string::npos) << log;

    // Where notices show, the second copy says it over its title menu.
    const scenario::ScenarioRun shown = scenario::runZantic(
        {"--show-notices"}, "@30 dump told.json\n@31 quit\n", scenario::ScenarioOptions::onData(data.path()));
    const std::vector<std::string> notice = scenario::noticeTexts(shown.dump("told.json"));
    ASSERT_FALSE(notice.empty()) << shown.stderrText;
    EXPECT_EQ(notice.front(), "Zantic is already running");
    EXPECT_NE(std::find(notice.begin(), notice.end(), data.path().string() + "/"), notice.end());

    // The system gives the folder up with the first copy, however it ends: the next copy saves.
    first.kill();
    const scenario::ScenarioRun third =
        scenario::runZantic({"--seed", "3"}, scenario::readScript("save_game.txt"),
                            scenario::ScenarioOptions::onData(data.path()));
    ASSERT_EQ(third.exitStatus, 0) << third.stderrText;
    EXPECT_EQ(third.dump("saved.json")["scene"]["toast"]["text"], "Current status has been saved.");
    EXPECT_EQ(third.stderrText.find(told), std::string::npos) << third.stderrText;
}

}  // namespace
