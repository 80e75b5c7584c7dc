// Headless world for persistence tests: the scene tests' fresh data folder, null backend and view, plus
// the sprite sheet and a running layer to receive brick bursts.
#pragma once

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "persistence/PlayerStatus.h"
#include "tests/scene/SceneTestSupport.h"

class PersistenceTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::setLogEcho(false);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist"));
        _scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_scene);
        _layer = engine::Layer::create();
        _scene->addChild(_layer);
        engine::clearLog();
    }

    void TearDown() override {
        // The record outlives the test; its bricks must not outlive the engine they were made in.
        PlayerStatus::sharedInstance()->restoredBricks.clear();
        SceneTest::TearDown();
    }

    /** The bricks file's path in this test's writable folder. */
    std::string savedGamePath() const { return (_dataDir / "FileName.plist").string(); }

    /** How many log lines so far are exactly `line`. */
    static long countLogLines(const std::string& line) {
        const auto lines = engine::getLogLines();
        return std::count(lines.begin(), lines.end(), line);
    }

    engine::Scene* _scene = nullptr;
    engine::Layer* _layer = nullptr;
};
