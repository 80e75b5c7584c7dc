// Headless world for persistence tests: null backend, the 320 × 480 design on a 480 × 720 view, a fresh
// writable folder with an empty settings store, the sprite sheet, and a layer to receive brick bursts.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "persistence/PlayerStatus.h"

class PersistenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        _dataDir =
            fs::temp_directory_path() / ("zantic-persistence-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        engine::setLogEcho(false);
        resetEngine();
        engine::FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
        engine::FileUtils::getInstance().setWritablePath(_dataDir.string());
        engine::SettingsStore::getInstance().reload();
        engine::seedRandom(1);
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
        engine::clearLog();
    }

    void TearDown() override {
        // The record outlives the test; its bricks must not outlive the engine they were made in.
        PlayerStatus::sharedInstance()->restoredBricks.clear();
        resetEngine();
        engine::SpriteFrameCache::getInstance().reset();
        engine::TextureCache::getInstance().reset();
        engine::Director::getInstance().setView(nullptr);
        engine::Director::getInstance().setBackend(nullptr);
        std::filesystem::remove_all(_dataDir);
    }

    static void resetEngine() {
        engine::setRandomSource(nullptr);
        engine::Director::getInstance().reset();
        engine::Scheduler::getInstance().reset();
        engine::ActionManager::getInstance().reset();
        engine::EventDispatcher::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::SettingsStore::getInstance().resetForTests();
    }

    /** The bricks file's path in this test's writable folder. */
    std::string savedGamePath() const { return (_dataDir / "FileName.plist").string(); }

    /** How many log lines so far are exactly `line`. */
    static long countLogLines(const std::string& line) {
        const auto lines = engine::getLogLines();
        return std::count(lines.begin(), lines.end(), line);
    }

    engine::NullBackend _backend;
    std::filesystem::path _dataDir;
    engine::Scene* _scene = nullptr;
    engine::Layer* _layer = nullptr;
};
