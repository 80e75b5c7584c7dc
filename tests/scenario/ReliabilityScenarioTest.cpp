// The real executable against hostile files and paths: bytes that are no UTF-8, folders, FIFOs and
// devices where files belong, the leftovers of killed writes, and missing or broken assets.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/scenario/ScenarioSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::runZantic;
using scenario::ScenarioOptions;
using scenario::ScenarioRun;
using scenario::TempFolder;

// Hostile runs must end quickly; one that hangs fails here instead of holding the suite for minutes.
ScenarioOptions within(double seconds, const fs::path& dataDir = {}) {
    // The other options keep their defaults. An empty `dataDir` makes the run use "data" inside
    // its own new folder; when the time is up, runZantic kills the process and adds a test
    // failure.
    ScenarioOptions options;
    options.timeoutSeconds = seconds;
    options.dataDir = dataDir;
    return options;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Gives the number of a process that has already ended. The child exits at once and is waited for,
// because an unreaped child would still hold its number and look alive to a check by process id.
pid_t deadProcessId() {
    const pid_t child = ::fork();
    // `_exit` skips the exit handlers and the flushing of stdio buffers, which the child has
    // inherited as copies from the test program.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(ReliabilityScenario, BytesThatAreNoUtf8NeitherCrashTheDumpNorGetLost) {
    TempFolder folder;
    // In the data folder's name, which the log repeats when it reports a damaged settings file.
    const fs::path oddFolder = folder.path() / "data-\xff\xfe";
    fs::create_directories(oddFolder);
    std::ofstream(oddFolder / "settings.plist") << "damaged";
    const ScenarioRun inPath = runZantic({}, "@0 dump start.json\n@1 quit\n", within(60, oddFolder));
    ASSERT_EQ(inPath.exitStatus, 0) << inPath.stderrText;
    const std::string log = inPath.dump("start.json")["log"].dump();
    // Each byte that is not UTF-8 turns into U+FFFD, written EF BF BD, so the two bytes FF FE
    // appear as two replacement characters.
    EXPECT_NE(log.find("data-\xEF\xBF\xBD\xEF\xBF\xBD/settings.plist"), std::string::npos) << log;

    // In a settings key, which the dump lists.
    const fs::path dataDir = folder.path() / "data";
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "settings.plist", std::ios::binary)
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>BEST_SCORE</key><integer>3</integer>"
           "<key>odd\xff</key><integer>1</integer><key>note</key><string>caf\xe9</string></dict></plist>";
    const ScenarioRun inKey = runZantic({}, "@0 dump start.json\n@1 quit\n", within(60, dataDir));
    ASSERT_EQ(inKey.exitStatus, 0) << inKey.stderrText;
    const auto& store = inKey.dump("start.json")["store"];
    EXPECT_EQ(store["BEST_SCORE"], 3);
    EXPECT_EQ(store["odd\xEF\xBF\xBD"], 1) << store.dump();
    // E9 would open a three-byte sequence, but the string ends there, so this one byte becomes one
    // replacement character.
    EXPECT_EQ(store["note"], "caf\xEF\xBF\xBD");
    // The store's own file keeps the original bytes.
    const std::string saved = scenario::readFile(dataDir / "settings.plist");
    EXPECT_NE(saved.find("odd\xff"), std::string::npos);
    EXPECT_NE(saved.find("caf\xe9"), std::string::npos);
}

TEST(ReliabilityScenario, AScriptThatIsNoRegularFileStopsTheRunWithStatusTwo) {
    TempFolder folder;
    const fs::path fifo = folder.path() / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Three ways to go wrong: a folder cannot be read as text, opening a FIFO that has no writer
    // blocks, and /dev/zero never reaches an end. The last two would show up as a timeout.
    const std::vector<std::string> scripts = {folder.path().string(), fifo.string(), "/dev/zero"};
    for (const std::string& script : scripts) {
        // The script text is left empty so that runZantic adds no --script of its own; the only
        // one on the command line is the path under test.
        const ScenarioRun run = runZantic({"--script", script}, "", within(30));
        EXPECT_EQ(run.exitStatus, 2) << script;
        EXPECT_NE(run.stderrText.find(script + ": cannot read the script"), std::string::npos)
            << run.stderrText;
    }
}

