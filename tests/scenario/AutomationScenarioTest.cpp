// The automation interface of the real executable: the view for several frames, screenshots, errors in
// options and scripts, the run's end, and determinism.
#include <algorithm>
#include <regex>

#include "tests/scenario/ScenarioSupport.h"

namespace {

namespace fs = std::filesystem;
using scenario::Json;
using scenario::runZantic;
using scenario::ScenarioRun;

TEST(AutomationScenario, TheViewIsTheLargestCentredAreaOfTheDesignsShapeWhateverTheFrame) {
    struct Frame {
        const char* size;
        float width, height;
        float contentScale;
    };
    const float small = 1.0f, medium = 1024.0f / 480, large = 2048.0f / 480;
    const Frame frames[] = {
        {"320x480", 320, 480, small},
        {"480x720", 480, 720, medium},
        // Taller than 2:3: barred above and below, the sides kept.
        {"390x844", 390, 844, medium},
        {"360x800", 360, 800, medium},
        {"320x1024", 320, 1024, medium},
        {"320x1025", 320, 1025, large},
        // Wider than 2:3: barred at the sides, the top and bottom kept.
        {"720x480", 720, 480, small},
        {"1024x768", 1024, 768, medium},
    };
    for (const Frame& frame : frames) {
        const ScenarioRun run = runZantic({"--frame-size", frame.size}, "@0 dump view.json\n@1 quit\n");
        ASSERT_EQ(run.exitStatus, 0) << frame.size << "\n" << run.stderrText;
        const auto& view = run.dump("view.json")["view"];
        EXPECT_EQ(view["frameSize"][0], frame.width) << frame.size;
        EXPECT_EQ(view["frameSize"][1], frame.height) << frame.size;
        EXPECT_EQ(view["visibleSize"], Json::array({320, 480})) << frame.size;
        EXPECT_EQ(view["visibleOrigin"], Json::array({0, 0})) << frame.size;
        EXPECT_NEAR(view["contentScale"].get<float>(), frame.contentScale, 1e-5) << frame.size;
    }
}

TEST(AutomationScenario, OnATallFrameEveryColumnOfBricksCanBeHit) {
    // The saved game holds one row of six one-point bricks, one per column, and one ball launched from the
    // middle: a tap at a brick fires straight at it and breaks it.
    const fs::path save = fs::path(ZANTIC_SOURCE_DIR) / "tests/scenario/saves/row-of-six";
    constexpr float kRowY = 364, kRowStep = 52;
    for (const char* frame : {"390x844", "360x800"}) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(::testing::Message() << frame << ", column " << column);
            const float x = 28 + kRowStep * static_cast<float>(column);
            scenario::TempFolder data;
            fs::copy(save, data.path());
            std::ostringstream script;
            script << scenario::readScript("resume_and_aim.txt") << "@550 tap " << x << " " << kRowY
                   << "\n@800 dump after.json\n@800 shot after.png\n@801 quit\n";
            const ScenarioRun run = runZantic({"--frame-size", frame}, script.str(),
                                              scenario::ScenarioOptions::onData(data.path()));
            ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
            const Json& aiming = run.dump("aiming.json")["scene"];
            ASSERT_EQ(aiming["gameState"], 1);
            ASSERT_EQ(aiming["bricks"].size(), 6u);

            const Json& after = run.dump("after.json")["scene"];
            EXPECT_EQ(after["score"], aiming["score"].get<int>() + 1) << "the volley came back";
            // The row is one step lower and lacks only the brick aimed at.
            std::vector<float> row;
            for (const Json& brick : after["bricks"]) {
                if (brick["y"] == kRowY - kRowStep) row.push_back(brick["x"]);
            }
            EXPECT_EQ(row.size(), 5u);
            EXPECT_EQ(std::count(row.begin(), row.end(), x), 0);
        }
    }
}

TEST(AutomationScenario, AShotIsAPictureOfTheFrameSize) {
    const ScenarioRun run = runZantic({"--frame-size", "360x640"}, "@20 shot shots/frame.png\n@21 quit\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const scenario::Picture picture(run.file("shots/frame.png"));
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.getWidth(), 360);
    EXPECT_EQ(picture.getHeight(), 640);
    EXPECT_GE(picture.countColours(), 16u) << "the picture is (nearly) blank";
}

