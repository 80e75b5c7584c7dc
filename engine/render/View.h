// The view: frame size in pixels, the design resolution and the visible part of the design area.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    // Scale uniformly to cover the frame; what overflows is cropped. A frame wider than the design
    // would lose the design's top and bottom, so there the largest centred area of the design's shape
    // is covered instead and the sides are bars.
    NoBorder,
    ShowAll,  // scale uniformly to fit inside the frame; the rest is bars
};

class View : public Ref {
  public:
    /** A view named `name` (the window title) with the frame size the platform gives. */
    static View* create(const std::string& name);
    static View* createWithFrameSize(const std::string& name, const Size& framePixels);
    bool init(const std::string& name, const Size& framePixels);

    const std::string& getViewName() const { return _name; }
    /** Sets the design resolution and the policy; fixes the visible area for the rest of the run. */
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    /** The frame (window drawable) size in pixels at start, bars included. */
    const Size& getFrameSize() const { return _frameSize; }
    /** Visible part of the design area, in design units. */
    const Size& getVisibleSize() const { return _visibleSize; }
    const Vec2& getVisibleOrigin() const { return _visibleOrigin; }
    /** Frame pixels per design unit at start. */
    float getScale() const { return _scale; }

    /** The window was resized: the fixed visible area is scaled uniformly into it, with bars. */
    void setWindowPixelSize(const Size& pixels);
    const Size& getWindowPixelSize() const { return _windowSize; }
    /** Pixel density now: window pixels per design unit (for crisp text and textures); the shown
        area fits the window, centred, with bars where their shapes differ. */
    float getPixelDensity() const;
    /** Design units to window pixels (y up, origin at the window's bottom-left). */
    AffineTransform getDesignToPixels() const;
    /** Window pixel (origin at the top-left, as the platform reports) to design units. */
    Vec2 convertPixelToDesign(float px, float py) const;

  private:
    void updateVisibleArea();
    std::string _name;
    Size _frameSize;
    Size _windowSize;
    Size _designSize{320, 480};
    ResolutionPolicy _policy = ResolutionPolicy::NoBorder;
    Size _visibleSize{320, 480};
    Vec2 _visibleOrigin;
    float _scale = 1.0f;
};

}  // namespace engine
