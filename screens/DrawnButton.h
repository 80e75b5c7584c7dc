// Builds the vector-drawn buttons the overlays share: a framed box with the white symbol of its tag.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/DrawNode.h"

class DrawnButton {
  public:
    /** Node tags whose symbol every overlay draws the same way. */
    static constexpr int kTagPlay = 2;
    static constexpr int kTagLeaderboard = 3;
    static constexpr int kTagShare = 4;
    /** Tag of the back button, which only the pause overlay shows; `create` gives it the frame alone. */
    static constexpr int kTagBack = 1;

    static constexpr engine::Color4B kFillColor{86, 50, 82, 255};
    static constexpr engine::Color4B kBorderColor{210, 12, 187, 255};
    static constexpr float kBorderWidth = 2.0f;

    /** A draw node (line width 2) with content size `size`, the given tag and position, its frame drawn
        centred on its origin and, for the tags 2, 3 and 4, their symbol on top. Other tags get the frame
        only, so an overlay can add a symbol of its own. Null when the node cannot be created. */
    static engine::DrawNode* create(int tag, const engine::Size& size, const engine::Vec2& position);

    /** A framed button with tag 1 and a white arrow pointing left: the arrow is drawn pointing right and
        the whole node turned by 180°. Null when the node cannot be created. */
    static engine::DrawNode* createBackButton(const engine::Size& size, const engine::Vec2& position);

    /** Draws the white back arrow, head towards +x, in node coordinates. */
    static void drawBackArrow(engine::DrawNode* node);

    /** Draws the filled, bordered rectangle `size` centred on the node's origin. */
    static void drawFrame(engine::DrawNode* node, const engine::Size& size);

    /** Draws the white symbol of `tag` (play triangle, bar chart or share sign) in node coordinates;
        returns false, drawing nothing, for a tag without a shared symbol. */
    static bool drawSymbol(engine::DrawNode* node, int tag);
};
