// zantic killed (SIGKILL) at random moments while it saves in a loop, round after round on the same data
// folder: after every kill the game resumes the save that was there before or one the loop made, whole
// and with its own counters, and no settings file is ever found damaged.
//
// A save takes a few milliseconds of the loop's twenty, so a kill at a random time of the run would
// seldom cut one short: each round watches the data folder and kills at a random moment of the first
// milliseconds after one of the first saves began. The suite runs a few rounds; scripts/kill-saves runs
// as many as asked (ZANTIC_SAVE_KILL_ROUNDS), from a chosen seed of kill moments (ZANTIC_SAVE_KILL_SEED).
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "tests/scenario/ScenarioSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::Json;

const char* const kSaveKeys[] = {"Brick_HP",   "Total_Ball_Count", "Saved_Score",  "Fire_Pos_X",
                                 "Retry_Used", "Index_Count",      "Bricks_Digest"};

/** One saved game as the game shows it: the saved-game keys of the store and the field's bricks. */
struct Save {
    Json counters = Json::object();
    Json bricks = Json::array();
};

Save saveOf(const Json& store, const Json& bricks) {
    Save save;
    for (const char* key : kSaveKeys) save.counters[key] = store.contains(key) ? store[key] : Json(nullptr);
    save.bricks = bricks;
    return save;
}

/** The same bricks, positions to the six decimals the file keeps. */
bool sameBricks(const Json& a, const Json& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (const char* field : {"hp", "hpMax", "type"}) {
            if (a[i][field] != b[i][field]) return false;
        }
        for (const char* field : {"x", "y"}) {
            if (std::abs(a[i][field].get<double>() - b[i][field].get<double>()) > 1e-4) return false;
        }
    }
    return true;
}

/** Which of `known` it is, or none. */
std::optional<std::size_t> find(const std::vector<Save>& known, const Save& save) {
    for (std::size_t k = 0; k < known.size(); ++k) {
        if (known[k].counters == save.counters && sameBricks(known[k].bricks, save.bricks)) return k;
    }
    return std::nullopt;
}

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

/** Names in the folder that contain `part`. */
std::vector<std::string> namesWith(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
}

/** A data folder whose tutorial is over, so that every run of a script draws the same fields. */
void prepareDataFolder(const fs::path& folder) {
    std::ofstream(folder / "settings.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>SAVE_TUTORIAL</key><true/>"
           "<key>PULL_TUTORIAL</key><integer>3</integer></dict></plist>";
}

/** The files created in a folder, as they come. */
class FolderWatch {
  public:
    explicit FolderWatch(const fs::path& folder) : _fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (_fd < 0 || ::inotify_add_watch(_fd, folder.c_str(), IN_CREATE) < 0)
            ADD_FAILURE() << "cannot watch " << folder << ": " << std::strerror(errno);
    }
    ~FolderWatch() {
        if (_fd >= 0) ::close(_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /** Waits at most `seconds` for a new file whose name starts with `prefix`; false when none came. */
    bool waitForFile(const std::string& prefix, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{_fd, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t length = ::read(_fd, buffer, sizeof buffer);
            bool found = false;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                found = found || (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            if (found) return true;
        }
        return false;
    }

  private:
    int _fd;
};

}  // namespace

TEST(SaveCrashScenario, AKillAtAnyMomentOfASaveLeavesTheOldSaveOrTheNewWhole) {
    const int rounds = fromEnvironment("ZANTIC_SAVE_KILL_ROUNDS", 20);
    const int seed = fromEnvironment("ZANTIC_SAVE_KILL_SEED", 1);
    const std::string loop = scenario::readScript("save_loop.txt");
    const std::string resume = scenario::readScript("resume_game.txt");

    // Every save the loop makes, from one run it finishes.
    scenario::TempFolder referenceData("zantic-kill-reference");
    prepareDataFolder(referenceData.path());
    const scenario::ScenarioRun reference =
        scenario::runZantic({}, loop, scenario::ScenarioOptions::onData(referenceData.path()));
    ASSERT_EQ(reference.exitStatus, 0) << reference.stderrText;
    std::vector<Save> known;
    for (const std::string& name : scenario::dumpFilesOf(loop)) {
        const Json& dump = reference.dump(name);
        ASSERT_EQ(dump["scene"]["toast"]["text"], "Current status has been saved.") << name;
        known.push_back(saveOf(dump["store"], dump["scene"]["bricks"]));
    }

    scenario::TempFolder data("zantic-kill-saves");
    prepareDataFolder(data.path());
    const scenario::ScenarioOptions options = scenario::ScenarioOptions::onData(data.path());
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    // Each save begins with a temporary file of its bricks; a whole save takes 2 to 4 ms.
    std::uniform_int_distribution<int> killedSave(1, 3);
    std::uniform_real_distribution<double> killAfter(0.0, 0.005);
    std::optional<std::size_t> before;  // the save in the folder: none yet
    int oldKept = 0, newKept = 0, cutWrites = 0, cutSaves = 0;
    for (int round = 1; round <= rounds; ++round) {
        const int save = killedSave(random);
        const double seconds = killAfter(random);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", killed " << seconds * 1000.0 << " ms into save " << save);
        FolderWatch watch(data.path());
        scenario::ZanticProcess saving;
        ASSERT_TRUE(saving.start({}, loop, options));
        for (int i = 0; i < save; ++i) ASSERT_TRUE(watch.waitForFile("FileName.plist.", 30));
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        saving.kill();
        saving.finish();
        cutWrites += !namesWith(data.path(), ".tmp-").empty();
        cutSaves += !namesWith(data.path(), ".pending").empty();

        // The next start takes the folder as the kill left it; the resume button settles an interrupted
        // save, and the rebuilt scene shows what was restored.
        const scenario::ScenarioRun check = scenario::runZantic({}, resume, options);
        ASSERT_EQ(check.exitStatus, 0) << check.stderrText;
        const Json& ask = check.dump("ask.json");
        EXPECT_EQ(ask["store"]["SAVE_TUTORIAL"], true) << "the store was read whole";
        EXPECT_EQ(ask["store"]["PULL_TUTORIAL"], 3);
        for (const char* kept : {".corrupt", ".kept", ".tmp-", ".pending"}) {
            EXPECT_EQ(namesWith(data.path(), kept), std::vector<std::string>{}) << kept;
        }
        if (ask["scene"]["popups"].empty()) {
            EXPECT_EQ(ask["scene"]["toast"]["text"], "No saved data.");
            EXPECT_FALSE(before.has_value()) << "a save that was made is gone";
            continue;
        }
        const Save now = saveOf(ask["store"], check.dump("resumed.json")["scene"]["bricks"]);
        const std::optional<std::size_t> which = find(known, now);
        ASSERT_TRUE(which.has_value())
            << "a save no run made: " << now.counters.dump() << " " << now.bricks.dump();
        (which == before ? oldKept : newKept) += 1;
        before = which;
    }
    std::cout << rounds << " rounds killed: " << cutWrites << " left a file's write unfinished, " << cutSaves
              << " came between a save's two halves; the old save resumed " << oldKept << " times, a new one "
              << newKept << " times, none before the first save " << rounds - oldKept - newKept << " times\n";
}
