// The scene's answers to the pause overlay.
#include "scene/HelloWorld.h"

using namespace engine;

void HelloWorld::doBtnItemClicked(UIBtn*, BTN_TAG) {}

void HelloWorld::doBtnItemEndShowBannder() {}

void HelloWorld::doBtnItemVolumn(bool) {}
