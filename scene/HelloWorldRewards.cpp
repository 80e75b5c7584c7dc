// The host's answers to rewarded advertisements: the continue (kind 0) and the resume (any other kind).
#include "scene/HelloWorld.h"

using namespace engine;

void HelloWorld::successRewardAd(int) {}

void HelloWorld::failedRewardAd(int) {}

void HelloWorld::alertExeReplaceScene() {}
