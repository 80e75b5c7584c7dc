// Field set-ups shared by the scene benchmarks: a full field that never breaks, balls that never land.
#pragma once

#include "engine/base/Color.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"
#include "tests/scene/HelloWorldTestAccess.h"

namespace bench {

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
