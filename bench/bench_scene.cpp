// The game scene's tick (`onDraw`) with many balls in flight, on an empty and on a full field; balls that
// land are put back between timed ticks, so every tick timed moves the same number.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchField.h"
#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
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

// `plainWalk`: the collision pass walks the whole brick list instead of asking the brick lookup.
void runOnDraw(benchmark::State& state, bool fullField, bool plainWalk = false) {
    World world;
    HelloWorldTestAccess::setPlainBrickWalk(world.scene, plainWalk);
    if (fullField) {
        bench::fillField(world.scene);
    } else {
        bench::clearBricks(world.scene);
    }
    const int balls = static_cast<int>(state.range(0));
    bench::addFlatBalls(world.scene, balls);
    int refills = 0;
    for (auto _ : state) {
        world.scene->onDraw(kTickSeconds);
        AutoreleasePool::getInstance().drain();
        // Every tick timed is one of `balls` balls in flight: the landed ones are put back off the clock.
        if (bench::flyingBallCount(world.scene) < balls || world.scene->getGameState() != GAME_SHOOTING) {
            state.PauseTiming();
            bench::keepBallsFlying(world.scene, balls);
            AutoreleasePool::getInstance().drain();
            ++refills;
            state.ResumeTiming();
        }
    }
    state.counters["balls"] = static_cast<double>(bench::flyingBallCount(world.scene));
    state.counters["refills"] = refills;
    state.counters["bricks"] = static_cast<double>(world.scene->getBricks()->getBrickList().size());
}

void BM_OnDrawEmptyField(benchmark::State& state) {
    runOnDraw(state, false);
}
void BM_OnDrawFullField(benchmark::State& state) {
    runOnDraw(state, true);
}
void BM_OnDrawFullFieldPlainWalk(benchmark::State& state) {
    runOnDraw(state, true, true);
}

// The collision pass alone, on a full field, with the balls standing in the open below the rows: each pass
// is only the search for the bricks near every ball, as for most balls of a volley most of the time.
void runBricksCollision(benchmark::State& state, bool plainWalk) {
    World world;
    HelloWorldTestAccess::setPlainBrickWalk(world.scene, plainWalk);
    bench::fillField(world.scene);
    // The rows that reach down to the ground line leave: the balls stand below the other six.
    auto& bricks = world.scene->getBricks()->getBrickList();
    for (std::size_t k = bricks.size(); k-- > 0;) {
        if (bricks[k]->getSprite()->getPositionY() >= 100.0f) continue;
        bricks[k]->removeFromParent();
        bricks.erase(k);
    }
    HelloWorldTestAccess::setGameState(world.scene, GAME_SHOOTING);
    for (int i = 0; i < state.range(0); ++i) {
        const Vec2 at(20.0f + static_cast<float>((i * 53) % 280), 50.0f + static_cast<float>((i * 37) % 40));
        world.scene->getBalls()->ballsMake(at, 1, 8.0f, 1.5707964f, true, Color4B::WHITE, 40.0f);
    }
    for (auto _ : state) world.scene->bricksCollision();
    AutoreleasePool::getInstance().drain();
    state.counters["bricks"] = static_cast<double>(bricks.size());
}

void BM_BricksCollisionFullField(benchmark::State& state) {
    runBricksCollision(state, false);
}
void BM_BricksCollisionFullFieldPlainWalk(benchmark::State& state) {
    runBricksCollision(state, true);
}

}  // namespace

BENCHMARK(BM_OnDrawEmptyField)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnDrawFullField)->Arg(120)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnDrawFullFieldPlainWalk)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BricksCollisionFullField)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BricksCollisionFullFieldPlainWalk)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
