// The one contract between the engine and a platform: window, input, textures, fonts, audio, frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/services/AudioDevice.h"
#include "engine/services/Clipboard.h"

namespace engine {

/** A platform event; pointer coordinates are window pixels with the origin at the top-left. */
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyReleased,
        Background,
        Foreground,
        Resized,
        /** The window's picture was lost (uncovered, say) and must be drawn again. */
        Exposed,
        Quit
    };
    Type type = Type::Quit;
    float x = 0.0f, y = 0.0f;
    int keyCode = 0;
};

/** The platform behind the engine. Each room the engine draws, plays or copies with sees only its own
    narrow part of it (textures, fonts, audio, the clipboard), handed to it by the director. */
class Backend : public TextureDevice, public ClipboardDevice {
  public:
    ~Backend() override = default;

    /** Opens the window (or the offscreen surface) of `pixelWidth` × `pixelHeight` pixels. */
    virtual bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) = 0;
    /** Size of the drawable area in pixels. */
    virtual Size getFramePixelSize() const = 0;
    /** Next pending platform event; false when none is pending. */
    virtual bool pollEvent(InputEvent& event) = 0;

    virtual FontProvider& getFonts() = 0;
    virtual AudioDevice& getAudio() = 0;

    /** Draws one frame: the list's design-unit vertices mapped to pixels by `designToPixels` (y up,
        origin at the bottom-left of the window), over a black clear. */
    virtual void present(const RenderList& list, const AffineTransform& designToPixels) = 0;
    /** Writes the last presented frame as a PNG; false when it cannot. */
    virtual bool capturePng(const std::string& path) = 0;

    /** Monotonic seconds, for pacing a real-time loop. */
    virtual double getSeconds() const = 0;
    /** Sleeps about this long; a headless backend returns at once. */
    virtual void sleepSeconds(double seconds) = 0;
    /** Whether the loop paces ticks to real time (a window) or runs them back to back (headless). */
    virtual bool isRealTime() const = 0;
};

}  // namespace engine
