// Frame and symbols of the drawn overlay buttons.
#include "screens/DrawnButton.h"

using engine::Color4F;
using engine::DrawNode;
using engine::Size;
using engine::Vec2;

DrawNode* DrawnButton::create(int tag, const Size& size, const Vec2& position) {
    DrawNode* node = DrawNode::create(2.0f);
    if (node == nullptr) return nullptr;
    node->setTag(tag);
    // The content size does not shape the drawing; overlay hit tests read it as the button's touch
    // box.
    node->setContentSize(size);
    node->setPosition(position);
    drawFrame(node, size);
    drawSymbol(node, tag);
    return node;
}

DrawNode* DrawnButton::createBackButton(const Size& size, const Vec2& position) {
    // This tag has no shared symbol, so the frame comes back empty and the arrow has it to itself.
    DrawNode* node = create(kTagBack, size, position);
    if (node == nullptr) return nullptr;
    drawBackArrow(node);
    // The half turn also rotates the frame, which looks the same because it is symmetrical about
    // the origin.
    node->setRotation(180.0f);
    return node;
}

void DrawnButton::drawBackArrow(DrawNode* node) {
    const Color4F white = Color4F::WHITE;
    node->drawTriangle(Vec2(15, 0), Vec2(-5, -10), Vec2(-5, 10), white);
    // The shaft runs to x = 0, 5 past the back of the head at -5, so no gap shows between them.
    node->drawSolidRect(Vec2(-18, -4), Vec2(0, 4), white);
}

void DrawnButton::drawFrame(DrawNode* node, const Size& size) {
    // A size of 100 by 50 gives corners at ±50 and ±25.
    const float hw = size.width / 2.0f;
    const float hh = size.height / 2.0f;
    const Vec2 corners[4] = {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)};
    node->drawPolygon(corners, 4, Color4F(kFillColor), kBorderWidth, Color4F(kBorderColor));
}

bool DrawnButton::drawSymbol(DrawNode* node, int tag) {
    const Color4F white = Color4F::WHITE;
    switch (tag) {
        case kTagPlay:
            node->drawTriangle(Vec2(-13, -13), Vec2(-13, 13), Vec2(13, 0), white);
            return true;
        case kTagLeaderboard:
            // The three bars are each 7 wide with gaps of 3 and share the base line y = -12.
            node->drawSolidRect(Vec2(-13.5f, -12), Vec2(-6.5f, 4), white);
            node->drawSolidRect(Vec2(-3.5f, -12), Vec2(3.5f, 11), white);
            node->drawSolidRect(Vec2(6.5f, -12), Vec2(13.5f, 0), white);
            return true;
        case kTagShare:
            node->drawSegment(Vec2(-10, -2), Vec2(11, 10), 1.2f, white);
            node->drawSegment(Vec2(-10, -2), Vec2(12, -11), 1.2f, white);
            // The dots come after the segments so that they cover the line ends.
            node->drawDot(Vec2(-10, -2), 4.0f, white);
            node->drawDot(Vec2(11, 10), 4.0f, white);
            node->drawDot(Vec2(12, -11), 4.0f, white);
            return true;
        default:
            return false;
    }
}
