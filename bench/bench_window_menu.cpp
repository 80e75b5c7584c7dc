// The title menu waiting for a tap, in a real window on the software renderer unless SDL_RENDER_DRIVER
// names another: the main thread's CPU time per frame (update, triangle list, draw, present), frames run
// back to back after the menu has come in. Run under a display (for example Xvfb); prints the median and
// the mean, the share of a core that is at 60 frames a second, and "figure" lines for the table.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "bench/BenchField.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace {
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1200;
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBackend backend(false);
    Director& director = Director::getInstance();
    bench::startScene(backend, "zantic-bench-menu");
    // The menu's panels jump in for a second; the rain fills the screen over its first seconds.
    for (int f = 0; f < 240; ++f) {
        director.tick();
        director.drawFrame();
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const double start = threadCpuMicroseconds();
        director.tick();
        director.drawFrame();
        times.push_back(threadCpuMicroseconds() - start);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    const double median = sorted[sorted.size() / 2];
    std::printf("title menu, window 480x720, %s renderer, %d frames, %zu triangles\n",
                backend.getRendererName().c_str(), frames, director.getRenderList().getTriangleCount());
    std::printf(
        "main thread CPU per frame: median %.1f µs, mean %.1f µs, p99 %.1f µs (%.2f %% of a core at 60 Hz)\n",
        median, mean, sorted[sorted.size() * 99 / 100], mean * 60.0 / 1e4);
    std::printf("figure menu_frame_cpu_us %.1f\n", mean);
    director.shutdown();
    return 0;
}
