// The automation interface of the real executable: the view for several frames, screenshots, errors in
// options and scripts, the run's end, and determinism.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <set>

#include "tests/scenario/ScenarioSupport.h"

namespace {

using scenario::runZantic;
using scenario::ScenarioRun;

TEST(AutomationScenario, TheViewCoversTheFrameAndCropsWhatOverflows) {
    struct Frame {
        const char* size;
        float width, height;
    };
    const Frame frames[] = {
        {"320x480", 320, 480}, {"480x720", 480, 720}, {"800x480", 800, 480}, {"480x1000", 480, 1000}};
    for (const Frame& frame : frames) {
        const ScenarioRun run = runZantic({"--frame-size", frame.size}, "@0 dump view.json\n@1 quit\n");
        ASSERT_EQ(run.exitStatus, 0) << frame.size << "\n" << run.stderrText;
        const auto& view = run.dump("view.json")["view"];
        const float scale = std::max(frame.width / 320.0f, frame.height / 480.0f);
        const float visibleWidth = frame.width / scale, visibleHeight = frame.height / scale;
        EXPECT_EQ(view["frameSize"][0], frame.width) << frame.size;
        EXPECT_EQ(view["frameSize"][1], frame.height) << frame.size;
        EXPECT_NEAR(view["visibleSize"][0].get<float>(), visibleWidth, 1e-3) << frame.size;
        EXPECT_NEAR(view["visibleSize"][1].get<float>(), visibleHeight, 1e-3) << frame.size;
        EXPECT_NEAR(view["visibleOrigin"][0].get<float>(), (320.0f - visibleWidth) / 2, 1e-3) << frame.size;
        EXPECT_NEAR(view["visibleOrigin"][1].get<float>(), (480.0f - visibleHeight) / 2, 1e-3) << frame.size;
    }
}

TEST(AutomationScenario, AShotIsAPictureOfTheFrameSize) {
    const ScenarioRun run = runZantic({"--frame-size", "360x640"}, "@20 shot shots/frame.png\n@21 quit\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    SDL_Surface* loaded = IMG_Load(run.file("shots/frame.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 360);
    EXPECT_EQ(picture->h, 640);
    std::set<Uint32> colours;
    for (int y = 0; y < picture->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        colours.insert(row, row + picture->w);
    }
    SDL_FreeSurface(picture);
    EXPECT_GE(colours.size(), 16u) << "the picture is (nearly) blank";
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
    };
    for (const auto& arguments : cases) {
        const ScenarioRun run = runZantic(arguments, "@0 dump launch.json\n@1 quit\n");
        EXPECT_EQ(run.exitStatus, 2) << arguments[0];
        EXPECT_NE(run.stderrText.find(arguments[0].substr(0, arguments[0].find('='))), std::string::npos)
            << run.stderrText;
        EXPECT_FALSE(run.hasDump("launch.json")) << "the run started despite " << arguments[0];
    }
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
                               "--max-ticks", "--reward-ads", "--store-link", "--help", "--version"}) {
        EXPECT_NE(help.stdoutText.find(option), std::string::npos) << option;
    }
    const ScenarioRun version = runZantic({"--version"}, "");
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.stdoutText.rfind("zantic ", 0), 0u) << version.stdoutText;
}

}  // namespace
