// Shared fixtures of the engine core tests: fresh singletons, a running scene, and the null backend.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/FileUtils.h"

namespace engine::testing {

/** Forgets scenes, timers, actions and listeners, and frees what that leaves unreferenced. */
inline void resetEngine() {
    Director::getInstance().reset();
    Scheduler::getInstance().reset();
    ActionManager::getInstance().reset();
    EventDispatcher::getInstance().reset();
    AutoreleasePool::getInstance().drain();
}

/** Fresh singletons around each test; no backend and no view (the design area is 320 × 480). */
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogEcho(false);
        resetEngine();
    }
    void TearDown() override { resetEngine(); }

    /** Makes a new scene the director's running scene. */
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        return scene;
    }
    static void tick(int count = 1) {
        for (int i = 0; i < count; ++i) Director::getInstance().tick();
    }
};

/** A running scene (`_scene`) with one node on it (`_node`) for actions and timers to drive. */
class NodeOnSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = runScene();
        _node = Node::create();
        _scene->addChild(_node);
    }

    Scene* _scene = nullptr;
    Node* _node = nullptr;
};

/** The null backend with a 480 × 720 view of the 320 × 480 design, assets and the sprite sheet loaded. */
class BackendTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
        Director::getInstance().setBackend(&_backend);
        View* view = View::createWithFrameSize("Zantic", Size(480, 720));
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
        Director::getInstance().setView(view);
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist"));
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Textures give their handles back to the backend, so they go before it.
        SpriteFrameCache::getInstance().reset();
        TextureCache::getInstance().reset();
        Director::getInstance().setView(nullptr);
        Director::getInstance().setBackend(nullptr);
    }

    NullBackend _backend;
};

/** Axis-aligned bounds of a run of vertices. */
inline Rect boundsOf(const Vertex* vertices, std::size_t count) {
    if (count == 0) return {};
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
inline Rect boundsOf(const RenderList& list) {
    return boundsOf(list.getVertices().data(), list.getVertices().size());
}

}  // namespace engine::testing
