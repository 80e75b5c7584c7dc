#include "engine/render/View.h"

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace engine {

View* View::create(const std::string& name) {
    return createWithFrameSize(name, RenderContext::getInstance().getDefaultFrameSize());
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
    const bool widerThanDesign = sx > sy;
    if (_policy == ResolutionPolicy::NoBorder && !widerThanDesign) {
        _scale = sy;  // the larger of the two: the frame is covered
        _visibleSize = Size(_frameSize.width / _scale, _frameSize.height / _scale);
    } else {
        // ShowAll, and NoBorder on a wide frame: the whole design, barred at the sides or above and below.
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
    // The visible area keeps its size in design units; the window shows it as large as it fits.
    return std::min(_windowSize.width / _visibleSize.width, _windowSize.height / _visibleSize.height);
}

AffineTransform View::getDesignToPixels() const {
    const float density = getPixelDensity();
    // Centre the visible area in the window.
    const float barX = (_windowSize.width - _visibleSize.width * density) / 2.0f;
    const float barY = (_windowSize.height - _visibleSize.height * density) / 2.0f;
    return {density, 0, 0, density, barX - _visibleOrigin.x * density, barY - _visibleOrigin.y * density};
}

Vec2 View::convertPixelToDesign(float px, float py) const {
    const AffineTransform inverse = getDesignToPixels().inverted();
    return inverse.apply(Vec2(px, _windowSize.height - py));
}

}  // namespace engine
