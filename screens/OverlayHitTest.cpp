// Hit test of overlay panel children against a touch location.
#include "screens/OverlayHitTest.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Only the centre is converted to world space; the size is used as it is. A 100 by 50 child
// centred at (160, 75) covers (110, 50) to (210, 100).
Rect OverlayHitTest::hitRect(const Node* panel, const Node* child) {
    const Vec2 centre = panel->convertToWorldSpace(child->getPosition());
    const Size& size = child->getContentSize();
    return Rect(centre.x - size.width / 2.0f, centre.y - size.height / 2.0f, size.width, size.height);
}

// Where boxes overlap, the earlier child wins.
Node* OverlayHitTest::hitChild(const Node* panel, const Vec2& worldLocation) {
    if (panel == nullptr) return nullptr;
    for (Node* child : panel->getChildren()) {
        if (hitRect(panel, child).containsPoint(worldLocation)) return child;
    }
    return nullptr;
}
