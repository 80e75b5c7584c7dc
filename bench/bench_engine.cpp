// Engine benchmarks: one tick of a busy scene, and building the frame of many sprites.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using namespace engine;

// The singletons outlive a benchmark function, so each benchmark clears them before and after its
// run; otherwise nodes and actions of one would be counted in the next. The pool is drained after
// the resets.
void resetEngine() {
    Director::getInstance().reset();
    Scheduler::getInstance().reset();
    ActionManager::getInstance().reset();
    EventDispatcher::getInstance().reset();
    AutoreleasePool::getInstance().drain();
}

// 5,000 nodes in 50 groups of 100 (the group and 99 leaves); every tenth node runs an action, half of
// them a move far longer than the run, half a repeated there-and-back sequence.
void BM_DirectorTick(benchmark::State& state) {
    resetEngine();
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    int nodes = 0;
    int actions = 0;
    // Nodes 0, 10, 20 and so on act, which gives 500 actions for 5,000 nodes, 250 of each kind. A
    // group is the first node of its hundred and its action number is a multiple of ten, so all 50
    // groups get the long move and carry their leaves along.
    auto maybeAct = [&](Node* node) {
        if (nodes++ % 10 != 0) return;
        if (actions++ % 2 == 0) {
            // One unit a second for a million seconds, so the action does not finish and the load
            // stays level while measuring.
            node->runAction(MoveBy::create(1.0e6f, Vec2(1.0e6f, 0)));
        } else {
            // The moves of +40 and -40 cancel out, so the node is back where it started after each
            // 1.1 s round and does not drift.
            node->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, Vec2(40, 0)), DelayTime::create(0.1f),
                                  MoveBy::create(0.5f, Vec2(-40, 0))})));
        }
    };
    for (int g = 0; g < 50; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 6), 0);
        scene->addChild(group);
        maybeAct(group);
        for (int i = 0; i < 99; ++i) {
            Node* leaf = Node::create();
            leaf->setPosition(static_cast<float>(i), static_cast<float>(i * 4));
            // Z orders 0, 1 and 2 alternate, so the drawing order of the leaves differs from the
            // order they were added in.
            group->addChild(leaf, i % 3);
            maybeAct(leaf);
        }
    }
    // One tick outside the timed loop keeps first-tick work out of the measurement.
    Director::getInstance().tick();
    for (auto _ : state) Director::getInstance().tick();
    state.counters["nodes"] = nodes;
    // Read before the reset below, which clears the action manager.
    state.counters["actions"] = static_cast<double>(ActionManager::getInstance().getRunningActionCount());
    resetEngine();
}
BENCHMARK(BM_DirectorTick)->Unit(benchmark::kMicrosecond);

// 2,000 sprites of the sheet, turned and scaled, on the null backend's 480 × 720 view.
void BM_BuildFrame(benchmark::State& state) {
    setLogEcho(false);
    resetEngine();
    NullBackend backend;
    Director::getInstance().setBackend(&backend);
    View* view = View::createWithFrameSize("Zantic", Size(480, 720));
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    Director::getInstance().setView(view);
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist")) {
        state.SkipWithError("the sprite sheet did not load");
        return;
    }
    // All five pictures come from the one sheet.
    const char* frames[] = {"ball.png", "brick.png", "bullet.png", "circle.png", "hand.png"};
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    for (int i = 0; i < 2000; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frames[i % 5]);
        // A grid of 40 columns and 50 rows: x runs from 0 to 312 and y from 0 to 470.4, inside the
        // 320 × 480 design area. Sprite 85, for example, sits in column 5 of row 2, at (40, 19.2).
        sprite->setPosition(static_cast<float>(i % 40) * 8, static_cast<float>(i / 40) * 9.6f);
        sprite->setRotation(static_cast<float>(i % 360));
        // Seven sizes in turn, from 0.5 to 1.1.
        sprite->setScale(0.5f + static_cast<float>(i % 7) * 0.1f);
        scene->addChild(sprite, i % 4);
    }
    // An untimed tick comes first; the loop then builds the frame alone, without advancing the
    // scene.
    Director::getInstance().tick();
    for (auto _ : state) {
        Director::getInstance().buildFrame();
        // Nothing else in the loop reads the vertices, so this keeps the compiler from treating
        // them as unused.
        benchmark::DoNotOptimize(Director::getInstance().getRenderList().getVertices().data());
    }
    state.counters["triangles"] =
        static_cast<double>(Director::getInstance().getRenderList().getTriangleCount());
    state.counters["batches"] =
        static_cast<double>(Director::getInstance().getRenderList().getBatches().size());
    // Counts sprites, so the reported rate is sprites a second and not frames.
    state.SetItemsProcessed(state.iterations() * 2000);
    resetEngine();
    SpriteFrameCache::getInstance().reset();
    TextureCache::getInstance().reset();
    // The director holds a plain pointer to the local backend, which ends with this function, so
    // view and backend are let go here.
    Director::getInstance().setView(nullptr);
    Director::getInstance().setBackend(nullptr);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
