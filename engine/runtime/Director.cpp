/*
 * Drives the game in two parts: tick advances timers, actions and any transition by one step, and
 * drawFrame collects the scene into the render list and hands it to the backend. A plain
 * replacement takes effect at once, while the zoom flip holds the old scene beside the new one
 * until its ticks have run. The backend must be set before the view, or setView opens no window. A
 * replaced scene is left to the autorelease pool, which tick drains last, so code in a scene can
 * replace that same scene.
 */
#include "engine/runtime/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/backend/Backend.h"
#include "engine/base/Log.h"
#include "engine/base/Trigonometry.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Clipboard.h"
#include "engine/services/FileUtils.h"

namespace engine {

Director& Director::getInstance() {
    static Director director;
    return director;
}

void Director::setBackend(Backend* backend) {
    _backend = backend;
    RenderContext::getInstance().setDevices(backend, backend ? &backend->getFonts() : nullptr);
    Clipboard::setDevice(backend);
}

void Director::setDefaultFrameSize(const Size& pixels) {
    RenderContext::getInstance().setDefaultFrameSize(pixels);
}

const Size& Director::getDefaultFrameSize() const {
    return RenderContext::getInstance().getDefaultFrameSize();
}

void Director::setView(View* view) {
    RenderContext::getInstance().setView(view);
    // Stays true when there is no view or backend; otherwise the result of openWindow decides.
    _windowOpen = true;
    if (view && _backend) {
        const Size& frame = view->getFrameSize();
        _windowOpen = _backend->openWindow(view->getViewName(), static_cast<int>(frame.width),
                                           static_cast<int>(frame.height));
    }
}

View* Director::getView() const {
    return RenderContext::getInstance().getView();
}

Size Director::getVisibleSize() const {
    return RenderContext::getInstance().getVisibleSize();
}

Vec2 Director::getVisibleOrigin() const {
    return RenderContext::getInstance().getVisibleOrigin();
}

Size Director::getWinSize() const {
    return RenderContext::getInstance().getDesignSize();
}

void Director::switchTo(Scene* scene) {
    _runningScene = scene;
    // The running scene and the event root are both set before onEnter, so the scene can already
    // rely on them there.
    EventDispatcher::getInstance().setRoot(scene);
    if (scene) scene->onEnter();
}

void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene) return;
    switchTo(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Ends a flip still under way first, so its outgoing scene is cleaned up and events are
    // enabled again.
    if (isInTransition()) finishTransition();
    RefPtr<Scene> old = _runningScene;
    if (old) {
        old->onExit();
        old->cleanup();
        // Freed with the pool after this tick, not under the caller's feet.
        old->retain();
        old->autorelease();
    }
    switchTo(scene);
}

void Director::replaceSceneWithZoomFlip(Scene* scene, float seconds) {
    if (!scene) return;
    if (isInTransition()) finishTransition();
    _outgoingScene = _runningScene;
    // Only onExit runs here; cleanup waits for finishTransition, because the old scene is still
    // drawn during the first half.
    if (_outgoingScene) _outgoingScene->onExit();
    switchTo(scene);
    // At least one tick, since buildFrame divides by this count.
    _transitionTicks = std::max(1, secondsToTicks(seconds));
    _transitionElapsed = 0;
    EventDispatcher::getInstance().setEnabled(false);
}

void Director::finishTransition() {
    _transitionTicks = 0;
    _transitionElapsed = 0;
    if (_outgoingScene) {
        _outgoingScene->cleanup();
        // The extra reference belongs to the pool, so clearing the pointer below does not free the
        // scene before the next drain.
        _outgoingScene->retain();
        _outgoingScene->autorelease();
        _outgoingScene = nullptr;
    }
    EventDispatcher::getInstance().setEnabled(true);
}

void Director::tick() {
    ++_tickCount;
    Scheduler::getInstance().update();
    ActionManager::getInstance().update();
    // Counted after timers and actions, so a flip started by one of them already advances in this
    // tick.
    if (isInTransition() && ++_transitionElapsed >= _transitionTicks) finishTransition();
    AutoreleasePool::getInstance().drain();
}

