// The game scene's tick (`onDraw`) with many balls in flight, on an empty and on a full field.
#include <benchmark/benchmark.h>

#include <filesystem>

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
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"
#include "tests/scene/HelloWorldTestAccess.h"

using namespace engine;

namespace {

struct World {
    NullBackend backend;
    HelloWorld* scene = nullptr;

    World() {
        setLogEcho(false);
        const auto dir = std::filesystem::temp_directory_path() / "zantic-bench-scene";
        std::filesystem::create_directories(dir);
        FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
        FileUtils::getInstance().setWritablePath(dir.string());
        SettingsStore::getInstance().reload();
        seedRandom(1);
        Director& director = Director::getInstance();
        director.setBackend(&backend);
        View* view = View::createWithFrameSize("Zantic", Size(480, 720));
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
        director.setView(view);
        director.runWithScene(HelloWorld::createScene());
        AutoreleasePool::getInstance().drain();
        scene = currentScene;
    }
    ~World() {
        Director::getInstance().reset();
        AutoreleasePool::getInstance().drain();
        Scheduler::getInstance().reset();
        ActionManager::getInstance().reset();
        EventDispatcher::getInstance().reset();
        AutoreleasePool::getInstance().drain();
    }

    void clearBricks() {
        auto& list = scene->getBricks()->getBrickList();
        while (!list.empty()) {
            list.back()->removeFromParent();
            list.erase(list.size() - 1);
        }
    }
    // Ten rows of six bricks that never break, so the field stays full however long the run.
    void fillField() {
        clearBricks();
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 6; ++col) {
                const Vec2 centre(4 + 52 * col + 24, 480 - 3 * 48 - 4 - 52 * row + 24);
                Monster* brick =
                    Monster::create(centre, Size(48, 48), 2.0f, 1000000000, 1000000000, Color3B(255, 0, 0),
                                    100, col % 3 == 1 ? BRICK_TYPE_CIRCLE : BRICK_TYPE_SQUARE, 0.0f, scene);
                scene->getBricks()->getBrickList().pushBack(brick);
                scene->getBricks()->addChild(brick);
            }
        }
    }
    // Balls travelling flat between the walls never land, so the volley never ends.
    void addFlatBalls(int count) {
        HelloWorldTestAccess::setGameState(scene, GAME_SHOOTING);
        HelloWorldTestAccess::setVolleyBallCount(scene, 0);
        HelloWorldTestAccess::setFiredBallCount(scene, count + 1);
        for (int i = 0; i < count; ++i) {
            const float y = 60.0f + static_cast<float>((i * 37) % 340);
            const float x = 20.0f + static_cast<float>((i * 53) % 280);
            scene->getBalls()->ballsMake(Vec2(x, y), 1, 8.0f, i % 2 ? 0.0f : 3.1415927f, true, Color4B::WHITE,
                                         40.0f);
        }
    }
};

void runOnDraw(benchmark::State& state, bool fullField) {
    World world;
    if (fullField) {
        world.fillField();
    } else {
        world.clearBricks();
    }
    world.addFlatBalls(static_cast<int>(state.range(0)));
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
