// Headless world for playfield tests: null backend, the 320 × 480 design on a 480 × 720 view, the sprite
// sheet, a running scene with a layer for particle effects, ticks, and a scripted random source.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/FileUtils.h"

namespace playfield_test {

/**
 * Answers integer draws from a script, in order, and records every range asked for. Draws over the
 * explosion-colour range [4, 255] of a brick get `colourAnswer` and leave the script alone, so a script
 * lists only the draws that decide the layout. An exhausted script answers the low end of the range.
 */
class ScriptedRandom : public engine::RandomSource {
  public:
    explicit ScriptedRandom(std::initializer_list<int> script = {}) : _script(script) {}

    void push(int value) { _script.push_back(value); }
    int nextInt(int a, int b) override {
        ranges.emplace_back(a, b);
        if (a == 4 && b == 255) return colourAnswer;
        if (_script.empty()) return a;
        const int value = _script.front();
        _script.pop_front();
        return value;
    }
    double nextReal(double a, double) override { return a; }
    /** Script entries not yet used. */
    std::size_t remaining() const { return _script.size(); }
    /** The ranges of all draws except the colour draws. */
    std::vector<std::pair<int, int>> layoutRanges() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : ranges) {
            if (!(r.first == 4 && r.second == 255)) out.push_back(r);
        }
        return out;
    }

    std::vector<std::pair<int, int>> ranges;
    int colourAnswer = 255;

  private:
    std::deque<int> _script;
};

/** Forgets scenes, timers, actions and listeners, and frees what that leaves unreferenced. */
inline void resetEngine() {
    engine::setRandomSource(nullptr);
    engine::Director::getInstance().reset();
    engine::Scheduler::getInstance().reset();
    engine::ActionManager::getInstance().reset();
    engine::EventDispatcher::getInstance().reset();
    engine::AutoreleasePool::getInstance().drain();
}

/**
 * Each test gets fresh engine singletons, a running scene (`_scene`) so actions and schedules step, and a
 * layer on it (`_layer`) to receive particle effects. Visible size 320 × 480, origin (0, 0).
 */
class PlayfieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogEcho(false);
        resetEngine();
        engine::seedRandom(1);
        engine::FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
        engine::Director& director = engine::Director::getInstance();
        director.setBackend(&_backend);
        engine::View* view = engine::View::createWithFrameSize("Zantic", engine::Size(480, 720));
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        director.setView(view);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist"));
        _scene = engine::Scene::create();
        director.runWithScene(_scene);
        _layer = engine::Layer::create();
        _scene->addChild(_layer);
    }

    void TearDown() override {
        resetEngine();
        // Textures give their handles back to the backend, so they go before it.
        engine::SpriteFrameCache::getInstance().reset();
        engine::TextureCache::getInstance().reset();
        engine::Director::getInstance().setView(nullptr);
        engine::Director::getInstance().setBackend(nullptr);
    }

    /** Runs `count` ticks: timers, then actions, then the autorelease pool. */
    static void tick(int count = 1) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().tick();
    }
    static engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }
    static engine::Vec2 visibleOrigin() { return engine::Director::getInstance().getVisibleOrigin(); }

    engine::NullBackend _backend;
    engine::Scene* _scene = nullptr;
    engine::Layer* _layer = nullptr;
};

}  // namespace playfield_test