void Director::buildFrame() {
    _renderList.clear();
    // What lies outside the visible area (particles leaving it, say) must not show in the bars of a
    // resized window.
    _renderList.setClipRect(Rect(getVisibleOrigin(), getVisibleSize()));
    const AffineTransform identity;
    if (!isInTransition()) {
        if (_runningScene) _runningScene->visit(_renderList, identity);
        return;
    }
    // Zoom-and-flip about the vertical axis through the centre of the visible area: the old scene turns
    // away in the first half, the new one turns in during the second.
    const float f = static_cast<float>(_transitionElapsed) / static_cast<float>(_transitionTicks);
    // With 30 ticks, tick 6 gives f = 0.2 and half = 0.4: angle about 0.63, zoom 0.8 and sx about
    // 0.65. At tick 15 the second half starts edge-on, with zoom 0.5 and sx 0.
    const bool firstHalf = f < 0.5f;
    const float half = firstHalf ? f * 2.0f : (f - 0.5f) * 2.0f;
    const float angle = firstHalf ? half * 1.5707964f : (1.0f - half) * 1.5707964f;
    const float zoom = firstHalf ? 1.0f - 0.5f * half : 0.5f + 0.5f * half;
    const Size visible = getVisibleSize();
    const Vec2 origin = getVisibleOrigin();
    const Vec2 centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
    // The float constant lies just above π/2, so its cosine is slightly negative; the clamp keeps
    // the scene from being mirrored there.
    const float sx = std::max(0.0f, cosine(angle)) * zoom;
    // The offsets hold the centre still: sx · centre.x + (centre.x − sx · centre.x) = centre.x,
    // and likewise for y.
    const AffineTransform flip{sx, 0, 0, zoom, centre.x - sx * centre.x, centre.y - zoom * centre.y};
    Scene* shown = firstHalf ? _outgoingScene.get() : _runningScene.get();
    if (shown) shown->visit(_renderList, flip);
}

void Director::drawFrame() {
    buildFrame();
    const View* view = getView();
    // Captures requested meanwhile stay queued until a frame is presented.
    if (!_backend || !view) return;
    _backend->present(_renderList, view->getDesignToPixels());
    ++_presentedFrames;
    if (_captures.empty()) return;
    std::vector<Capture> captures;
    // Emptying the queue first lets a callback request another capture, which waits for the next
    // frame instead of changing the vector being walked.
    captures.swap(_captures);
    for (Capture& capture : captures) {
        const FileUtils& files = FileUtils::getInstance();
        const std::string path = files.getWritablePath() + capture.filename;
        const bool ok = _backend->capturePng(path);
        // An unusable writable folder was reported when it was chosen.
        if (!ok && files.getWritablePathProblem().empty())
            logError("screen capture to %s failed", path.c_str());
        if (capture.done) capture.done(ok, path);
    }
}

void Director::captureScreen(const std::function<void(bool, const std::string&)>& done,
                             const std::string& filename) {
    _captures.push_back({done, filename});
}

void Director::reset() {
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    // This scene had its onExit when the flip began, so only cleanup is left.
    if (_outgoingScene) _outgoingScene->cleanup();
    _runningScene = nullptr;
    _outgoingScene = nullptr;
    _transitionTicks = 0;
    _transitionElapsed = 0;
    _captures.clear();
    _tickCount = 0;
    _presentedFrames = 0;
    _ending = false;
    _animating = true;
    EventDispatcher::getInstance().setEnabled(true);
    EventDispatcher::getInstance().setRoot(nullptr);
}

void Director::shutdown() {
    reset();
    // Frees what is already in the pool while the managers still hold their state; the second
    // drain takes what their resets put there.
    AutoreleasePool::getInstance().drain();
    Scheduler::getInstance().reset();
    ActionManager::getInstance().reset();
    EventDispatcher::getInstance().reset();
    AutoreleasePool::getInstance().drain();
    SpriteFrameCache::getInstance().reset();
    // The caches go before detach because a texture's destructor needs the device from the render
    // context to free its handle.
    TextureCache::getInstance().reset();
    _windowOpen = true;
    RenderContext::getInstance().detach();
    Clipboard::setDevice(nullptr);
    _backend = nullptr;
}

}  // namespace engine
