// Finds which child of an overlay panel a touch lands on.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class OverlayHitTest {
  public:
    /** The first child of `panel`, in child order, whose box contains `worldLocation`; null when none
        does. A child's box has its content size and is centred on its position taken to world space;
        rotation and scale are ignored, edges count as inside. */
    static engine::Node* hitChild(const engine::Node* panel, const engine::Vec2& worldLocation);

    /** The world-space box hitChild tests for `child` of `panel`. */
    static engine::Rect hitRect(const engine::Node* panel, const engine::Node* child);
};
