// The application object: view, resolution, frame rate, audio preloading, the first scene, background.
#pragma once

#include "engine/runtime/Application.h"

class GameApplication : public engine::Application {
  public:
    void initContextAttributes() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    /** The content scale factor for a physical frame height (pixels), by three reference sizes. */
    static float contentScaleForFrameHeight(float frameHeight);
};
