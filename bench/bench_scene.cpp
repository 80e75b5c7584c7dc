// The game scene's tick (`onDraw`) with many balls in flight, on an empty and on a full field.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchField.h"
#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/View.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {

struct World {
    NullBackend backend;
    HelloWorld* scene;

    World() : scene(bench::startScene(backend, "zantic-bench-scene")) {}
    ~World() { Director::getInstance().shutdown(); }
};

void runOnDraw(benchmark::State& state, bool fullField) {
    World world;
    if (fullField) {
        bench::fillField(world.scene);
    } else {
        bench::clearBricks(world.scene);
    }
    bench::addFlatBalls(world.scene, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.scene->onDraw(kTickSeconds);
        AutoreleasePool::getInstance().drain();
    }
    state.counters["balls"] = static_cast<double>(world.scene->getBalls()->getBallList().size());
    state.counters["bricks"] = static_cast<double>(world.scene->getBricks()->getBrickList().size());
}

void BM_OnDrawEmptyField(benchmark::State& state) {
    runOnDraw(state, false);
}
void BM_OnDrawFullField(benchmark::State& state) {
    runOnDraw(state, true);
}

}  // namespace

BENCHMARK(BM_OnDrawEmptyField)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnDrawFullField)->Arg(120)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
