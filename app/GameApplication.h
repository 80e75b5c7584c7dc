// The application object: view, resolution, frame rate, audio preloading, the first scene, background.
#pragma once

#include "engine/runtime/Application.h"

class GameApplication : public engine::Application {
  public:
    void initContextAttributes() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    /** A test tool for soak runs: every game over of the run offers the continue (set before launch). */
    void setEndlessContinue(bool endless) { _endlessContinue = endless; }

    /** The content scale factor for a physical frame height (pixels), by three reference sizes. */
    static float contentScaleForFrameHeight(float frameHeight);

  private:
    bool _endlessContinue = false;
};
