// One busy frame through the headless software renderer at 480 × 720: sprites, labels and particles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/services/FileUtils.h"

namespace {

using namespace engine;

// Quads in a frame come to 200 for the sprites and 2,000 for the particles, plus one for each
// label character that has a picture.
constexpr int kSprites = 200, kLabels = 50, kParticles = 2000;
// The window's 480 × 720 pixels divided by 1.5 give the 320 × 480 units that build() lays out in.
const AffineTransform kDesignToPixels = AffineTransform::scale(1.5f, 1.5f);  // 320 × 480 units

struct Scene {
    TextureHandle sheet = 0, dot = 0;
    FontFace* face = nullptr;
    std::vector<std::string> labels;
};

// Fails when the window, either texture or the font is unavailable; a handle of 0 or a null face
// counts as not loaded. The texture sizes put in w and h are not needed. The labels run from "HP
// 10" to "HP 59".
bool setUp(SdlBackend& backend, Scene& scene) {
    if (!backend.openWindow("bench", 480, 720)) return false;
    int w = 0, h = 0;
    scene.sheet = backend.loadTexture(FileUtils::getInstance().fullPathForAsset("res/image.png"), w, h);
    scene.dot = backend.loadTexture(FileUtils::getInstance().fullPathForAsset("res/exp.png"), w, h);
    scene.face = backend.getFonts().getTtfFace("fonts/arial.ttf", 24, true);
    for (int i = 0; i < kLabels; ++i) scene.labels.push_back("HP " + std::to_string(10 + i));
    return scene.sheet && scene.dot && scene.face;
}

// Corners go round the rectangle from (x, y), along the width first; (x, y) is the lower left, as
// y grows upwards.
void quad(RenderList& list, TextureHandle texture, BlendMode blend, float x, float y, float w, float h,
          float u0, float v0, float u1, float v1, Color4B colour) {
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    list.addQuad(texture, blend, corners, u0, v0, u1, v1, colour, {});
}

/** Lays the frame out as the scene graph would: bricks and balls, their hit-point labels, then sparks. */
void build(RenderList& list, const Scene& scene, int frame) {
    // The same list serves all iterations, so without this each frame would pile onto the last.
    list.clear();
    for (int i = 0; i < kSprites; ++i) {
        // Ten columns 32 units apart and twenty rows 20 apart; sprite 57 is in column 7 of row 5,
        // at (224, 160).
        const float x = static_cast<float>((i % 10) * 32), y = static_cast<float>(60 + (i / 10) * 20);
        quad(list, scene.sheet, BlendMode::Alpha, x, y, 30, 18, 0.0f, 0.0f, 0.1f, 0.1f, Color4B::WHITE);
    }
    // The face is opened at 24 pixels, so its metrics are divided by this to get design units, a
    // text size of 16. It must match the scale of kDesignToPixels.
    const float density = 1.5f;
    for (int i = 0; i < kLabels; ++i) {
        float pen = static_cast<float>((i % 5) * 64), baseline = static_cast<float>(70 + (i / 5) * 40);
        for (char c : scene.labels[static_cast<std::size_t>(i)]) {
            Glyph g;
            // A character without a glyph is left out and the pen stays put.
            if (!scene.face->getGlyph(static_cast<char32_t>(c), g)) continue;
            // A space has no picture to draw, but the pen still advances below.
            if (g.width > 0) {
                quad(list, g.texture, BlendMode::Alpha, pen + g.left / density,
                     baseline + (g.top - g.height) / density, g.width / density, g.height / density, g.u0,
                     g.v0, g.u1, g.v1, Color4B::WHITE);
            }
            pen += g.advance / density;
        }
    }
    for (int i = 0; i < kParticles; ++i) {
        // Each particle is turned 0.618 radians from the one before, and the whole swirl 0.01
        // radians a frame, so successive frames differ. The radius grows from 0 to 149 and starts
        // again at particle 150.
        const float angle = static_cast<float>(i) * 0.618f + static_cast<float>(frame) * 0.01f;
        const float radius = static_cast<float>(i % 150);
        quad(list, scene.dot, BlendMode::Additive, 160 + radius * std::cos(angle),
             240 + radius * std::sin(angle), 8, 8, 0, 0, 1, 1, Color4B(255, 160, 60, 200));
    }
}

// Builds the frame's list each iteration, and presents it through the software renderer when asked.
void runFrames(benchmark::State& state, bool present) {
    // True asks for the headless backend, so no display is needed.
    SdlBackend backend(true);
    Scene scene;
    if (!setUp(backend, scene)) {
        state.SkipWithError("headless backend or assets unavailable");
        return;
    }
    RenderList list;
    int frame = 0;
    for (auto _ : state) {
        build(list, scene, frame++);
        if (present) {
            backend.present(list, kDesignToPixels);
        } else {
            // Stands in for the presenting step as the reader of the list, so that building it is
            // not optimised away.
            benchmark::DoNotOptimize(list.getVertices().data());
        }
    }
    // The list still holds the last frame built, so these are figures for one frame, not totals.
    state.counters["triangles"] = static_cast<double>(list.getTriangleCount());
    state.counters["batches"] = static_cast<double>(list.getBatches().size());
    if (present) {
        // kIsRate divides the iteration count by the measured time; with one frame an iteration
        // that gives frames a second.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
}

void Frame_Build(benchmark::State& state) {
    runFrames(state, false);
}

// Includes the building too, so the time of Frame_Build has to be subtracted to get the cost of
// presenting alone.
void Frame_BuildAndPresent(benchmark::State& state) {
    runFrames(state, true);
}

}  // namespace

BENCHMARK(Frame_Build)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame_BuildAndPresent)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
