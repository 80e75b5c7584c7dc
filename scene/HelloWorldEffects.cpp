// The perfect-clear celebration: twenty flower bursts, the "Perfect" caption, a jingle and a music sting.
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "playfield/BallUnit.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {
constexpr int kPerfectBurstCount = 20;
constexpr int kPerfectParticleCount = 40;
constexpr float kPerfectSeconds = 4.0f;
constexpr int kPerfectZ = 2;
// dumpState looks the caption up by the same text, so change both together.
const char* const kPerfectName = "PERFECT";

std::uint8_t randomChannel() {
    return static_cast<std::uint8_t>(randomInt(4, 255));
}
}  // namespace

// Prepares the celebration without showing it: the bursts are stopped and the caption hidden until
// startPerfectClear. It has to run first, since startPerfectClear only wakes what is built here.
void HelloWorld::perfectEffect() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const float W = visible.width, H = visible.height, ox = origin.x, oy = origin.y;

    _perfectParticles.clear();
    for (int i = 0; i < kPerfectBurstCount; ++i) {
        ParticleSystem* flower = ParticleSystem::createFlower(kPerfectParticleCount);
        // A burst that cannot be created is left out, so the list may hold fewer than twenty.
        if (!flower) continue;
        flower->setTexture(TextureCache::getInstance().addImage("res/exp.png"));
        flower->setStartSize(4.0f);
        flower->setEndSize(4.0f);
        flower->setGravity(Vec2(0.0f, 0.0f));
        flower->setBlendAdditive(false);
        const std::uint8_t r = randomChannel();
        const std::uint8_t g = randomChannel();
        const std::uint8_t b = randomChannel();
        flower->setStartColor(Color4F(Color3B(r, g, b), 1.0f));
        // Keeps the burst quiet until resetSystem starts it.
        flower->stopSystem();
        // Whole-number places over the field, never below the ground line.
        const float x = static_cast<float>(static_cast<int>(randomReal(ox, W + ox)));
        const float y = static_cast<float>(static_cast<int>(randomReal(oy + _groundY, H + oy)));
        flower->setPosition(x, y);
        // The list lets the bursts be started and stopped together, while addChild puts them in
        // the scene to be drawn.
        _perfectParticles.pushBack(flower);
        addChild(flower, kPerfectZ);
    }

    Label* caption = Label::createWithTTF("Perfect", "fonts/arial.ttf", 40, Size::ZERO,
                                          TextHAlignment::CENTER, TextVAlignment::CENTER);
    caption->setPosition(W / 2.0f + ox, H / 2.0f + oy);
    caption->enableBold();
    caption->setTextColor(Color4B(216, 25, 61, 255));
    caption->setVisible(false);
    // No member points to the caption; the later methods find it by this name.
    addChild(caption, kPerfectZ, kPerfectName);

    // Starts with no bonus ball waiting, because onDraw keeps a turn open as long as this queue
    // holds one.
    _ballsToMake.clear();
}

void HelloWorld::startPerfectClear() {
    AudioEngine::getInstance().playBackgroundMusic("sounds/intrometal.mp3", false);
    AudioEngine::getInstance().playEffect("sounds/perfect.mp3", false, 1.0f, 0.0f, 1.0f);
    for (ParticleSystem* flower : _perfectParticles) flower->resetSystem();
    // The check covers a clear that comes before perfectEffect has made the caption; the sounds
    // still play.
    if (Node* caption = getChildByName(kPerfectName)) caption->setVisible(true);
    // Each clear schedules its own stop; a second clear within the 4 s restarts the bursts at once and
    // the first stop still ends them.
    runAction(Sequence::create({
        DelayTime::create(kPerfectSeconds),
        CallFunc::create([this](Node*) { offParticleExp(); }),
    }));
}

// Stops and hides but removes nothing, so the next startPerfectClear can use the same bursts and
// caption again.
void HelloWorld::offParticleExp() {
    for (ParticleSystem* flower : _perfectParticles) flower->stopSystem();
    if (Node* caption = getChildByName(kPerfectName)) caption->setVisible(false);
}
