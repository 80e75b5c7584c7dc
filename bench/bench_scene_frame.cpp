// Update plus draw of a scene of real nodes on the headless software renderer at 480 × 720: 200 moving
// sprites, 50 labels whose text changes and 2,000 live particles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/actions/Action.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/FileUtils.h"

using namespace engine;

namespace {

// Everything up to the loop is untimed setup. One timed iteration changes one label's text,
// advances the scene by one tick and draws it once, so the reported time is the cost of a whole
// frame.
void BM_SceneUpdateAndDraw(benchmark::State& state) {
    setLogEcho(false);
    FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
    SdlBackend backend(true);
    Director& director = Director::getInstance();
    director.setBackend(&backend);
    View* view = View::createWithFrameSize("Zantic", Size(480, 720));
    // 480 / 320 and 720 / 480 are both 1.5, so NoBorder scales evenly here and crops nothing. A
    // frame size of another shape would push part of the scene out of view.
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    director.setView(view);
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist")) {
        state.SkipWithError("no sprite sheet");
        return;
    }
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    const char* frames[] = {"brick.png", "circle.png", "ball.png", "bullet.png"};
    for (int i = 0; i < 200; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frames[i % 4]);
        // The multipliers and remainders scatter the sprites the same way in every run, with x in
        // 16 to 303 and y in 40 to 439. Sprite 10 gets x = 16 + 370 % 288 = 98 and y = 40 + 530 %
        // 400 = 170.
        sprite->setPosition(static_cast<float>(16 + (i * 37) % 288), static_cast<float>(40 + (i * 53) % 400));
        sprite->setColor(Color3B(255, static_cast<std::uint8_t>(i), 0));
        // The two moves cancel out, so a sprite keeps moving but stays near its start however many
        // iterations are run.
        sprite->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1.0f, Vec2(10.0f, 0.0f)), MoveBy::create(1.0f, Vec2(-10.0f, 0.0f))})));
        scene->addChild(sprite);
    }
    std::vector<Label*> labels;
    for (int i = 0; i < 50; ++i) {
        Label* label = Label::createWithTTF(std::to_string(10 + i), "fonts/Marker Felt.ttf", 19.2f);
        label->setPosition(static_cast<float>(20 + (i * 61) % 280), static_cast<float>(60 + (i * 29) % 380));
        scene->addChild(label);
        labels.push_back(label);
    }
    // Twenty flowers of 100 particles at the game's particle size: the emitters keep them all alive.
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* flower = ParticleSystem::createFlower(100);
        flower->setTexture(TextureCache::getInstance().addImage("res/exp.png"));
        flower->setStartSize(4.0f);
        flower->setEndSize(4.0f);
        flower->setPosition(static_cast<float>(30 + (i * 47) % 260), static_cast<float>(80 + (i * 71) % 320));
        scene->addChild(flower, 2);
    }
    for (int i = 0; i < 600; ++i) director.tick();  // let the emitters fill up

    int frame = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        // The labels take turns, one a frame, and the number stays within 10 to 99, so the text
        // always has two digits. Frame 95 sets label 45 to "15", where frame 45 had set it to
        // "55".
        labels[static_cast<std::size_t>(frame % 50)]->setString(std::to_string(10 + (frame % 90)));
        director.tick();
        director.drawFrame();
        ++frame;
    }
    // The scene's children also include the sprites and labels; the cast picks out the emitters.
    for (Node* child : scene->getChildren()) {
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) particles += p->getParticleCount();
    }
    // The counters are read before the shutdown below, while the scene and the render list are
    // still in place.
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["triangles"] = static_cast<double>(director.getRenderList().getTriangleCount());
    state.counters["batches"] = static_cast<double>(director.getRenderList().getBatches().size());
    director.shutdown();
}

}  // namespace

BENCHMARK(BM_SceneUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
