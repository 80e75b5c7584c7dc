// Overlay tests run in the playfield's headless world, plus touches, the played sounds and a tall screen.
#pragma once

#include <cstddef>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/View.h"
#include "engine/services/AudioEngine.h"
#include "tests/playfield/PlayfieldTestSupport.h"

namespace screens_test {

class ScreensTest : public playfield_test::PlayfieldTest {
  protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        engine::AudioEngine::getInstance().resetForTests();
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().resetForTests();
        PlayfieldTest::TearDown();
    }

    /** Replaces the view with one on a frame of `pixels` (the design stays 320 × 480, cover and crop). */
    static void useFrame(const engine::Size& pixels) {
        engine::View* view = engine::View::createWithFrameSize("Zantic", pixels);
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        engine::Director::getInstance().setView(view);
    }

    /** A touch that begins at one design point and ends at another. */
    static void tap(const engine::Vec2& began, const engine::Vec2& ended) {
        engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
        dispatcher.dispatchTouch(engine::TouchPhase::Began, began);
        dispatcher.dispatchTouch(engine::TouchPhase::Ended, ended);
    }

    /** Centre of the visible area, where the game places its overlays. */
    static engine::Vec2 visibleCentre() {
        return visibleOrigin() + engine::Vec2(visibleSize().width / 2.0f, visibleSize().height / 2.0f);
    }

    static std::size_t buttonSoundCount() {
        std::size_t n = 0;
        for (const auto& play : engine::AudioEngine::getInstance().getEffectRecord()) {
            n += play.file == "sounds/button.mp3" ? 1 : 0;
        }
        return n;
    }
};

}  // namespace screens_test