TEST(ReliabilityScenario, AFifoOrAnEndlessLinkInPlaceOfTheSettingsIsSetAsideNotRead) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
    };
    for (const auto& [name, prepare] : cases) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const fs::path dataDir = folder.path() / "data";
        fs::create_directories(dataDir);
        prepare(dataDir / "settings.plist");

        const ScenarioRun run = runZantic({}, "@0 dump start.json\n@1 quit\n", within(30, dataDir));
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        // Zero shows that no best score came out of the replaced file.
        EXPECT_EQ(run.dump("start.json")["player"]["bestScore"], 0);
        // `symlink_status` looks at the entry itself. Following the link would ask about /dev/zero
        // instead of the link that was moved aside.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dataDir / "settings.plist.corrupt")));
        // The first scene saved the tutorial counters into a new, regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dataDir / "settings.plist")));
    }
}

// Targets are checked before the game starts. The good dump stands at tick 0 and the refused line
// at tick 5, so a check made only when its line is due would already have left start.json behind.
TEST(ReliabilityScenario, ADumpOrShotOverSomethingThatIsNoRegularFileIsRefused) {
    TempFolder folder;
    const fs::path fifo = folder.path() / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path device = folder.path() / "null-link";
    fs::create_symlink("/dev/null", device);
    const std::vector<std::string> lines = {"dump " + fifo.string(), "shot " + device.string(),
                                            "dump " + folder.path().string(), "shot /dev/null"};
    for (const std::string& line : lines) {
        // "dump " and "shot " are both five characters long, so the rest is the path: "shot
        // /dev/null" gives "/dev/null".
        const std::string target = line.substr(5);
        const ScenarioRun run = runZantic({}, "@0 dump start.json\n@5 " + line + "\n@6 quit\n", within(30));
        EXPECT_EQ(run.exitStatus, 2) << line;
        // The refused line is the second of the three put together above, hence the 2 after the
        // script's name.
        EXPECT_NE(run.stderrText.find("script.txt:2: " + target + " exists and is not a regular file"),
                  std::string::npos)
            << run.stderrText;
        EXPECT_FALSE(run.hasDump("start.json")) << "the run started despite " << line;
    }
    // The refusal must also leave the targets as they were, neither removed nor replaced by a
    // regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(device));
}

TEST(ReliabilityScenario, StartUpRemovesTheTemporariesOfKilledWritesOnly) {
    TempFolder folder;
    const fs::path dataDir = folder.path() / "data";
    fs::create_directories(dataDir);
    const std::string dead = std::to_string(deadProcessId());
    // Names of files the game writes, each with the suffix of a writer that no longer runs.
    const std::vector<std::string> stale = {"settings.plist.tmp-" + dead, "FileName.plist.tmp-" + dead,
                                            "FileName.plist.pending.tmp-" + dead,
                                            "leaderboard.plist.tmp-" + dead, "screenshot1.png.tmp-" + dead};
    // Each of these breaks one of the two conditions for removal: process 1 runs as long as the
    // system does, so its temporary may still be in use, and notes.txt is not one of the game's
    // files.
    const std::vector<std::string> kept = {"settings.plist.tmp-1", "notes.txt.tmp-" + dead};
    for (const std::string& name : stale) std::ofstream(dataDir / name) << "partial";
    for (const std::string& name : kept) std::ofstream(dataDir / name) << "partial";

    const ScenarioRun run = runZantic({}, "@1 quit\n", within(60, dataDir));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dataDir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dataDir / name)) << name;
}