TEST(AutomationScenario, ALandscapeStartPlaysTheWholeGameBetweenBars) {
    // 720 × 480: the design at one pixel a unit in the middle 320 columns, 200 columns of bar each side.
    const ScenarioRun run = runZantic({"--frame-size", "720x480"}, scenario::readScript("first_volley.txt"));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.dump("ready.json")["scene"]["gameState"], 1);  // the play button took the tap
    EXPECT_EQ(run.dump("turn.json")["scene"]["score"], 2);       // a whole volley came back
    const scenario::Picture picture(run.file("turn.png"));
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_TRUE(picture.isBlack(0, 0, 200, 480)) << "the left bar";
    EXPECT_TRUE(picture.isBlack(520, 0, 720, 480)) << "the right bar";
    // Both bars of the game show: their edge lines run along the top and the bottom of the design.
    for (const int y : {0, 440, 479}) {
        EXPECT_FALSE(picture.isBlack(200, y, 520, y + 1)) << "row " << y;
    }
}

TEST(AutomationScenario, AMalformedOptionStopsTheRunWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},          {"--seed"},
        {"--seed", "12x"},         {"--seed", "-1"},
        {"--seed", "4294967296"},  {"--frame-size", "480"},
        {"--frame-size", "0x720"}, {"--frame-size", "480x72o"},
        {"--lang", "fr"},          {"--max-ticks", "1.5"},
        {"--reward-ads", "often"}, {"--headless=yes"},
        {"--store-link", ""},      {"--store-link", "two words"},
        {"--turns", "-2"},         {"--autoplay=1"},
    };
    for (const auto& arguments : cases) {
        const ScenarioRun run = runZantic(arguments, "@0 dump launch.json\n@1 quit\n");
        EXPECT_EQ(run.exitStatus, 2) << arguments[0];
        EXPECT_NE(run.stderrText.find(arguments[0].substr(0, arguments[0].find('='))), std::string::npos)
            << run.stderrText;
        EXPECT_FALSE(run.hasDump("launch.json")) << "the run started despite " << arguments[0];
    }
    // A frame too large says how large one may be.
    const ScenarioRun tooLarge = runZantic({"--frame-size", "480x16385"}, "");
    EXPECT_EQ(tooLarge.exitStatus, 2);
    EXPECT_NE(tooLarge.stderrText.find("at most 16384x16384 pixels"), std::string::npos)
        << tooLarge.stderrText;
}

TEST(AutomationScenario, WithoutADisplayAWindowedRunSaysSoInOneLineAndEndsWithStatusOne) {
    // No X server and no compositor answer: SDL would fall back to drawing into memory, or find nothing.
    // Without a session's runtime folder the compositor's client library complains on stderr as SDL tries
    // it; that stays in the log, and our line stands alone.
    for (const char* drivers : {"", "x11,offscreen", "x11"}) {
        scenario::ScenarioOptions options;
        options.headless = false;
        options.environment = {
            "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", std::string("SDL_VIDEODRIVER=") + drivers};
        options.timeoutSeconds = 30;
        const ScenarioRun run = runZantic({}, "@0 dump launch.json\n@1 quit\n", options);
        EXPECT_EQ(run.exitStatus, 1) << drivers;
        EXPECT_EQ(run.stderrText.rfind("zantic: no display", 0), 0u) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        EXPECT_NE(run.stderrText.find("--headless"), std::string::npos) << run.stderrText;
        EXPECT_FALSE(run.hasDump("launch.json")) << drivers;
    }
}

