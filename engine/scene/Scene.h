// Scene, layer and colour layer: full-screen containers anchored at (0, 0).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/** The root of a running tree; its content size is the design resolution. */
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

/** A full-screen container node. */
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

/** A layer that fills its content box with one colour; its position is its bottom-left corner. */
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    void draw(RenderList& list, const AffineTransform& transform) override;
};

}  // namespace engine
