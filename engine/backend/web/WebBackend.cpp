// The page's listeners only queue events; the runner polls them once a frame, like the desktop's.
#include "engine/backend/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/backend/web/ImageCodec.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// clang-format off
// The canvas's box on the page in CSS pixels, and its size in pixels: a point of the page becomes a
// pixel of the frame.
EM_JS(void, zanticCanvasBox, (const char* selector, double* box), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 1, height: 1};
    const f = box >> 3;
    HEAPF64[f] = rect.left;
    HEAPF64[f + 1] = rect.top;
    HEAPF64[f + 2] = rect.width || 1;
    HEAPF64[f + 3] = rect.height || 1;
});
// clang-format on

WebBackend* self(void* userData) {
    // The pointer is the `this` that listen() and listenToCanvas() register with every callback.
    return static_cast<WebBackend*>(userData);
}

// Follows one finger by its identifier. If finger 3 is down and finger 5 lands, 5 is skipped
// because getTouchId() is 3; once 3 lifts, 5's moves still match nothing, and only a new
// touchstart can claim the pointer.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    WebBackend* backend = self(userData);
    // The first finger is the touch; the others are ignored until it lifts.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event lists the other fingers on the screen as well; only those this event is about
        // may move or end the pointer.
        if (!touch.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (backend->getTouchId() >= 0) continue;
            backend->setTouchId(touch.identifier);
            backend->pointer(InputEvent::Type::PointerDown, touch.clientX, touch.clientY);
        } else if (touch.identifier == backend->getTouchId()) {
            const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            backend->pointer(ends ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove,
                             touch.clientX, touch.clientY);
            // The id is cleared after the PointerUp is queued, which frees the pointer for the
            // next touchstart or mouse press.
            if (ends) backend->setTouchId(-1);
        }
    }
    return EM_TRUE;  // no scrolling, no zoom, and no mouse events made up from the touch
}

// One handler serves press, move and release. The press is registered on the canvas, the other two
// on the window, and the pointer-down flag ties them together: without a press on the canvas,
// window moves and releases are left to the page.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    WebBackend* backend = self(userData);
    // A move is not about a button, so only presses and releases are held to the main button, 0.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // A finger already holds the pointer; a second PointerDown from the mouse would mix two
        // drags in one stream.
        if (backend->getTouchId() >= 0) return EM_FALSE;
        backend->setPointerDown(true);
        backend->pointer(InputEvent::Type::PointerDown, event->clientX, event->clientY);
        return EM_TRUE;
    }
    // Moves and the release are heard on the whole window, so a drag may leave the canvas.
    if (!backend->isPointerDown()) return EM_FALSE;
    // The flag drops on release, so later hover moves queue nothing.
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) backend->setPointerDown(false);
    backend->pointer(
        type == EMSCRIPTEN_EVENT_MOUSEUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove,
        event->clientX, event->clientY);
    return EM_TRUE;
}

// Registered for keyup alone, so holding the key down queues one event, when it is let go. Both
// keys become the same back key code, and other keys keep their effect in the browser.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* userData) {
    if (std::strcmp(event->key, "Escape") != 0 && std::strcmp(event->key, "Backspace") != 0) return EM_FALSE;
    InputEvent key;
    key.type = InputEvent::Type::KeyReleased;
    key.keyCode = WebBackend::kBackKeyCode;
    self(userData)->pushEvent(key);
    return EM_TRUE;  // Backspace would otherwise take the page back
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    InputEvent change;
    change.type = event->hidden ? InputEvent::Type::Background : InputEvent::Type::Foreground;
    // The event has to be in the queue before pageHidden() runs: the handler runs a frame at once,
    // and that frame finds the event only if it is already there.
    self(userData)->pushEvent(change);
    if (event->hidden) self(userData)->pageHidden();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* userData) {
    self(userData)->pageResized();
    return EM_FALSE;
}

// Answering EM_TRUE is what makes a later restore event possible; contextRestored() depends on it.
EM_BOOL onContextLost(int, const void*, void* userData) {
    self(userData)->contextLost();
    return EM_TRUE;  // prevented, so the browser gives the context back when it can
}

EM_BOOL onContextRestored(int, const void*, void* userData) {
    self(userData)->contextRestored();
    return EM_TRUE;
}

}  // namespace