TEST(ReliabilityScenario, AFileOfDeeplyNestedArraysIsSetAsideWhereverTheGameReadsIt) {
    // 3 MB of nesting, far under the size limit, which the property-list parser would recurse through.
    std::string deep = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>";
    // All the arrays open before the first one closes, so the depth is 200000. The size is 200000
    // × 7 bytes of opening tags plus 200000 × 8 of closing tags, 3,000,000 in all.
    for (int i = 0; i < 200000; ++i) deep += "<array>";
    for (int i = 0; i < 200000; ++i) deep += "</array>";
    deep += "</dict></plist>";
    const std::string settingsOfASave =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Index_Count</key><integer>3</integer>"
        "<key>SAVE_TUTORIAL</key><true/><key>PULL_TUTORIAL</key><integer>3</integer></dict></plist>";
    const struct {
        const char* file;  // read at start, at the resume, at the game over
        const char* script;
        const char* keptAs;
    } cases[] = {
        {"settings.plist", "@0 dump start.json\n@1 quit\n", "settings.plist.corrupt"},
        {"FileName.plist", "resume_game.txt", "FileName.plist.corrupt"},
        {"leaderboard.plist", "game_over.txt", "leaderboard.plist.unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        const fs::path dataDir = folder.path() / "data";
        fs::create_directories(dataDir);
        // The settings case gets the nested file under this very name. The other two need readable
        // settings beside the nested file, so that it is the only damaged one.
        if (std::string(c.file) != "settings.plist")
            std::ofstream(dataDir / "settings.plist") << settingsOfASave;
        std::ofstream(dataDir / c.file) << deep;
        // A text beginning with '@' is the script itself; anything else, such as
        // "resume_game.txt", names a file in the scripts folder.
        const std::string script = c.script[0] == '@' ? c.script : scenario::readScript(c.script);

        const ScenarioRun run = runZantic({}, script, within(120, dataDir));
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        // The file set aside must match byte for byte, so nothing of the player's data is cut or
        // rewritten on the way.
        EXPECT_EQ(scenario::readFile(dataDir / c.keptAs), deep);
        EXPECT_NE(run.stderrText.find("nested too deeply"), std::string::npos) << run.stderrText;
    }
}

/** A copy of the asset folder, made of links to the real files, without one file or with it broken. */
fs::path assetsWithout(const TempFolder& folder, const std::string& relative, bool broken) {
    const fs::path source = fs::path(ZANTIC_SOURCE_DIR) / "assets";
    const fs::path copy = folder.path() / "assets";
    fs::create_directories(copy);
    // The iterator reports a folder before its contents, so the folder exists in the copy by the
    // time the links inside it are made.
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = copy / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (fs::relative(entry.path(), source) != relative) {
            // Folders are real and only files are links, so a test can add or leave out a file in
            // the copy without changing the source tree.
            fs::create_symlink(entry.path(), target);
        } else if (broken) {
            // No link was made for this path, so the stream creates a new file in the copy and
            // does not write through to the real asset. When `broken` is false the path stays
            // empty.
            std::ofstream(target, std::ios::binary) << "\x89PNG but nothing after";
        }
    }
    return copy;
}

TEST(ReliabilityScenario, AMissingOrBrokenPictureOrFontStopsTheStartNamingTheFile) {
    // The flag tells whether the file is broken (true) or missing (false). A broken font gets the
    // same bytes as a broken picture, which make no font either.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"res/image.plist", false}, {"res/image.png", false},   {"res/image.png", true},
        {"res/exp.png", false},     {"fonts/arial.ttf", false}, {"fonts/Marker Felt.ttf", true},
    };
    for (const auto& [file, broken] : cases) {
        SCOPED_TRACE(file + (broken ? " broken" : " missing"));
        TempFolder folder;
        ScenarioOptions options = within(60);
        const fs::path assets = assetsWithout(folder, file, broken);
        // This entry also replaces a ZANTIC_ASSETS that the test program itself was started with.
        options.environment = {"ZANTIC_ASSETS=" + assets.string()};
        const ScenarioRun run = runZantic({}, "@0 dump start.json\n@1 quit\n", options);
        // A failed start ends with 1, unlike the 2 of a refused script or output path.
        EXPECT_EQ(run.exitStatus, 1);
        // The message must hold the full path inside the temporary copy, which also proves that
        // the game looked for its assets there.
        EXPECT_NE(run.stderrText.find("cannot start: " + (assets / file).string()), std::string::npos)
            << run.stderrText;
        EXPECT_FALSE(run.hasDump("start.json"));
    }
}