TEST(AutomationScenario, DebugLinesStayOffStderrUnlessAskedForAndAlwaysReachTheDumpAndTheLogFile) {
    // A tap on the field fires at the tapped point, which writes the debug line of the angle.
    const std::string script = "@70 tap 160 100\n@150 tap 100 300\n@160 dump turn.json\n@161 quit\n";
    const auto hasFireAngle = [](const std::string& text) {
        return text.find("\n_fireAngle ") != std::string::npos;
    };
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        bool printsDebugLines;
    };
    for (const Case& c : std::vector<Case>{{{}, {}, false},
                                           {{}, {"ZANTIC_VERBOSE=0"}, false},
                                           {{"--verbose"}, {}, true},
                                           {{}, {"ZANTIC_VERBOSE=1"}, true}}) {
        scenario::ScenarioOptions options;
        options.environment = c.environment;
        const ScenarioRun run = runZantic(c.arguments, script, options);
        ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_EQ(hasFireAngle("\n" + run.stderrText), c.printsDebugLines) << run.stderrText;
        if (!c.printsDebugLines) {
            EXPECT_EQ(run.stderrText, "");
        }
        const auto& log = run.dump("turn.json")["log"];
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& line) {
            return line.template get<std::string>().rfind("_fireAngle ", 0) == 0;
        })) << log.dump();
        EXPECT_TRUE(hasFireAngle("\n" + scenario::readFile(run.dataDir / "zantic.log")));
    }
}

TEST(AutomationScenario, AnUnusableDataFolderIsReportedOnceAndTheGamePlaysOn) {
    scenario::TempFolder folder;
    std::ofstream(folder.path() / "plain-file") << "not a folder";
    scenario::ScenarioOptions options;
    options.dataDir = folder.path() / "plain-file" / "zantic";
    // The scene stores the tutorial flags as it starts, and a whole volley is played after that.
    const ScenarioRun run = runZantic({}, scenario::readScript("first_volley.txt"), options);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.dump("turn.json")["scene"]["score"], 2);
    std::size_t errors = 0;
    for (std::size_t at = run.stderrText.find("error:"); at != std::string::npos;
         at = run.stderrText.find("error:", at + 1)) {
        ++errors;
    }
    EXPECT_EQ(errors, 1u) << run.stderrText;
    const std::string report = "error: nothing will be saved this time: the data folder " +
                               options.dataDir.string() + "/ cannot be created: Not a directory";
    EXPECT_NE(run.stderrText.find(report), std::string::npos) << run.stderrText;
    const auto& log = run.dump("turn.json")["log"];
    EXPECT_EQ(std::count_if(
                  log.begin(), log.end(),
                  [&](const auto& line) { return line.template get<std::string>().rfind(report, 0) == 0; }),
              1);
    // Headless it is only logged: no notice over the title menu takes the first tap.
    EXPECT_EQ(run.dump("turn.json")["input"][0]["claimedBy"], "UIMenu");
}

TEST(AutomationScenario, AMalformedScriptLineStopsTheRunBeforeItStarts) {
    const ScenarioRun run = runZantic({}, "@0 dump launch.json\n# fine\n@10 tap 160\n@20 quit\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.stderrText.find("script.txt:3:"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("@10 tap 160"), std::string::npos) << run.stderrText;
    EXPECT_FALSE(run.hasDump("launch.json"));

    const ScenarioRun missing = runZantic({"--script", "no-such-script.txt"}, "");
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.stderrText.find("no-such-script.txt"), std::string::npos) << missing.stderrText;
}

