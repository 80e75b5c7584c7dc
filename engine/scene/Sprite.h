// A picture from a sprite-sheet frame, anchored in the middle, tinted by its colour and opacity.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
  public:
    /** A sprite of the named frame; a missing frame gives an empty sprite (and an error naming it). */
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /** A sprite of a whole image file under the assets folder. */
    static Sprite* create(const std::string& imageAssetPath);
    bool init(SpriteFrame* frame);

    /** Shows another frame; the content size becomes the frame's size. */
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setBlendMode(BlendMode mode) { _blend = mode; }
    void draw(RenderList& list, const AffineTransform& transform) override;

  private:
    RefPtr<SpriteFrame> _frame;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace engine
