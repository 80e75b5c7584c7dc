// The browser backend: a canvas drawn with WebGL 1, Canvas 2D text, Web Audio, and the page's touch,
// mouse, key and visibility events. Built with emscripten; no SDL.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/web/CanvasFontProvider.h"
#include "engine/backend/web/WebGlRenderer.h"
#include "engine/backend/web/WebTextureStore.h"

namespace engine {

class WebBackend : public Backend {
  public:
    /** The engine's back key, which Escape and Backspace are. */
    static constexpr int kBackKeyCode = 6;

    /** Draws into the canvas the CSS selector names. Headless, the canvas keeps the size asked for (the
        same frame as the desktop's --headless), ticks run back to back and nothing sounds; otherwise the
        canvas takes its box on the page times the device pixel ratio, so text is drawn sharp. */
    explicit WebBackend(bool headless, std::string canvasSelector = "#canvas");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    /** Headless, the size asked for; otherwise the canvas takes its box on the page at the device's pixel
        ratio and keeps following it (its changes arrive as resizes). */
    bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) override;
    /** The frame the page gives the game now, in pixels: the size to open the window with. */
    Size measurePageFrame();
    Size getFramePixelSize() const override;
    bool pollEvent(InputEvent& event) override;

    TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) override;
    void destroyTexture(TextureHandle texture) override;

    FontProvider& getFonts() override { return _fonts; }
    AudioDevice& getAudio() override { return *_audio; }

    /** Draws the frame into the canvas; nothing while the drawing context is lost. */
    void present(const RenderList& list, const AffineTransform& designToPixels) override;
    /** Reads the canvas (kept after each frame) and writes it as a PNG. */
    bool capturePng(const std::string& path) override;

    double getSeconds() const override;
    /** The browser paces the frames: a wait would block the page. */
    void sleepSeconds(double) override {}
    bool isRealTime() const override { return !_headless; }

    /** Called when the page is hidden, after its event is queued: the browser draws no more frames for a
        hidden page, so the owner runs one now to hear it (the music stops, the game pauses). */
    void setHiddenHandler(std::function<void()> handler) { _onHidden = std::move(handler); }
    void pageHidden();

    /** Queues an event as the page's listeners do. */
    void pushEvent(const InputEvent& event) { _events.push_back(event); }

    // The page's events, in canvas pixels; public for the listeners, which are plain functions.
    void pointer(InputEvent::Type type, double clientX, double clientY);
    void contextLost();
    void contextRestored();
    void pageResized();
    bool isPointerDown() const { return _pointerDown; }
    void setPointerDown(bool down) { _pointerDown = down; }
    long getTouchId() const { return _touchId; }
    void setTouchId(long id) { _touchId = id; }

  private:
    bool createContext();
    void listen();
    /** The canvas's own listeners (touches, the mouse's press, the context's loss and return). */
    void listenToCanvas();
    void fitCanvasToPage();

    bool _headless;
    std::string _canvas;
    int _width = 0, _height = 0;
    int _context = 0;
    bool _contextLost = false;
    bool _hasFrame = false;
    bool _listening = false;
    bool _pointerDown = false;
    long _touchId = -1;
    WebTextureStore _textures;
    CanvasFontProvider _fonts;
    WebGlRenderer _renderer;
    std::unique_ptr<AudioDevice> _audio;
    std::deque<InputEvent> _events;
    std::function<void()> _onHidden;
};

}  // namespace engine
