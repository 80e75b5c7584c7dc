// A running game scene on the null backend, with a fresh data folder, for the scene's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Random.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "persistence/PlayerStatus.h"
#include "persistence/SavedGameJournal.h"
#include "platform/HostCallRecord.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"
#include "screens/UIMenu.h"
#include "tests/scene/HelloWorldTestAccess.h"

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        _dataDir =
            fs::temp_directory_path() / ("zantic-scene-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        resetEngine();
        engine::FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
        engine::FileUtils::getInstance().setWritablePath(_dataDir.string());
        engine::SettingsStore::getInstance().reload();
        // The player record outlives scenes, and so it would outlive tests.
        PlayerStatus::sharedInstance()->playerStateSetUp();
        engine::seedRandom(1);
        engine::Director& director = engine::Director::getInstance();
        director.setBackend(&_backend);
        engine::View* view = engine::View::createWithFrameSize("Zantic", engine::Size(480, 720));
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        director.setView(view);
    }

    void TearDown() override {
        resetEngine();
        engine::Director::getInstance().shutdown();
        std::filesystem::remove_all(_dataDir);
    }

    static void resetEngine() {
        engine::Director::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::Scheduler::getInstance().reset();
        engine::ActionManager::getInstance().reset();
        engine::EventDispatcher::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::AudioEngine::getInstance().resetForTests();
        engine::SettingsStore::getInstance().resetForTests();
        HostCallRecord::getInstance().clear();
        engine::setRandomSource(nullptr);
    }

    /** Builds and runs a new game scene in place of any running one; returns it. */
    HelloWorld* startScene() {
        engine::Scene* scene = HelloWorld::createScene();
        engine::Director::getInstance().replaceScene(scene);
        engine::AutoreleasePool::getInstance().drain();
        return currentScene;
    }

    /** Runs `n` ticks. */
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().tick();
    }

    static void touch(engine::TouchPhase phase, float x, float y) {
        engine::EventDispatcher::getInstance().dispatchTouch(phase, engine::Vec2(x, y));
    }
    static void tap(float x, float y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
    static void drag(float x0, float y0, float x1, float y1) {
        touch(engine::TouchPhase::Began, x0, y0);
        touch(engine::TouchPhase::Moved, x1, y1);
        touch(engine::TouchPhase::Ended, x1, y1);
    }

    /** Starts a game: the title menu's start, as the menu reports it after its leave move. */
    HelloWorld* startGame() {
        HelloWorld* scene = startScene();
        scene->doMenuItemClicked(dynamic_cast<UIMenu*>(scene->getChildByTag(100)), MENU_TAG_START);
        engine::AutoreleasePool::getInstance().drain();
        return scene;
    }

    /** The whole file as text; empty when it cannot be read. */
    static std::string fileText(const std::filesystem::path& path) {
        std::string text;
        engine::FileUtils::getInstance().readFile(path.string(), text);
        return text;
    }
    /** Takes every brick off the field, with its burst effect, so a test places its own. */
    static void clearBricks(HelloWorld* scene) {
        auto& list = scene->getBricks()->getBrickList();
        while (!list.empty()) {
            list.back()->removeFromParent();
            list.back()->removeBurstEffect();
            list.erase(list.size() - 1);
        }
    }
    /** A red brick of a 48 × 48 cell centred at `centre`, listed and on the field. */
    static Monster* addBrick(HelloWorld* scene, engine::Vec2 centre, Brick_Type type, int hp) {
        Monster* brick = Monster::create(centre, engine::Size(48, 48), 2.0f, hp, hp,
                                         engine::Color3B(255, 0, 0), 10, type, 0.0f, scene);
        scene->getBricks()->getBrickList().pushBack(brick);
        scene->getBricks()->addChild(brick);
        return brick;
    }
    /** Brings the front brick's lower edge to the game-over line and runs the test that follows a turn
        end: the scene's first game over opens the continue dialog. */
    static void reachGameOver(HelloWorld* scene) {
        engine::Sprite* front = scene->getBricks()->getBrickList().front()->getSprite();
        front->setPositionY(scene->getGroundY() + front->getContentSize().height);
        HelloWorldTestAccess::setGameState(scene, GAME_TURN_END);
        scene->checkGameOver();
    }
    /** A ball of the volley at `position`, already flying at `angle`. */
    static BallUnit* addBall(HelloWorld* scene, engine::Vec2 position, float angle) {
        scene->getBalls()->ballsMake(position, 1, 8.0f, angle, true, engine::Color4B::WHITE, 40.0f);
        return scene->getBalls()->getBallList().back();
    }

    /** Rewrites the store's file without `key`, every other value kept. */
    static void eraseStoredKey(const std::string& key) {
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        std::map<std::string, engine::SettingsValue> kept = store.getAll();
        kept.erase(key);
        std::filesystem::remove(store.getFilePath());
        store.reload();
        for (const auto& [name, value] : kept) {
            if (const bool* flag = std::get_if<bool>(&value)) {
                store.setBoolForKey(name, *flag);
            } else {
                store.setIntegerForKey(name, std::get<int>(value));
            }
        }
        ASSERT_TRUE(store.flush());
    }
    /** Rewrites the store without the saved game's digest, as a save of an older make (or one written by
        hand) stands. */
    static void forgetDigest() { eraseStoredKey(SavedGameJournal::kDigestKey); }

    engine::NullBackend _backend;
    std::filesystem::path _dataDir;
};
