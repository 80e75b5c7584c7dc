// Field set-ups shared by the scene benchmarks: a full field that never breaks, balls that never land.
#pragma once

#include <filesystem>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"
#include "tests/scene/HelloWorldTestAccess.h"

namespace bench {

/** Starts a game scene on `backend` in a 480 × 720 view with a data folder of its own; returns it. */
inline HelloWorld* startScene(engine::Backend& backend, const std::string& dataFolder) {
    engine::setLogEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / dataFolder;
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
    engine::FileUtils::getInstance().setWritablePath(dir.string());
    engine::SettingsStore::getInstance().reload();
    engine::seedRandom(1);
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(&backend);
    engine::View* view = engine::View::createWithFrameSize("Zantic", engine::Size(480, 720));
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    director.setView(view);
    director.runWithScene(HelloWorld::createScene());
    engine::AutoreleasePool::getInstance().drain();
    return currentScene;
}

inline void clearBricks(HelloWorld* scene) {
    auto& list = scene->getBricks()->getBrickList();
    while (!list.empty()) {
        list.back()->removeFromParent();
        list.erase(list.size() - 1);
    }
}

/** Ten rows of six bricks (squares and circles) with hit points no volley can take. */
inline void fillField(HelloWorld* scene) {
    clearBricks(scene);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 6; ++col) {
            const engine::Vec2 centre(4 + 52 * col + 24, 480 - 3 * 48 - 4 - 52 * row + 24);
            Monster* brick = Monster::create(
                centre, engine::Size(48, 48), 2.0f, 1000000000, 1000000000, engine::Color3B(255, 0, 0), 100,
                col % 3 == 1 ? BRICK_TYPE_CIRCLE : BRICK_TYPE_SQUARE, 0.0f, scene);
            scene->getBricks()->getBrickList().pushBack(brick);
            scene->getBricks()->addChild(brick);
        }
    }
}

/** `count` balls flying flat between the walls at spread heights, so the volley never ends. */
inline void addFlatBalls(HelloWorld* scene, int count) {
    HelloWorldTestAccess::setGameState(scene, GAME_SHOOTING);
    HelloWorldTestAccess::setVolleyBallCount(scene, 0);
    HelloWorldTestAccess::setFiredBallCount(scene, count + 1);
    for (int i = 0; i < count; ++i) {
        const float y = 60.0f + static_cast<float>((i * 37) % 340);
        const float x = 20.0f + static_cast<float>((i * 53) % 280);
        scene->getBalls()->ballsMake(engine::Vec2(x, y), 1, 8.0f, i % 2 ? 0.0f : 3.1415927f, true,
                                     engine::Color4B::WHITE, 40.0f);
    }
}

}  // namespace bench
