// The desktop backend over SDL2: a window (or an offscreen surface), input, textures, fonts and sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/backend/sdl/SdlTextureStore.h"
#include "engine/backend/sdl/WindowRenderer.h"
#include "engine/backend/text/TtfFontProvider.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlAudioDevice;
class SdlRenderer;

class SdlBackend : public Backend {
  public:
    /** Headless: an offscreen window, the dummy sound driver and the software renderer, so frames
        are the same on every machine and run. Otherwise a window on the display; SDL's drivers that
        draw into memory only are refused, so a missing display is never an invisible window. */
    explicit SdlBackend(bool headless = false);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /** Which renderer a window gets (headless is always the software one); set before openWindow. */
    void setRendererChoice(RendererChoice choice) { _rendererChoice = choice; }
    bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) override;
    /** SDL's name of the renderer in use ("software", "opengl", ...), or "none" before a window. */
    std::string getRendererName() const;
    /** The picture the window (and the desktop's task list) shows for it; set before or after the
        window opens. A file that cannot be read is logged and leaves the default. */
    void setWindowIcon(const std::string& imagePath);
    /** Switches a window between its size and the whole screen (F11 does it); a headless run has no
        screen to fill and stays as it is. */
    void toggleFullscreen();
    bool isFullscreen() const;
    Size getFramePixelSize() const override;
    bool pollEvent(InputEvent& event) override;

    TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) override;
    void destroyTexture(TextureHandle texture) override;
    /** Scales the regions ahead only where they are drawn scaled copies: on the software renderer. */
    void prepareTextureRegions(TextureHandle texture, const std::vector<Rect>& regions, float texelsPerUnit,
                               float pixelsPerUnit) override;

    FontProvider& getFonts() override { return *_fonts; }
    AudioDevice& getAudio() override;

    void present(const RenderList& list, const AffineTransform& designToPixels) override;
    /** Draws the last presented frame again, off screen, reads it back and writes it atomically. */
    bool capturePng(const std::string& path) override;

    double getSeconds() const override;
    void sleepSeconds(double seconds) override;
    bool isRealTime() const override { return !_headless; }
    /** The desktop's clipboard; false when headless (an offscreen run has none). */
    bool setClipboardText(const std::string& text) override;

    bool isHeadless() const { return _headless; }
    /** Whether video started (on a display, unless headless); if not, getVideoProblem() says why. */
    bool isVideoReady() const { return _videoReady; }
    const std::string& getVideoProblem() const { return _videoProblem; }
    /** The process exits right after this backend goes: its sound is silenced, and it, the window and the
        renderer are left for the system to close, so that quitting waits for no sound thread nor for a
        drawing context's teardown. */
    void prepareForExit();
    std::uint64_t getPresentedFrameCount() const { return _frames; }
    TtfFontProvider& getTtfFonts() { return *_fonts; }

  private:
    void updatePixelScale();
    void applyWindowIcon();

    bool _headless;
    bool _videoReady = false;
    std::string _videoProblem;
    bool _exiting = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    Size _requestedSize;
    RendererChoice _rendererChoice = RendererChoice::Auto;
    struct WindowPlace {
        int x = 0, y = 0, width = 0, height = 0;
    };
    WindowPlace _placeBeforeFullscreen;
    std::string _iconPath;
    SdlTextureStore _textures;
    std::unique_ptr<TtfFontProvider> _fonts;
    std::unique_ptr<SdlAudioDevice> _audio;
    std::unique_ptr<SdlRenderer> _renderer;
    SdlEventTranslator _input;
    std::uint64_t _frames = 0;
    std::uint64_t _counterStart = 0;
};

}  // namespace engine
