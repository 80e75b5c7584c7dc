// Direct access to the game scene's fields for tests and benchmarks that set up a situation.
#pragma once

#include "scene/HelloWorld.h"

struct HelloWorldTestAccess {
    static void setGameState(HelloWorld* s, int state) { s->_gameState = state; }
    static void setBrickHP(HelloWorld* s, int hp) { s->_brickHP = hp; }
    static void setTotalBallCount(HelloWorld* s, int n) { s->_totalBallCount = n; }
    static void setFiredBallCount(HelloWorld* s, int n) { s->_firedBallCount = n; }
    static void setVolleyBallCount(HelloWorld* s, int n) { s->_volleyBallCount = n; }
    static void setNoHitTickCount(HelloWorld* s, int n) { s->_noHitTickCount = n; }
    static void setUsedPullCount(HelloWorld* s, int n) { s->_usedPullCount = n; }
    static void replaceWithNewScene(HelloWorld* s) { s->replaceWithNewScene(); }
    /** Makes the collision pass walk the whole brick list instead of asking the brick lookup. */
    static void setPlainBrickWalk(HelloWorld* s, bool plain) { s->_isPlainBrickWalk = plain; }
};
