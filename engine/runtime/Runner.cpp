// Ticks are the only clock the world sees. A window paces them to real time; a headless run steps them
// back to back and draws only the frames something asked for.
#include "engine/runtime/Runner.h"

#include "engine/automation/ScriptPlayer.h"
#include "engine/automation/StartupProfile.h"
#include "engine/backend/Backend.h"
#include "engine/base/Log.h"
#include "engine/render/View.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/AudioEngine.h"

namespace engine {

namespace {
using automation::StartupProfile;
// How long a window loop naps while the application is in the background.
constexpr double kBackgroundNapSeconds = 0.05;
}  // namespace

Runner::Runner(Backend& backend, Application& application) : _backend(backend), _application(application) {}

const char* Runner::getVersion() {
#ifdef ZANTIC_VERSION
    return ZANTIC_VERSION;
#else
    return "unknown";
#endif
}

bool Runner::reachedMaxTicks() const {
    return _maxTicks && Director::getInstance().getTickCount() >= *_maxTicks;
}

void Runner::pollEvents() {
    Director& director = Director::getInstance();
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    InputEvent event;
    while (_backend.pollEvent(event)) {
        View* view = director.getView();
        const bool isInput =
            event.type == InputEvent::Type::PointerDown || event.type == InputEvent::Type::PointerMove ||
            event.type == InputEvent::Type::PointerUp || event.type == InputEvent::Type::KeyReleased;
        if (isInput && _inputFilter && !_inputFilter(event)) continue;
        const bool isPointer = isInput && event.type != InputEvent::Type::KeyReleased;
        const Vec2 point = isPointer && view ? view->convertPixelToDesign(event.x, event.y) : Vec2();
        if (_eventObserver && (!isPointer || view)) _eventObserver(director.getTickCount() + 1, event, point);
        switch (event.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerMove:
            case InputEvent::Type::PointerUp: {
                if (!view) break;
                const TouchPhase phase = event.type == InputEvent::Type::PointerDown   ? TouchPhase::Began
                                         : event.type == InputEvent::Type::PointerMove ? TouchPhase::Moved
                                                                                       : TouchPhase::Ended;
                dispatcher.dispatchTouch(phase, point);
                break;
            }
            case InputEvent::Type::KeyReleased:
                dispatcher.dispatchKeyReleased(event.keyCode);
                break;
            case InputEvent::Type::Background:
                _application.didEnterBackground();
                break;
            case InputEvent::Type::Foreground:
                _application.willEnterForeground();
                _redrawWanted = true;
                break;
            case InputEvent::Type::Resized:
                if (view && event.x > 0 && event.y > 0) view->setWindowPixelSize(Size(event.x, event.y));
                _redrawWanted = true;
                break;
            case InputEvent::Type::Exposed:
                _redrawWanted = true;
                break;
            case InputEvent::Type::Quit:
                director.end();
                break;
        }
    }
}

bool Runner::step() {
    Director& director = Director::getInstance();
    if (director.isEnding()) return false;
    if (_player) _player->runCommandsUntil(director.getTickCount() + 1);
    if (director.isEnding()) return false;
    if (_tickHook) _tickHook(director.getTickCount() + 1);
    if (director.isEnding()) return false;
    {
        StartupProfile::Scope scope(StartupProfile::Part::Ticks);
        director.tick();
    }
    if (reachedMaxTicks()) director.end();
    return true;
}

void Runner::draw() {
    Director::getInstance().drawFrame();
    if (!_drewFrame) {
        _drewFrame = true;
        StartupProfile::getInstance().finishFirstFrame();
    }
}

bool Runner::begin() {
    Director& director = Director::getInstance();
    if (!director.getBackend()) director.setBackend(&_backend);
    AudioEngine& audio = AudioEngine::getInstance();
    if (!audio.getDevice()) audio.setDevice(&director.getBackend()->getAudio());
    // Records say how many ticks were done when something happened, like the dump's "tick".
    const auto ticksDone = [] { return Director::getInstance().getTickCount(); };
    EventDispatcher::getInstance().setTickSource(ticksDone);
    audio.setTickSource(ticksDone);

    _application.initContextAttributes();
    {
        StartupProfile::Scope scope(StartupProfile::Part::Launch);
        if (!_application.didFinishLaunching()) {
            logError("the application did not finish launching");
            _launchFailed = true;
            return false;
        }
        // Running on without the window would be a game nobody can see.
        if (!director.isWindowOpen()) {
            logError("the window could not open; ending the run");
            _launchFailed = true;
            return false;
        }
    }
    if (_player) _player->runCommandsUntil(0);
    if (reachedMaxTicks()) director.end();

    _realTime = _backend.isRealTime();
    _nextTickTime = _backend.getSeconds();
    _wasAnimating = true;
    return !director.isEnding();
}

bool Runner::runFrame() {
    Director& director = Director::getInstance();
    if (_stopped || director.isEnding()) return false;
    pollEvents();
    if (director.isEnding()) return false;
    if (!director.isAnimating()) {
        if (!_realTime) {
            // Nothing but a window could bring the application back: waiting would never end.
            logError("the animation stopped in a headless run; ending the run");
            _stopped = true;
            return false;
        }
        _wasAnimating = false;
        return true;
    }
    if (!_realTime) {
        step();
        // A capture asked for during the tick (the game's share screenshot) needs its frame now, and
        // the start-up report needs a first frame.
        if (director.hasPendingCapture() || StartupProfile::getInstance().isActive()) draw();
        return !director.isEnding();
    }

    const double now = _backend.getSeconds();
    if (!_wasAnimating) {
        // Back from the background: the time away is not owed to the world.
        _nextTickTime = now;
        _wasAnimating = true;
    }
    int ticks = 0;
    while (now >= _nextTickTime && ticks < kMaxCatchUpTicks && step()) {
        _nextTickTime += kTickSeconds;
        ++ticks;
    }
    if (director.isEnding()) return false;
    if (now >= _nextTickTime) _nextTickTime = now + kTickSeconds;  // too far behind: drop the backlog
    // A frame with no tick since the last would show the same picture again: only the window's own
    // needs (uncovered, resized, back in front) draw one then.
    if (ticks > 0 || _redrawWanted) {
        _redrawWanted = false;
        draw();
    }
    return true;
}

double Runner::getSecondsToWait() const {
    if (!_realTime) return 0.0;
    if (!_wasAnimating) return kBackgroundNapSeconds;
    // With vsync the present already waited; otherwise nap until the next tick is due.
    const double wait = _nextTickTime - _backend.getSeconds();
    return wait > 0.0 ? wait : 0.0;
}

int Runner::finish() {
    if (_launchFailed) {
        shutDown();
        return 1;
    }
    if (StartupProfile::getInstance().isActive()) draw();  // a run of no ticks still reports
    if (_player) _player->runCommandsAtEnd();
    StartupProfile::getInstance().finishRun();
    _ticksRun = Director::getInstance().getTickCount();
    shutDown();
    if (_player && _player->getFailureCount() > 0) return 1;
    return 0;
}

int Runner::run() {
    if (begin()) {
        while (runFrame()) {
            const double wait = getSecondsToWait();
            if (wait > 0.0) _backend.sleepSeconds(wait);
        }
    }
    return finish();
}

void Runner::shutDown() {
    // Every texture goes back to the backend while it still exists; what the application object still
    // holds afterwards is freed without one.
    Director::getInstance().shutdown();
    AudioEngine::getInstance().setDevice(nullptr);
}

}  // namespace engine
