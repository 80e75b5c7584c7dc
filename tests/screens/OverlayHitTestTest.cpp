// The overlay hit test: world boxes of a panel's children, first hit in child order.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "screens/OverlayHitTest.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

Node* addBox(Node* panel, const Vec2& position, const Size& size, int tag, int z = 0) {
    Node* child = Node::create();
    child->setPosition(position);
    child->setContentSize(size);
    panel->addChild(child, z, tag);
    return child;
}

class OverlayHitTestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _root = Node::create();
        _root->retain();
        // A panel nested in a moved parent, as the overlays place theirs.
        Node* overlay = Node::create();
        overlay->setPosition(160, 240);
        _root->addChild(overlay);
        _panel = Node::create();
        _panel->setPosition(0, -100);
        overlay->addChild(_panel);
    }
    void TearDown() override { _root->release(); }

    Node* _root = nullptr;
    Node* _panel = nullptr;
};

TEST_F(OverlayHitTestTest, BoxIsContentSizeCentredOnWorldPositionWithEdgesInside) {
    addBox(_panel, Vec2(-93.5f, 0), Size(50, 50), 3);
    // World centre (66.5, 140); box 41.5..91.5 × 115..165.
    struct Case {
        Vec2 at;
        bool hit;
    } cases[] = {
        {{66.5f, 140}, true},
        {{41.5f, 115}, true},
        {{91.5f, 165}, true},
        {{41.4f, 140}, false},
        {{91.6f, 140}, false},
        {{66.5f, 165.1f}, false},
        {{66.5f, 114.9f}, false},
        // Panel-local coordinates are not world coordinates.
        {{-93.5f, 0}, false},
    };
    for (const Case& c : cases) {
        Node* hit = OverlayHitTest::hitChild(_panel, c.at);
        EXPECT_EQ(hit != nullptr, c.hit) << "at (" << c.at.x << ", " << c.at.y << ")";
    }
}

TEST_F(OverlayHitTestTest, FirstChildInChildOrderWinsAndRotationIsIgnored) {
    Node* late = addBox(_panel, Vec2(0, 0), Size(100, 50), 2, 1);
    Node* early = addBox(_panel, Vec2(20, 0), Size(100, 50), 7, 0);  // lower z: earlier in child order
    late->setRotation(90.0f);
    EXPECT_EQ(OverlayHitTest::hitChild(_panel, Vec2(180, 140)), early);
    // Only the later child covers x = 115 (world); its unrotated box still counts.
    EXPECT_EQ(OverlayHitTest::hitChild(_panel, Vec2(115, 160)), late);
    EXPECT_EQ(OverlayHitTest::hitChild(_panel, Vec2(160, 240)), nullptr);
    EXPECT_EQ(OverlayHitTest::hitChild(nullptr, Vec2(160, 140)), nullptr);
}

}  // namespace
