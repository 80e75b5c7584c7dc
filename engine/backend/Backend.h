// The one contract between the engine and a platform: window, input, textures, fonts, audio, frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderList.h"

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

/** Background music and sound effects by file path. */
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual bool isMusicPlaying() = 0;
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setMusicVolume(float volume) = 0;    // 0 to 1
    virtual void setEffectsVolume(float volume) = 0;  // 0 to 1
};

class Backend {
  public:
    virtual ~Backend() = default;

    /** Opens the window (or the offscreen surface) of `pixelWidth` × `pixelHeight` pixels. */
    virtual bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) = 0;
    /** Size of the drawable area in pixels. */
    virtual Size getFramePixelSize() const = 0;
    /** Next pending platform event; false when none is pending. */
    virtual bool pollEvent(InputEvent& event) = 0;

    /** Loads an image file; returns 0 (and logs) when it cannot. */
    virtual TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    /** Says that these regions of a texture (texel rectangles, origin top-left) will be drawn at
        `pixelsPerUnit` frame pixels per design unit, `texelsPerUnit` texels making one unit, so that the
        backend may scale them ahead, off the first frame's path. */
    virtual void prepareTextureRegions(TextureHandle texture, const std::vector<Rect>& regions,
                                       float texelsPerUnit, float pixelsPerUnit) {
        (void)texture, (void)regions, (void)texelsPerUnit, (void)pixelsPerUnit;
    }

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
    /** Puts UTF-8 text on the system clipboard; false when the platform has none (the default). */
    virtual bool setClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
};

}  // namespace engine
