// Owns SDL's video and timer parts; sound and fonts start their own parts of SDL.
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlPngWriter.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/StderrCapture.h"
#include "engine/backend/sdl/WindowRenderer.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

/** SDL falls back to these when no display answers; a window there is never seen. */
bool drawsIntoMemoryOnly(const char* driver) {
    if (!driver) return true;
    for (const char* name : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(driver, name) == 0) return true;
    }
    return false;
}
}  // namespace

SdlBackend::SdlBackend(bool headless) : _headless(headless) {
    if (_headless) {
        // Override beats the environment, so a desktop session's own driver settings cannot leak in.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // The window surface is then plain memory; otherwise SDL backs it with a GL texture and every
        // present goes through a software GL driver's threads.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else {
        // The same in a window, for when it falls back to the software renderer (the accelerated ones do
        // not use the window surface); the environment may still say otherwise.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    StderrCapture capture;
    _videoReady = SDL_InitSubSystem(kSubsystems) == 0;
    capture.finish("SDL video");
    if (!_videoReady) {
        _videoProblem = SDL_GetError();
        // A window's owner tells the player in its own words.
        if (_headless) logError("SDL video could not start: %s", _videoProblem.c_str());
    } else if (!_headless && drawsIntoMemoryOnly(SDL_GetCurrentVideoDriver())) {
        _videoProblem = std::string("only SDL's \"") + SDL_GetCurrentVideoDriver() +
                        "\" video driver started, which shows nothing";
        SDL_QuitSubSystem(kSubsystems);
        _videoReady = false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    _counterStart = SDL_GetPerformanceCounter();
    _fonts = std::make_unique<TtfFontProvider>(_textures);
}

SdlBackend::~SdlBackend() {
    _audio.reset();
    _fonts.reset();
    _renderer.reset();
    _textures.destroyAll();
    // At the process's exit the system takes the window and its drawing context down faster than
    // destroying them (a software OpenGL takes tens of milliseconds over it).
    if (_exiting) return;
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoReady) SDL_QuitSubSystem(kSubsystems);
    if (_headless) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlBackend::openWindow(const std::string& title, int pixelWidth, int pixelHeight) {
    if (!_videoReady) return false;
    _requestedSize = Size(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    if (_window) {
        SDL_SetWindowTitle(_window, title.c_str());
        SDL_SetWindowSize(_window, pixelWidth, pixelHeight);
        updatePixelScale();
        return true;
    }
    const Uint32 flags = _headless ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth,
                               pixelHeight, flags);
    if (!_window) {
        logError("cannot open a %dx%d window: %s", pixelWidth, pixelHeight, SDL_GetError());
        return false;
    }
    _sdlRenderer = createWindowRenderer(_window, _headless ? RendererChoice::Software : _rendererChoice);
    if (!_sdlRenderer) {
        logError("cannot draw into the window: %s", SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _textures.setRenderer(_sdlRenderer);
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, _textures);
    applyWindowIcon();
    updatePixelScale();
    return true;
}

void SdlBackend::prepareTextureRegions(TextureHandle texture, const std::vector<Rect>& regions,
                                       float texelsPerUnit, float pixelsPerUnit) {
    // An accelerated renderer scales on the card: copies made for it would only hold up its first frame.
    if (!_renderer || !_renderer->blitsRectangles()) return;
    _textures.prepareRegions(texture, regions, texelsPerUnit, pixelsPerUnit);
}

void SdlBackend::setWindowIcon(const std::string& imagePath) {
    _iconPath = imagePath;
    applyWindowIcon();
}

void SdlBackend::applyWindowIcon() {
    if (!_window || _iconPath.empty()) return;
    const std::unique_ptr<PixelImage> pixels = SdlTextureStore::decodeFile(_iconPath);
    SDL_Surface* icon =
        pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels->pixels.data(), pixels->width, pixels->height, 32,
                                                    pixels->pitch * 4, SDL_PIXELFORMAT_ABGR8888)
               : nullptr;
    if (!icon) {
        logError("cannot read the window icon %s: %s", _iconPath.c_str(),
                 pixels ? SDL_GetError() : "no PNG image");
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::toggleFullscreen() {
    if (!_window || _headless) return;
    // The desktop's own mode: no mode switch, and the window's new size arrives as a resize. Only a window
    // manager acts on the request, though: without one the window would keep its size while SDL draws for
    // the whole screen. So the window is also placed over the screen, and put back, by hand.
    WindowPlace& before = _placeBeforeFullscreen;
    if (isFullscreen()) {
        if (SDL_SetWindowFullscreen(_window, 0) != 0) {
            logError("cannot leave full screen: %s", SDL_GetError());
            return;
        }
        SDL_SetWindowSize(_window, before.width, before.height);
        SDL_SetWindowPosition(_window, before.x, before.y);
        return;
    }
    SDL_GetWindowPosition(_window, &before.x, &before.y);
    SDL_GetWindowSize(_window, &before.width, &before.height);
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0) {
        SDL_SetWindowPosition(_window, screen.x, screen.y);
        SDL_SetWindowSize(_window, screen.w, screen.h);
    }
    if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logError("cannot switch full screen: %s", SDL_GetError());
    }
}

bool SdlBackend::isFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::updatePixelScale() {
    if (!_window || !_sdlRenderer) return;
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(_sdlRenderer, &drawableWidth, &drawableHeight);
    _input.setDrawableSize(drawableWidth, drawableHeight);
    if (windowWidth > 0 && windowHeight > 0) {
        _input.setPixelScale(static_cast<float>(drawableWidth) / windowWidth,
                             static_cast<float>(drawableHeight) / windowHeight);
    }
}

std::string SdlBackend::getRendererName() const {
    SDL_RendererInfo info;
    if (!_sdlRenderer || SDL_GetRendererInfo(_sdlRenderer, &info) != 0 || !info.name) return "none";
    return info.name;
}

Size SdlBackend::getFramePixelSize() const {
    int width = 0, height = 0;
    if (_sdlRenderer && SDL_GetRendererOutputSize(_sdlRenderer, &width, &height) == 0) {
        return Size(static_cast<float>(width), static_cast<float>(height));
    }
    return _requestedSize;
}

bool SdlBackend::pollEvent(InputEvent& event) {
    if (!_videoReady) return false;
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent)) {
        if (sdlEvent.type == SDL_WINDOWEVENT) updatePixelScale();
        if (sdlEvent.type == SDL_KEYDOWN && sdlEvent.key.keysym.sym == SDLK_F11 && !sdlEvent.key.repeat) {
            toggleFullscreen();
            continue;
        }
        if (_input.translate(sdlEvent, event)) return true;
    }
    return false;
}

