// SDL events to engine input events: which ones count, pixel scaling and window state changes.
#include "engine/backend/sdl/SdlEventTranslator.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "BackendTestSupport.h"

namespace engine {
namespace {

using testing::mouse;

// Builds a key release with everything else zero, so the key code is the only thing the translator
// can tell these events apart by.
SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// SDL uses one event type for all window changes and puts the kind in a second field. The size
// fields stay zero here.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One translator runs through all the steps, so each result depends on those before it: whether
// the left button is held and whether the window is already in the background. Reordering the
// steps changes what is expected.
TEST(SdlEventTranslator, TranslatesASessionOfEventsInOrder) {
    SdlEventTranslator translator;
    translator.setPixelScale(2.0f, 2.0f);  // a high-density screen: window coordinates are half pixels
    translator.setDrawableSize(960, 1440);
    using T = InputEvent::Type;
    struct Step {
        const char* what;
        SDL_Event event;
        // Empty when the translator must swallow the event and return false.
        std::optional<InputEvent> want;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The right button's release comes in the middle of the drag and must not end it, as the left
    // release after it still counts. Minimised and hidden together give one Background, restored
    // and shown one Foreground. The resize reports 960 × 1440 from setDrawableSize(), since the
    // event itself carries no size.
    const Step steps[] = {
        {"shown at start", window(SDL_WINDOWEVENT_SHOWN), std::nullopt},
        {"move, no button", mouse(SDL_MOUSEMOTION, 5, 5), std::nullopt},
        {"right button", mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), std::nullopt},
        {"left down", mouse(SDL_MOUSEBUTTONDOWN, 10, 20), InputEvent{T::PointerDown, 20, 40, 0}},
        {"drag", mouse(SDL_MOUSEMOTION, 11, 21), InputEvent{T::PointerMove, 22, 42, 0}},
        {"right up", mouse(SDL_MOUSEBUTTONUP, 11, 21, SDL_BUTTON_RIGHT), std::nullopt},
        {"left up", mouse(SDL_MOUSEBUTTONUP, 12, 22), InputEvent{T::PointerUp, 24, 44, 0}},
        {"move after", mouse(SDL_MOUSEMOTION, 13, 23), std::nullopt},
        {"escape", keyUp(SDLK_ESCAPE), InputEvent{T::KeyReleased, 0, 0, 6}},
        {"backspace", keyUp(SDLK_BACKSPACE), InputEvent{T::KeyReleased, 0, 0, 6}},
        {"android back", keyUp(SDLK_AC_BACK), InputEvent{T::KeyReleased, 0, 0, 6}},
        {"other key", keyUp(SDLK_a), std::nullopt},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), InputEvent{T::Background, 0, 0, 0}},
        {"hidden too", window(SDL_WINDOWEVENT_HIDDEN), std::nullopt},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), InputEvent{T::Foreground, 0, 0, 0}},
        {"shown too", window(SDL_WINDOWEVENT_SHOWN), std::nullopt},
        {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), InputEvent{T::Resized, 960, 1440, 0}},
        {"quit", quit, InputEvent{T::Quit, 0, 0, 0}},
    };
    for (const Step& step : steps) {
        InputEvent got;
        const bool translated = translator.translate(step.event, got);
        ASSERT_EQ(translated, step.want.has_value()) << step.what;
        // Swallowed events have no expected value to read, so the loop moves on before using it.
        if (!translated) continue;
        EXPECT_EQ(got.type, step.want->type) << step.what;
        EXPECT_EQ(got.x, step.want->x) << step.what;
        EXPECT_EQ(got.y, step.want->y) << step.what;
        EXPECT_EQ(got.keyCode, step.want->keyCode) << step.what;
    }
}

}  // namespace
}  // namespace engine