// _fonts and _renderer are built on _textures, and members are built in the order the class
// declares them, so _textures must stay declared ahead of both.
WebBackend::WebBackend(bool headless, std::string canvasSelector)
    : _headless(headless), _canvas(std::move(canvasSelector)), _fonts(_textures), _renderer(_textures) {
    _audio = std::make_unique<WebAudioDevice>(_headless);
}

// The listeners hold a bare pointer to this backend. They are taken down here, or a later page
// event would call into a destroyed object. A listener added to listen() or listenToCanvas() needs
// its counterpart in this list, on the same target.
WebBackend::~WebBackend() {
    if (_listening) {
        const char* canvas = _canvas.c_str();
        emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, nullptr);
    }
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

// Sizes the canvas first, then makes the context, and listens last, so no listener is set when the
// context fails. A second call resizes the canvas but keeps the context and the listeners it
// already has.
bool WebBackend::openWindow(const std::string& title, int pixelWidth, int pixelHeight) {
    emscripten_set_window_title(title.c_str());
    if (_headless) {
        _width = pixelWidth;
        _height = pixelHeight;
        emscripten_set_canvas_element_size(_canvas.c_str(), _width, _height);
    } else {
        fitCanvasToPage();
    }
    if (_context <= 0 && !createContext()) return false;
    listen();
    return true;
}

Size WebBackend::measurePageFrame() {
    fitCanvasToPage();
    return getFramePixelSize();
}

// Turns the canvas's CSS box into device pixels: 412 CSS pixels at a ratio of 2.625 are 1081.5,
// rounded to 1082. A canvas without a box, such as one not displayed, still gets 1 by 1, so the
// frame size is never zero.
void WebBackend::fitCanvasToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    _width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    _height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(_canvas.c_str(), _width, _height);
}

// Used for the first context and again after a loss. It makes the context current before any GL
// call and marks the texture store ready, since the store makes no GL textures until then.
bool WebBackend::createContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // an opaque canvas: the page behind never shows through
    // The renderer paints its batches in list order and turns on neither a depth nor a stencil
    // test, so neither buffer is needed.
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The frame stays readable after it is shown: `shot`, share and a page's own screenshots read it.
    attributes.preserveDrawingBuffer = EM_TRUE;
    // Version 1 matches the shaders, which are written with `attribute`, `varying` and
    // `texture2D`.
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    _context = emscripten_webgl_create_context(_canvas.c_str(), &attributes);
    if (_context <= 0) {
        logError("WebGL is not available in this browser (error %d)", _context);
        // A failed call gives zero or a negative error code. Storing 0 keeps one value for "no
        // context", and openWindow() can try again.
        _context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    _textures.setContextReady(true);
    _contextLost = false;
    return _renderer.createResources();
}

// Runs its body once per backend. A headless run ignores the page's input, visibility and size,
// and hears only the context's loss and return.
void WebBackend::listen() {
    if (_listening) return;
    _listening = true;
    if (!_headless) {
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    }
    listenToCanvas();
}

// Kept apart from listen() because contextRestored() has to repeat just this part: listeners on
// the window and the document outlive the old context, those on the canvas do not.
void WebBackend::listenToCanvas() {
    const char* canvas = _canvas.c_str();
    if (!_headless) {
        emscripten_set_touchstart_callback(canvas, this, EM_FALSE, onTouch);
        emscripten_set_touchmove_callback(canvas, this, EM_FALSE, onTouch);
        emscripten_set_touchend_callback(canvas, this, EM_FALSE, onTouch);
        emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, onTouch);
        emscripten_set_mousedown_callback(canvas, this, EM_FALSE, onMouse);
    }
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, onContextRestored);
}

// Maps a page point to a frame pixel. With the canvas 20 from the left, 400 CSS pixels wide and
// 800 pixels across, clientX 120 gives (120 - 20) * 800 / 400 = 200. The box is read for each
// event, so scrolling the page needs no bookkeeping. The y counts down from the canvas's top.
void WebBackend::pointer(InputEvent::Type type, double clientX, double clientY) {
    double box[4];
    zanticCanvasBox(_canvas.c_str(), box);
    InputEvent event;
    event.type = type;
    event.x = static_cast<float>((clientX - box[0]) * _width / box[2]);
    event.y = static_cast<float>((clientY - box[1]) * _height / box[3]);
    _events.push_back(event);
}

