// Every overlay looks the same whether the software renderer's shapes are filled by the engine's own
// filler or by SDL's: the same scripted runs, shot both ways, compared pixel by pixel.
#include <algorithm>
#include <cstdlib>

#include "engine/backend/sdl/SdlTextureStore.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {

// Both fillers cover the same pixels (the pixel centres inside each triangle, its corners' fractions
// dropped) and blend with the same formula, so only rounding may differ: a step or two of a channel. A
// pixel whose centre lies exactly on an edge may still fall to the other side, and differ by a whole
// shape's colour; such ties are a few pixels of a frame. A shape misplaced by a pixel, a seam drawn twice
// or a blend gone wrong touches whole edges: thousands of pixels, far above the share allowed.
constexpr int kChannelSlack = 2;                // per channel, in 0–255 steps
constexpr double kMostDifferingShare = 0.0005;  // of the frame's pixels, beyond that slack

struct Difference {
    double share = 0.0;  // of the pixels, differing by more than the slack in some channel
    int largest = 0;     // the largest difference of a channel
};

Difference compare(const engine::PixelImage& a, const engine::PixelImage& b) {
    Difference d;
    std::size_t differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint32_t p = a.pixels[static_cast<std::size_t>(y) * a.pitch + x];
            const std::uint32_t q = b.pixels[static_cast<std::size_t>(y) * b.pitch + x];
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                most = std::max(most, std::abs(static_cast<int>((p >> shift) & 255u) -
                                               static_cast<int>((q >> shift) & 255u)));
            }
            d.largest = std::max(d.largest, most);
            differing += most > kChannelSlack;
        }
    }
    d.share = static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
    return d;
}

struct Shots {
    const char* script;  // a script of tests/scenario/scripts, or the text of one
    std::vector<std::string> shots;
};

TEST(OverlayLookScenario, EveryOverlayLooksTheSameWithTheEnginesShapeFillerAsWithSdls) {
    const Shots runs[] = {
        {"@60 shot menu.png\n@61 quit\n", {"menu.png"}},
        {"actions.txt", {"quit.png", "asksave.png", "saved.png", "paused.png"}},
        {"game_over.txt", {"continue.png", "result.png"}},
    };
    for (const Shots& run : runs) {
        const std::string name(run.script);
        const std::string script = name.ends_with(".txt") ? scenario::readScript(name) : name;
        scenario::ScenarioOptions sdl;
        sdl.environment = {"ZANTIC_SHAPE_FILLER=sdl"};
        const scenario::ScenarioRun ours = scenario::runZantic({"--seed", "7"}, script);
        const scenario::ScenarioRun theirs = scenario::runZantic({"--seed", "7"}, script, sdl);
        ASSERT_EQ(ours.exitStatus, 0) << ours.stderrText;
        ASSERT_EQ(theirs.exitStatus, 0) << theirs.stderrText;
        for (const std::string& shot : run.shots) {
            SCOPED_TRACE(shot);
            const auto a = engine::SdlTextureStore::decodeFile(ours.file(shot).string());
            const auto b = engine::SdlTextureStore::decodeFile(theirs.file(shot).string());
            ASSERT_TRUE(a && b);
            ASSERT_EQ(a->width, b->width);
            ASSERT_EQ(a->height, b->height);
            const Difference d = compare(*a, *b);
            EXPECT_LE(d.share, kMostDifferingShare) << "largest channel difference " << d.largest;
            std::printf("%s: %.4f %% of the pixels differ by more than %d, at most by %d\n", shot.c_str(),
                        100.0 * d.share, kChannelSlack, d.largest);
        }
    }
}

}  // namespace
