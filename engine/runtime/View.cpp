/*
 * Maps design units to window pixels. The frame size, design size and policy fix a scale and a
 * visible area, while the window size set later only stretches the result, so a resize leaves both
 * alone. getDesignToPixels() joins the two steps into one transform, and convertPixelToDesign()
 * runs it backwards.
 */
#include "engine/runtime/View.h"

#include <algorithm>

#include "engine/runtime/Director.h"

namespace engine {

View* View::create(const std::string& name) {
    return createWithFrameSize(name, Director::getInstance().getDefaultFrameSize());
}

View* View::createWithFrameSize(const std::string& name, const Size& framePixels) {
    return createAutoreleased<View>(name, framePixels);
}

bool View::init(const std::string& name, const Size& framePixels) {
    _name = name;
    _frameSize = framePixels;
    _windowSize = framePixels;
    updateVisibleArea();
    return true;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateVisibleArea();
}

void View::updateVisibleArea() {
    const float sx = _frameSize.width / _designSize.width;
    const float sy = _frameSize.height / _designSize.height;
    // For a 1000x500 frame and a 400x250 design the ratios are 2.5 and 2. NoBorder takes 2.5,
    // shows 400x200 and starts at (0, 25); otherwise the scale is 2 and the whole design shows.
    if (_policy == ResolutionPolicy::NoBorder) {
        _scale = std::max(sx, sy);
        _visibleSize = Size(_frameSize.width / _scale, _frameSize.height / _scale);
    } else {
        _scale = std::min(sx, sy);
        _visibleSize = _designSize;
    }
    _visibleOrigin = Vec2((_designSize.width - _visibleSize.width) / 2.0f,
                          (_designSize.height - _visibleSize.height) / 2.0f);
}

void View::setWindowPixelSize(const Size& pixels) {
    _windowSize = pixels;
}

float View::getPixelDensity() const {
    // The visible area keeps its design size; a resized window scales it uniformly.
    const float fit = std::min(_windowSize.width / _frameSize.width, _windowSize.height / _frameSize.height);
    return _scale * fit;
}

AffineTransform View::getDesignToPixels() const {
    const float density = getPixelDensity();
    // Centre the visible area (or the design area for ShowAll) in the window.
    const Size shown = _policy == ResolutionPolicy::NoBorder ? _visibleSize : _designSize;
    const Vec2 shownOrigin = _policy == ResolutionPolicy::NoBorder ? _visibleOrigin : Vec2::ZERO;
    // What the shown area leaves over is split evenly: 400 units at density 2 in a window 1000
    // pixels wide leave 100 on each side.
    const float barX = (_windowSize.width - shown.width * density) / 2.0f;
    const float barY = (_windowSize.height - shown.height * density) / 2.0f;
    return {density, 0, 0, density, barX - shownOrigin.x * density, barY - shownOrigin.y * density};
}

Vec2 View::convertPixelToDesign(float px, float py) const {
    const AffineTransform inverse = getDesignToPixels().inverted();
    // Pixel y counts down from the top and design y up from the bottom, so it is flipped before
    // the inverse is applied.
    return inverse.apply(Vec2(px, _windowSize.height - py));
}

}  // namespace engine