TEST(ReliabilityScenario, ASheetWithoutAFrameTheGameDrawsStopsTheStart) {
    TempFolder folder;
    // The sheet is left out first so that the write below creates a new file. Over a link it would
    // change the real sheet in the source tree.
    const fs::path assets = assetsWithout(folder, "res/image.plist", false);
    std::string sheet = scenario::readFile(fs::path(ZANTIC_SOURCE_DIR) / "assets/res/image.plist");
    const std::size_t at = sheet.find("<key>hand.png</key>");
    // `replace` throws when given `npos`, so the test must stop here if the sheet has no such key.
    ASSERT_NE(at, std::string::npos);
    // Only the key changes. The sheet stays a well-formed property list with as many frames as
    // before, so the start can fail only over the missing name.
    sheet.replace(at, std::strlen("<key>hand.png</key>"), "<key>foot.png</key>");
    std::ofstream(assets / "res/image.plist") << sheet;
    ScenarioOptions options = within(60);
    options.environment = {"ZANTIC_ASSETS=" + assets.string()};

    const ScenarioRun run = runZantic({}, "@1 quit\n", options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.stderrText.find("res/image.plist (it has no frame \"hand.png\") is missing or broken"),
              std::string::npos)
        << run.stderrText;
}

TEST(ReliabilityScenario, AMissingSoundIsLoggedOncePlaysNothingAndTheGameGoesOn) {
    TempFolder folder;
    ScenarioOptions options = within(60);
    const fs::path assets = assetsWithout(folder, "sounds/button.mp3", false);
    options.environment = {"ZANTIC_ASSETS=" + assets.string()};
    // The play button sounds the button effect; the menu's other buttons sound it again.
    const ScenarioRun run = runZantic({}, scenario::readScript("first_volley.txt"), options);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto& turn = run.dump("turn.json");
    EXPECT_EQ(turn["scene"]["score"], 2) << "the first turn was played";
    int plays = 0;
    // The comparison gives a bool, which adds 1 for each play of this sound. The audio record
    // lists the effect even though its file is absent.
    for (const auto& effect : turn["audio"]["effects"]) plays += effect["file"] == "sounds/button.mp3";
    EXPECT_GE(plays, 1);
    // Counting the full path finds repeated reports whatever their wording: however often the
    // button sounds, stderr names the file once.
    EXPECT_EQ(countOf(run.stderrText, (assets / "sounds/button.mp3").string()), 1u) << run.stderrText;
}

TEST(ReliabilityScenario, TheMemoryCheckersJourneyReachesEveryStage) {
    // The memcheck test plays this script under valgrind; it proves something only if the game goes
    // where the script means it to.
    const ScenarioRun run = runZantic({}, scenario::readScript("memcheck.txt"), within(120));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    // Returns a copy of the array, so the result does not depend on the dump it came from. The
    // checks below look at its first entry, whose tag tells which overlay is up.
    const auto overlays = [&](const std::string& dump) { return run.dump(dump)["scene"]["overlays"]; };
    EXPECT_EQ(overlays("over.json")[0]["tag"], 102) << "the continue dialog";
    EXPECT_EQ(run.dump("granted.json")["scene"]["isRetryUsed"], true);
    EXPECT_EQ(overlays("result.json")[0]["tag"], 103) << "the result screen";
    EXPECT_EQ(overlays("again.json")[0]["tag"], 100) << "a new game's title menu";
    // A reference into `run`, which lives to the end of the test, so it can still be compared with
    // the later dump.
    const auto& saved = run.dump("saved.json")["scene"];
    EXPECT_EQ(saved["toast"]["text"], "Current status has been saved.");
    // Compares the whole brick arrays, so a brick that is lost, added, reordered or changed by
    // saving and resuming fails here.
    EXPECT_EQ(run.dump("resumed.json")["scene"]["bricks"], saved["bricks"]);
    EXPECT_EQ(overlays("memcheck.json")[0]["tag"], 101) << "the pause overlay";
}

}  // namespace
