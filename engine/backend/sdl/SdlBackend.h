// The desktop backend over SDL2: a window (or an offscreen surface), input, textures, fonts and sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/backend/sdl/SdlTextureStore.h"
#include "engine/backend/text/TtfFontProvider.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlAudioDevice;
class SdlRenderer;

class SdlBackend : public Backend {
  public:
    /** Headless: an offscreen window, the dummy sound driver and the software renderer, so frames
        are the same on every machine and run. */
    explicit SdlBackend(bool headless = false);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) override;
    Size getFramePixelSize() const override;
    bool pollEvent(InputEvent& event) override;

    TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) override;
    void destroyTexture(TextureHandle texture) override;
    void prepareTextureRegions(TextureHandle texture, const std::vector<Rect>& regions, float texelsPerUnit,
                               float pixelsPerUnit) override {
        _textures.prepareRegions(texture, regions, texelsPerUnit, pixelsPerUnit);
    }

    FontProvider& getFonts() override { return *_fonts; }
    AudioDevice& getAudio() override;

    void present(const RenderList& list, const AffineTransform& designToPixels) override;
    /** Draws the last presented frame again, off screen, reads it back and writes it atomically. */
    bool capturePng(const std::string& path) override;

    double getSeconds() const override;
    void sleepSeconds(double seconds) override;
    bool isRealTime() const override { return !_headless; }

    bool isHeadless() const { return _headless; }
    /** The process exits right after this backend goes: its sound is silenced, and it, the window and the
        renderer are left for the system to close, so that quitting waits for no sound thread nor for a
        drawing context's teardown. */
    void prepareForExit();
    std::uint64_t getPresentedFrameCount() const { return _frames; }
    TtfFontProvider& getTtfFonts() { return *_fonts; }

  private:
    void updatePixelScale();

    bool _headless;
    bool _videoReady = false;
    bool _exiting = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    Size _requestedSize;
    SdlTextureStore _textures;
    std::unique_ptr<TtfFontProvider> _fonts;
    std::unique_ptr<SdlAudioDevice> _audio;
    std::unique_ptr<SdlRenderer> _renderer;
    SdlEventTranslator _input;
    std::uint64_t _frames = 0;
    std::uint64_t _counterStart = 0;
};

}  // namespace engine
