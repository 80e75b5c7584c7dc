/*
 * Builds nodes whose content box defaults to the design size and whose anchor is the bottom-left
 * corner. The create functions pass their arguments to init through createAutoreleased. LayerColor
 * runs the Layer set-up first, then replaces the size and keeps its fill in the node's own colour
 * and opacity, which draw reads back each time.
 */
#include "engine/scene/Scene.h"

#include "engine/render/RenderContext.h"
#include "engine/render/RenderList.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setAnchorPoint(Vec2::ZERO);
    setContentSize(RenderContext::getInstance().getDesignSize());
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setAnchorPoint(Vec2::ZERO);
    setContentSize(RenderContext::getInstance().getDesignSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = RenderContext::getInstance().getDesignSize();
    return create(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    // The alpha goes to the opacity because the node's colour holds only red, green and blue;
    // later changes to either show at the next draw.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(RenderList& list, const AffineTransform& transform) {
    const Size& s = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    const Color4B c = tint(Color4B::WHITE, getColor(), getOpacity());
    list.addQuad(0, BlendMode::Alpha, corners, 0, 0, 0, 0, c, transform);
}

}  // namespace engine
