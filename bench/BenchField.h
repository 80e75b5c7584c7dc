// Field set-ups shared by the scene benchmarks: a full field (every row in view) of bricks that never break
// or that break and are put back, and balls that never land.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "playfield/BallUnit.h"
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

/** The centres of every cell of the playfield: six columns, and rows from the one a new row enters at
    down to the last one above the ground line, so that every row is in view. */
inline std::vector<engine::Vec2> fieldCells(HelloWorld* scene) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    const float ground = scene->getGroundY();
    std::vector<engine::Vec2> cells;
    for (float bottom = origin.y + visible.height - 2.0f * 48.0f; bottom >= ground; bottom -= 52.0f) {
        for (int col = 0; col < 6; ++col) cells.emplace_back(origin.x + 4 + 52 * col + 24, bottom + 24);
    }
    return cells;
}

inline void addBrick(HelloWorld* scene, const engine::Vec2& centre, int hp, int index) {
    Monster* brick =
        Monster::create(centre, engine::Size(48, 48), 2.0f, hp, hp, engine::Color3B(255, 0, 0), 100,
                        index % 3 == 1 ? BRICK_TYPE_CIRCLE : BRICK_TYPE_SQUARE, 0.0f, scene);
    scene->getBricks()->getBrickList().pushBack(brick);
    scene->getBricks()->addChild(brick);
}

/** A brick in every cell (squares and circles) with `hp` hit points. */
inline void fillField(HelloWorld* scene, int hp = 1000000000) {
    clearBricks(scene);
    const std::vector<engine::Vec2> cells = fieldCells(scene);
    for (std::size_t i = 0; i < cells.size(); ++i) addBrick(scene, cells[i], hp, static_cast<int>(i));
}

/** Puts a new brick of `hp` hit points in every cell whose brick broke, so the field stays full; returns
    how many it put. */
inline int refillField(HelloWorld* scene, int hp) {
    const std::vector<engine::Vec2> cells = fieldCells(scene);
    int added = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        bool taken = false;
        for (Monster* brick : scene->getBricks()->getBrickList()) {
            taken = taken || brick->getSprite()->getPosition().distance(cells[i]) < 1.0f;
        }
        if (!taken) {
            addBrick(scene, cells[i], hp, static_cast<int>(i));
            ++added;
        }
    }
    return added;
}

/** Balls of the list still flying. */
inline int flyingBallCount(HelloWorld* scene) {
    int flying = 0;
    for (BallUnit* ball : scene->getBalls()->getBallList())
        flying += ball && ball->getBallState() == BALL_STATE_MOVE;
    return flying;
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

/** Puts `count` balls in flight again when some have landed or the volley has ended (a flat ball is
    nudged off the level now and then, and on an empty field nothing sends it back up); returns whether it
    had to. */
inline bool keepBallsFlying(HelloWorld* scene, int count) {
    if (scene->getGameState() == GAME_SHOOTING && flyingBallCount(scene) == count) return false;
    auto& balls = scene->getBalls()->getBallList();
    for (BallUnit* ball : balls) {
        if (ball) ball->removeFromParent();
    }
    balls.clear();
    addFlatBalls(scene, count);
    return true;
}

}  // namespace bench
