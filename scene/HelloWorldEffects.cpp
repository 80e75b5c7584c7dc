// The perfect-clear celebration.
#include "scene/HelloWorld.h"

using namespace engine;

void HelloWorld::perfectEffect() {}

void HelloWorld::offParticleExp() {}
