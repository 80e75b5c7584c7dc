// Any bytes as the saved game's bricks file, with "Index_Count" taken from the first four bytes, restored
// the way a resumed game restores it, on the null backend.
// fuzz runs: 50000
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/actions/ActionManager.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/SettingsStore.h"
#include "fuzz/FuzzSupport.h"
#include "persistence/PlayerStatus.h"
#include "persistence/SavedGame.h"
#include "playfield/Monster.h"

namespace {

engine::Layer* stage() {
    static engine::Layer* layer = [] {
        static engine::NullBackend backend;
        fuzz::privateFolder();
        engine::Director& director = engine::Director::getInstance();
        director.setBackend(&backend);
        engine::View* view = engine::View::createWithFrameSize("Zantic", engine::Size(480, 720));
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        director.setView(view);
        if (!engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist")) std::abort();
        engine::Scene* scene = engine::Scene::create();
        director.runWithScene(scene);
        engine::Layer* made = engine::Layer::create();
        scene->addChild(made);
        engine::AutoreleasePool::getInstance().drain();
        // Before the engine's singletons go, as a game's end does it: each is made first, so that the
        // handler runs before any of them is destroyed.
        engine::Scheduler::getInstance();
        engine::ActionManager::getInstance();
        engine::EventDispatcher::getInstance();
        engine::TextureCache::getInstance();
        std::atexit([] { engine::Director::getInstance().shutdown(); });
        return made;
    }();
    return layer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Layer* layer = stage();
    std::int32_t indexCount = 0;
    if (size >= sizeof indexCount) {
        std::memcpy(&indexCount, data, sizeof indexCount);
        data += sizeof indexCount;
        size -= sizeof indexCount;
    }
    fuzz::writeInput(SavedGame::kFileName, data, size);
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.resetForTests();
    store.setIntegerForKey("Index_Count", indexCount);

    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->loadCurrentStatePreference(layer);
    // A brick is restored only with a kind of the enumeration and a finite place, and takes a hit
    // whatever its hit points.
    for (Monster* brick : player->restoredBricks) {
        const engine::Vec2 at = brick->getSprite()->getPosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) std::abort();
        brick->controlHPAndLabel(true);
    }
    const std::size_t most = static_cast<std::size_t>(std::clamp(indexCount, 0, SavedGame::kMaxBricks));
    if (player->restoredBricks.size() > most) std::abort();
    player->restoredBricks.clear();
    layer->removeAllChildren();
    engine::ActionManager::getInstance().reset();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
