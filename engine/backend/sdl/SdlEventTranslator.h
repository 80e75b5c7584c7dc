// Turns SDL events into the engine's input events: left-button pointer, back key, window state.
#pragma once

#include "engine/backend/Backend.h"

union SDL_Event;

namespace engine {

class SdlEventTranslator {
  public:
    /** The engine's code for the back key (Escape, Backspace and the Android back button). */
    static constexpr int kBackKeyCode = 6;

    /** Drawable pixels per window coordinate (2 on a high-density screen) and the drawable size. */
    void setPixelScale(float scaleX, float scaleY);
    void setDrawableSize(int width, int height);

    /** Fills `out` and returns true when the SDL event means something to the engine. */
    bool translate(const SDL_Event& event, InputEvent& out);

  private:
    bool pointer(InputEvent::Type type, int x, int y, InputEvent& out) const;
    bool windowState(bool background, InputEvent& out);

    float _scaleX = 1.0f, _scaleY = 1.0f;
    int _drawableWidth = 0, _drawableHeight = 0;
    bool _pointerDown = false;
    bool _background = false;
};

}  // namespace engine