void WebBackend::pageHidden() {
    // A copy: the frame run may end the game, and this backend with it.
    const std::function<void()> handler = _onHidden;
    if (handler) handler();
}

// The canvas changes at once and the event waits in the queue, so getFramePixelSize() may already
// give the new size before the game hears of it. A window resize that leaves the canvas's pixels
// alike queues nothing. The event carries the new width in x and the height in y.
void WebBackend::pageResized() {
    const int width = _width, height = _height;
    fitCanvasToPage();
    if (width == _width && height == _height) return;
    InputEvent resized;
    resized.type = InputEvent::Type::Resized;
    resized.x = static_cast<float>(_width);
    resized.y = static_cast<float>(_height);
    _events.push_back(resized);
}

// The GL names are forgotten, not deleted, because their context has gone. While the store is not
// ready, load() still decodes and keeps pixels; those images get their GL textures in
// contextRestored().
void WebBackend::contextLost() {
    log("the WebGL context was lost; drawing waits for it to come back");
    _contextLost = true;
    _renderer.forgetResources();
    _textures.forgetGlTextures();
    _textures.setContextReady(false);
}

void WebBackend::contextRestored() {
    // A fresh context: the old one's objects and emscripten's records of them are of no use. Destroying
    // the old one drops every listener on the canvas too, so they are set again: without them no touch
    // would reach the game and the next loss would go unheard (and the browser would not restore it).
    if (_context > 0) emscripten_webgl_destroy_context(_context);
    _context = 0;
    listenToCanvas();
    // This must succeed before the textures are remade, as it marks the store ready. Without a new
    // context _contextLost stays true and present() goes on drawing nothing.
    if (!createContext()) return;
    GlyphAtlas& atlas = _fonts.getAtlas();
    // The store keeps the pixels of loaded images and remakes them itself. It has none for atlas
    // pages, so for each of those it calls back with the handle, and the page with that handle is
    // uploaded whole from the atlas.
    _textures.recreateAll([&](TextureHandle page) {
        for (int i = 0; i < atlas.getPageCount(); ++i) {
            if (atlas.getPageTexture(i) != page) continue;
            _textures.updateTexture(page, atlas.getPagePixels(i), 0, 0, atlas.getPageWidth(),
                                    atlas.getPageHeight(), atlas.getPageWidth() * 4);
        }
    });
    log("the WebGL context is back");
}

Size WebBackend::getFramePixelSize() const {
    return Size(static_cast<float>(_width), static_cast<float>(_height));
}

// Gives events oldest first, one a call; when none is left, `event` is untouched.
bool WebBackend::pollEvent(InputEvent& event) {
    if (_events.empty()) return false;
    event = _events.front();
    _events.pop_front();
    return true;
}

TextureHandle WebBackend::loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) {
    return _textures.load(path, pixelWidth, pixelHeight);
}

void WebBackend::destroyTexture(TextureHandle texture) {
    _textures.destroy(texture);
}

// The atlas uploads before the draw, because this frame's text may sample glyphs that are not in
// the GL textures yet.
void WebBackend::present(const RenderList& list, const AffineTransform& designToPixels) {
    if (_context <= 0 || _contextLost) return;
    _fonts.getAtlas().uploadDirtyPages();
    _renderer.draw(list, designToPixels, _width, _height);
    _hasFrame = true;
}

bool WebBackend::capturePng(const std::string& path) {
    // Until a first present() there is no picture to read, and a lost context has none either.
    if (!_hasFrame || _contextLost) return false;
    std::vector<std::uint8_t> rgb;
    std::string png;
    if (!_renderer.readPixels(rgb, _width, _height) ||
        !ImageCodec::encodePng(rgb.data(), _width, _height, png)) {
        logError("cannot capture the frame as %s", path.c_str());
        return false;
    }
    return FileUtils::getInstance().writeFileAtomically(path, png);
}

double WebBackend::getSeconds() const {
    // The clock gives milliseconds, so 1500 becomes 1.5. It does not count from a calendar date:
    // only differences between two readings mean something.
    return emscripten_get_now() / 1000.0;
}

}  // namespace engine
