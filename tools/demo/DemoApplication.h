// The engine demo: one scene that shows sprites, fonts, shapes, particles and actions without the game.
#pragma once

#include "engine/runtime/Application.h"

namespace engine {
class Scene;
}

class DemoApplication : public engine::Application {
  public:
    /** Creates the 320 × 480 cover-and-crop view and runs the demo scene. */
    bool didFinishLaunching() override;
    /** Stops the animation while the window is hidden. */
    void didEnterBackground() override;
    void willEnterForeground() override;

    /** The demo scene (autoreleased): a sheet sprite, labels in the shipped fonts and in a system font,
        shapes, an explosion restarted every 2 s and a sprite moving back and forth for ever. */
    static engine::Scene* createScene();
};
