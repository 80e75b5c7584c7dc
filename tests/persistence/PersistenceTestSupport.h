// Headless world for persistence tests: the scene tests' fresh data folder, null backend and view, plus
// the sprite sheet and a running layer to receive brick bursts.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "persistence/PlayerStatus.h"
#include "persistence/SavedGameJournal.h"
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

    /** Rewrites the store without the saved game's digest, as a save of an older make (or one written by
        hand) stands. */
    static void forgetDigest() {
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        std::map<std::string, engine::SettingsValue> kept = store.getAll();
        kept.erase(SavedGameJournal::kDigestKey);
        std::filesystem::remove(store.getFilePath());
        store.reload();
        for (const auto& [key, value] : kept) {
            if (const bool* flag = std::get_if<bool>(&value)) {
                store.setBoolForKey(key, *flag);
            } else {
                store.setIntegerForKey(key, std::get<int>(value));
            }
        }
        ASSERT_TRUE(store.flush());
    }

    /** How many log lines so far are exactly `line`. */
    static long countLogLines(const std::string& line) {
        const auto lines = engine::getLogLines();
        return std::count(lines.begin(), lines.end(), line);
    }

    engine::Scene* _scene = nullptr;
    engine::Layer* _layer = nullptr;
};
