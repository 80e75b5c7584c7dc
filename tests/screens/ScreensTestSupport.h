// Overlay tests run in the playfield's headless world, plus touches, the played sounds and a tall screen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/services/AudioEngine.h"
#include "tests/OverlayTestSupport.h"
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

    /** Shows `overlay` as the game does: told to report to `delegate`, centred, on the scene as `tag`. */
    template <class Overlay, class Delegate>
    Overlay* show(Overlay* overlay, Delegate* delegate, int tag, int z = 1) {
        EXPECT_NE(overlay, nullptr);
        overlay->setDelegate(delegate);
        overlay->setPosition(visibleCentre());
        _scene->addChild(overlay, z, tag);
        return overlay;
    }

    /** How often `file` was played since the record was last cleared. */
    static std::size_t soundCount(const std::string& file) {
        const auto& record = engine::AudioEngine::getInstance().getEffectRecord();
        return static_cast<std::size_t>(
            std::count_if(record.begin(), record.end(),
                          [&file](const engine::EffectPlay& play) { return play.file == file; }));
    }
    static std::size_t buttonSoundCount() { return soundCount("sounds/button.mp3"); }

    /** The last sound played was `file`, once through at the normal pitch, pan and gain. */
    static void expectLastSound(const std::string& file) {
        const auto& record = engine::AudioEngine::getInstance().getEffectRecord();
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(record.back(), (engine::EffectPlay{record.back().tick, file, false, 1.0f, 0.0f, 1.0f}));
    }

    /**
     * Ticks through the first 47 of the 48 ticks of the leave jump an overlay standing at `home` has just
     * begun: it dips first, is above `home` by the 36th tick and never moves sideways.
     */
    static void followLeaveJumpToItsLastTick(engine::Node* overlay, const engine::Vec2& home) {
        tick(12);
        EXPECT_LT(overlay->getPositionY(), home.y);
        EXPECT_EQ(overlay->getPositionX(), home.x);
        tick(24);
        EXPECT_GT(overlay->getPositionY(), home.y);
        EXPECT_EQ(overlay->getPositionX(), home.x);
        tick(11);
    }
};

}  // namespace screens_test
