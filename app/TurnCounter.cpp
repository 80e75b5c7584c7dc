#include "app/TurnCounter.h"

#include "scene/HelloWorld.h"

void TurnCounter::observe() {
    if (!currentScene) return;
    // The turn end lasts the 0.4 s of the rows' move at least, so a look every tick never misses one;
    // a new scene starts at the title menu, so a state carried over from the old one counts nothing.
    const int state = currentScene->getGameState();
    if (state == GAME_TURN_END && _lastState != GAME_TURN_END) ++_count;
    _lastState = state;
}
