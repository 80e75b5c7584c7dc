// The director: the running scene and its replacement, the view, the fixed tick and the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderList.h"

namespace engine {

class Backend;
class Scene;
class View;

class Director {
  public:
    static Director& getInstance();

    /** The platform backend (not owned); its textures, fonts and clipboard go to the rooms that use them. */
    void setBackend(Backend* backend);
    Backend* getBackend() const { return _backend; }
    /** Frame size a view gets when the application creates it without one (pixels). */
    void setDefaultFrameSize(const Size& pixels);
    const Size& getDefaultFrameSize() const;

    /** Installs the view; opens the backend's window of the view's frame size, titled with its name. */
    void setView(View* view);
    /** False when the backend could not open the view's window. */
    bool isWindowOpen() const { return _windowOpen; }
    View* getView() const;
    /** The visible part of the design area (design units). */
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /** The design resolution (design units). */
    Size getWinSize() const;

    void setContentScaleFactor(float factor) { _contentScaleFactor = factor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    /** Seconds between frames; the engine's step stays one tick of 1/60 s. */
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }
    /** While the animation is stopped the loop neither ticks nor draws. */
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    /** Asks the main loop to finish. */
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

    /** Runs the first scene. */
    void runWithScene(Scene* scene);
    /** Replaces the running scene at once; the old one is freed after the current tick. */
    void replaceScene(Scene* scene);
    /** Replaces the running scene with a zoom-and-flip about the vertical axis lasting `seconds`; neither
        scene hears input meanwhile, and the old scene is freed when it ends. */
    void replaceSceneWithZoomFlip(Scene* scene, float seconds);
    /** The newest scene (the incoming one during a transition). */
    Scene* getRunningScene() const { return _runningScene.get(); }
    bool isInTransition() const { return _transitionTicks > 0; }

    /** One fixed step: timers, actions, transition progress, then the autorelease pool. */
    void tick();
    std::uint64_t getTickCount() const { return _tickCount; }
    /** Frames handed to the backend so far. */
    std::uint64_t getPresentedFrameCount() const { return _presentedFrames; }

    /** Builds the frame's triangle list of the running scene (and the transition). */
    void buildFrame();
    const RenderList& getRenderList() const { return _renderList; }
    /** Builds the frame and hands it to the backend; then runs pending screen captures. */
    void drawFrame();

    /** Captures the next drawn frame to `filename` in the writable directory and calls `done(success,
        path)` after that frame. */
    void captureScreen(const std::function<void(bool, const std::string&)>& done,
                       const std::string& filename);
    bool hasPendingCapture() const { return !_captures.empty(); }

    /** Forgets the scenes and counters (tests). */
    void reset();
    /** Frees the scenes, the textures and the sprite frames, then lets go of the backend; call before the
        backend is destroyed. */
    void shutdown();

  private:
    struct Capture {
        std::function<void(bool, const std::string&)> done;
        std::string filename;
    };
    void finishTransition();
    void switchTo(Scene* scene);

    Backend* _backend = nullptr;
    bool _windowOpen = true;
    float _contentScaleFactor = 1.0f;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _animating = true;
    bool _ending = false;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _outgoingScene;
    int _transitionTicks = 0;
    int _transitionElapsed = 0;

    std::uint64_t _tickCount = 0;
    std::uint64_t _presentedFrames = 0;
    RenderList _renderList;
    std::vector<Capture> _captures;
};

}  // namespace engine