TEST(AutomationScenario, MaxTicksEndsTheRunAfterThatTick) {
    const ScenarioRun run =
        runZantic({"--max-ticks=30"},
                  "@5 down 100.25 200.75\n@6 up 100.25 200.75\n@30 dump last.json\n@31 dump after.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto& last = run.dump("last.json");
    EXPECT_EQ(last["tick"], 29);
    ASSERT_GE(last["input"].size(), 2u);
    EXPECT_EQ(last["input"][0]["phase"], "began");
    EXPECT_EQ(last["input"][0]["tick"], 4);
    EXPECT_EQ(last["input"][0]["x"], 100.25);  // design units as written, not rounded through pixels
    EXPECT_EQ(last["input"][0]["y"], 200.75);
    EXPECT_FALSE(run.hasDump("after.json"));
}

TEST(AutomationScenario, OneSeedAndOneScriptGiveTheSameDumps) {
    const std::string script = scenario::readScript("determinism.txt");
    // The same data folder for both, in case a path shows up in the log.
    scenario::TempFolder data;
    scenario::ScenarioOptions options;
    options.dataDir = data.path() / "data";
    std::vector<ScenarioRun> runs;
    for (int i = 0; i < 2; ++i) {
        std::filesystem::remove_all(options.dataDir);
        runs.push_back(runZantic({}, script, options));
        ASSERT_EQ(runs.back().exitStatus, 0) << runs.back().stderrText;
    }
    for (const char* name : {"launch.json", "middle.json", "end.json"}) {
        ASSERT_TRUE(runs[0].dumpTexts.count(name)) << name;
        EXPECT_EQ(runs[0].dumpTexts.at(name), runs[1].dumpTexts.at(name)) << name;
    }
    EXPECT_EQ(runs[0].dump("end.json")["tick"], 399);
}

TEST(AutomationScenario, HelpListsEveryOptionAndVersionPrintsOne) {
    const ScenarioRun help = runZantic({"--help"}, "");
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option : {"--headless", "--seed", "--data-dir", "--lang", "--frame-size", "--script",
                               "--max-ticks", "--reward-ads", "--store-link", "--autoplay", "--turns",
                               "--endless-continue", "--help", "--version"}) {
        EXPECT_NE(help.stdoutText.find(option), std::string::npos) << option;
    }
    const ScenarioRun version = runZantic({"--version"}, "");
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.stdoutText.rfind("zantic ", 0), 0u) << version.stdoutText;
}

TEST(AutomationScenario, ARecordingCarriesTheSettingsOfPlayAndTheCommandLineWinsOverThem) {
    scenario::TempFolder folder;
    const std::string session = (folder.path() / "session.txt").string();
    // Nothing but the clock seeds it: the recording says which seed the run drew.
    scenario::ScenarioOptions unseeded;
    unseeded.seeded = false;
    const ScenarioRun recorded =
        runZantic({"--lang", "ko", "--frame-size", "390x844", "--record", session}, "@30 quit\n", unseeded);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
    const std::string text = scenario::readFile(session);
    std::smatch seed;
    ASSERT_TRUE(std::regex_search(text, seed, std::regex("\noption seed ([0-9]+)\n"))) << text;
    EXPECT_NE(text.find("\noption lang ko\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\noption frame-size 390x844\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("show-notices"), std::string::npos) << "headless: no notices were shown";
    EXPECT_NE(text.find("\n@30 quit\n"), std::string::npos) << text;  // where the session ended

    // Replayed alone it is the run those settings make; a seed on the command line wins over its own.
    const auto withoutLog = [](Json dump) {
        dump.erase("log");
        return dump;
    };
    const ScenarioRun replayed = runZantic({}, text + "@end dump end.json\n", unseeded);
    const ScenarioRun direct = runZantic({"--seed", seed[1], "--lang", "ko", "--frame-size", "390x844"},
                                         "@30 quit\n@end dump end.json\n", unseeded);
    EXPECT_EQ(replayed.dump("end.json")["tick"], 29);
    EXPECT_TRUE(withoutLog(replayed.dump("end.json")) == withoutLog(direct.dump("end.json")));
    const std::string other = seed[1] == "9" ? "10" : "9";
    const ScenarioRun overridden = runZantic({"--seed", other}, text + "@end dump end.json\n", unseeded);
    const ScenarioRun otherSeed = runZantic({"--seed", other, "--lang", "ko", "--frame-size", "390x844"},
                                            "@30 quit\n@end dump end.json\n", unseeded);
    EXPECT_TRUE(withoutLog(overridden.dump("end.json")) == withoutLog(otherSeed.dump("end.json")));

    // A script may carry settings of play, nothing else.
    const ScenarioRun foreign = runZantic({}, "option data-dir /\n@1 quit\n");
    EXPECT_EQ(foreign.exitStatus, 2);
    EXPECT_NE(foreign.stderrText.find("option data-dir is not a setting of play"), std::string::npos)
        << foreign.stderrText;
}

}  // namespace
