// The application's lifecycle hooks, which the engine calls: launch, background, foreground.
#pragma once

namespace engine {

/** Bits of the rendering context the application asks for. */
struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
  public:
    Application();
    virtual ~Application();
    /** The one application object of the process, or null. */
    static Application* getInstance();

    /** Called before the view exists to choose the rendering context. */
    virtual void initContextAttributes() {}
    /** Called at launch; false aborts the start. */
    virtual bool didFinishLaunching() = 0;
    /** The app went to the background (window minimised or hidden). */
    virtual void didEnterBackground() = 0;
    /** The app came back to the foreground. */
    virtual void willEnterForeground() = 0;

    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& getContextAttributes();
};

}  // namespace engine
