// Frame time in a real window, on the software renderer unless SDL_RENDER_DRIVER names another (the
// renderer used is printed): a full field of bricks, every row in view, that
// break under 120 balls in flight and are put back. Run under a display (for example Xvfb); prints the
// median and the slowest update-plus-draw-plus-present times, and "figure" lines for the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "bench/BenchField.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "scene/HelloWorld.h"

using namespace engine;

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    const int ballCount = argc > 2 ? std::atoi(argv[2]) : 120;
    // The software renderer unless the caller picks another (SDL_RENDER_DRIVER=opengl, for example).
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBackend backend(false);
    Director& director = Director::getInstance();
    HelloWorld* scene = bench::startScene(backend, "zantic-bench-window");
    scene->getChildByTag(100)->removeFromParent();

    // Hit points of a late game: with 120 balls, several bricks break every second, with their effects.
    const int kHitPoints = argc > 3 ? std::atoi(argv[3]) : 300;
    bench::fillField(scene, kHitPoints);
    bench::addFlatBalls(scene, ballCount);
    int putBack = 0;

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    double updateMs = 0, buildMs = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        director.tick();
        const auto ticked = Clock::now();
        director.buildFrame();
        const auto built = Clock::now();
        director.drawFrame();
        const auto end = Clock::now();
        updateMs += ms(start, ticked);
        buildMs += ms(ticked, built);
        // drawFrame builds the list again; count that build once.
        times.push_back(ms(start, ticked) + ms(built, end));
        putBack += bench::refillField(scene, kHitPoints);
    }
    std::printf(
        "per frame: update %.3f ms, building the triangle list %.3f ms (%zu triangles, %zu batches)\n",
        updateMs / frames, buildMs / frames, director.getRenderList().getTriangleCount(),
        director.getRenderList().getBatches().size());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::printf("window 480x720, %s renderer, %d bricks (%d broke and were put back), %zu balls, %d frames\n",
                backend.getRendererName().c_str(),
                static_cast<int>(scene->getBricks()->getBrickList().size()), putBack,
                scene->getBalls()->getBallList().size(), frames);
    std::printf(
        "update+draw per frame: mean %.2f ms, median %.2f ms, p99 %.2f ms, max %.2f ms (budget 16.7 ms)\n",
        mean, sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
    std::printf("figure frame_median_ms %.3f\nfigure frame_p99_ms %.3f\nfigure bricks_broken %d\n",
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], putBack);
    std::printf("figure window_renderer %s\n", backend.getRendererName().c_str());
    director.shutdown();
    return 0;
}
