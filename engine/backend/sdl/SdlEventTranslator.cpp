// Only the left button is the pointer; touches arrive as left-button mouse events synthesised by SDL.
#include "engine/backend/sdl/SdlEventTranslator.h"

#include <SDL2/SDL.h>

namespace engine {

// Turns SDL events into the engine's input events, one per call: translate() returns true with the
// event filled in, or false when there is nothing to pass on. Between calls it remembers whether
// the left button is down, whether the window is in the background, and the scale and drawable
// size given by its owner. SdlBackend::pollEvent() refreshes those two before translating a window
// event, so a resize reports the new size.
void SdlEventTranslator::setPixelScale(float scaleX, float scaleY) {
    // Zero, negative and NaN factors all fail the comparison and become 1, so positions are never
    // collapsed or mirrored.
    _scaleX = scaleX > 0.0f ? scaleX : 1.0f;
    _scaleY = scaleY > 0.0f ? scaleY : 1.0f;
}

void SdlEventTranslator::setDrawableSize(int width, int height) {
    _drawableWidth = width;
    _drawableHeight = height;
}

// Converts window units to drawable pixels: at scale 2, x = 100 becomes 200. The constant true
// lets translate() return the call directly.
bool SdlEventTranslator::pointer(InputEvent::Type type, int x, int y, InputEvent& out) const {
    out = InputEvent{};
    out.type = type;
    out.x = static_cast<float>(x) * _scaleX;
    out.y = static_cast<float>(y) * _scaleY;
    return true;
}

bool SdlEventTranslator::windowState(bool background, InputEvent& out) {
    // Minimising sends both "hidden" and "minimised" on some desktops, and the first "shown" comes
    // with the window itself: only real changes are passed on.
    if (background == _background) return false;
    _background = background;
    out = InputEvent{};
    out.type = background ? InputEvent::Type::Background : InputEvent::Type::Foreground;
    return true;
}

bool SdlEventTranslator::translate(const SDL_Event& event, InputEvent& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            _pointerDown = true;
            return pointer(InputEvent::Type::PointerDown, event.button.x, event.button.y, out);
        case SDL_MOUSEMOTION:
            // Hovering is dropped; only drags pass.
            if (!_pointerDown) return false;
            return pointer(InputEvent::Type::PointerMove, event.motion.x, event.motion.y, out);
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so each PointerUp has its
            // PointerDown.
            if (event.button.button != SDL_BUTTON_LEFT || !_pointerDown) return false;
            _pointerDown = false;
            return pointer(InputEvent::Type::PointerUp, event.button.x, event.button.y, out);
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            // Three keys share one back code, sent on release, so holding a key down does not
            // repeat it.
            if (key != SDLK_ESCAPE && key != SDLK_BACKSPACE && key != SDLK_AC_BACK) return false;
            out = InputEvent{};
            out.type = InputEvent::Type::KeyReleased;
            out.keyCode = kBackKeyCode;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return windowState(true, out);
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    return windowState(false, out);
                case SDL_WINDOWEVENT_EXPOSED:
                    out = InputEvent{};
                    out.type = InputEvent::Type::Exposed;
                    return true;
                // SDL sends this for resizes by the user and by the program alike. The stored size
                // is used because the event carries window units: an 800x600 window at scale 2
                // reports 1600x1200.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out = InputEvent{};
                    out.type = InputEvent::Type::Resized;
                    out.x = static_cast<float>(_drawableWidth);
                    out.y = static_cast<float>(_drawableHeight);
                    return true;
                default:
                    return false;
            }
        case SDL_QUIT:
            out = InputEvent{};
            out.type = InputEvent::Type::Quit;
            return true;
        default:
            return false;
    }
}

}  // namespace engine