TextureHandle SdlBackend::loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) {
    return _textures.load(path, pixelWidth, pixelHeight);
}

void SdlBackend::destroyTexture(TextureHandle texture) {
    _textures.destroy(texture);
}

void SdlBackend::prepareForExit() {
    _exiting = true;
    if (_audio) _audio->leaveOpenAtExit();
}

AudioDevice& SdlBackend::getAudio() {
    // Opened on first use, so runs that never play a sound never touch the sound driver.
    if (!_audio) _audio = std::make_unique<SdlAudioDevice>();
    return *_audio;
}

void SdlBackend::present(const RenderList& list, const AffineTransform& designToPixels) {
    if (!_renderer) return;
    _fonts->getAtlas().uploadDirtyPages();
    _renderer->draw(list, designToPixels);
    SDL_RenderPresent(_sdlRenderer);
    ++_frames;
}

bool SdlBackend::capturePng(const std::string& path) {
    if (!_renderer || !_renderer->hasFrame()) return false;
    // After a present the back buffer holds nothing defined, so the kept geometry of that frame is drawn
    // again and read back; it is never presented, and the next frame clears it.
    _renderer->redraw();
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    if (!_renderer->readPixels(rgb, width, height)) return false;
    return SdlPngWriter::writeRgb(path, rgb.data(), width, height);
}

double SdlBackend::getSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - _counterStart) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlBackend::setClipboardText(const std::string& text) {
    if (_headless || !_videoReady) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        logError("the clipboard cannot take the text: %s", SDL_GetError());
        return false;
    }
    return true;
}

void SdlBackend::sleepSeconds(double seconds) {
    if (_headless || !(seconds > 0.0)) return;
    // To the microsecond: a nap rounded to whole milliseconds wakes before the tick is due.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
