/*
 * Answers size queries from the view when one is set, and otherwise from a fixed 320 × 480 area,
 * so callers get usable numbers before a view exists.
 */
#include "engine/render/RenderContext.h"

namespace engine {

RenderContext& RenderContext::getInstance() {
    static RenderContext context;
    return context;
}

Size RenderContext::getDesignSize() const {
    return _view ? _view->getDesignResolutionSize() : Size(320, 480);
}

Size RenderContext::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size(320, 480);
}

Vec2 RenderContext::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

void RenderContext::detach() {
    _view = nullptr;
    _textures = nullptr;
    _fonts = nullptr;
}

}  // namespace engine
