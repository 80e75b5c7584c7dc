/*
 * Draws one rectangle of a texture at the frame's size in design units. The create functions all
 * end in createWithSpriteFrame, and init hands the frame to setSpriteFrame, which keeps the
 * content size in step with it. A null frame is accepted along this whole path and gives a
 * zero-sized sprite that draw skips.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/RenderList.h"

namespace engine {

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::create(const std::string& imageAssetPath) {
    Texture* texture = TextureCache::getInstance().addImage(imageAssetPath);
    SpriteFrame* frame = nullptr;
    if (texture) {
        // The frame covers the whole image at one pixel per design unit, so a 64 by 32 pixel file
        // gives a sprite of 64 by 32 units.
        frame = SpriteFrame::create(texture,
                                    Rect(0, 0, static_cast<float>(texture->getPixelWidth()),
                                         static_cast<float>(texture->getPixelHeight())),
                                    1.0f);
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init(SpriteFrame* frame) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    _frame = frame;
    setContentSize(frame ? frame->getContentSize() : Size::ZERO);
}

void Sprite::draw(RenderList& list, const AffineTransform& transform) {
    if (!_frame || !_frame->getTexture()) return;
    const Size& s = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    float u0, v0, u1, v1;
    _frame->getUV(u0, v0, u1, v1);
    list.addQuad(_frame->getTexture()->getHandle(), _blend, corners, u0, v0, u1, v1,
                 tint(Color4B::WHITE, getColor(), getOpacity()), transform);
}

}  // namespace engine
