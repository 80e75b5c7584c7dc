// Drawn overlay buttons: node set-up, frame colours and extent, and the symbol of each tag.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/base/Ref.h"
#include "screens/DrawnButton.h"
#include "tests/OverlayTestSupport.h"

using engine::Color4B;
using engine::DrawNode;
using engine::Size;
using engine::Vec2;
using overlay_test::boundsOf;
using overlay_test::expectBounds;

namespace {

class DrawnButtonTest : public ::testing::Test {
  protected:
    // The tests take no ownership of the nodes they create, so emptying the pool here keeps one
    // test's nodes from lasting into the next.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(DrawnButtonTest, FrameIsFilledAndBorderedContentBoxCentredOnOrigin) {
    // The node stands away from its parent's origin, yet the bounds below are centred on zero:
    // they are measured in the node's own space, half of 100 × 50 to either side.
    DrawNode* node = DrawnButton::create(2, Size(100, 50), Vec2(-93.5f, 7));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTag(), 2);
    EXPECT_EQ(node->getContentSize(), Size(100, 50));
    EXPECT_EQ(node->getPosition(), Vec2(-93.5f, 7));
    EXPECT_EQ(node->getLineWidth(), 2.0f);

    expectBounds(boundsOf(node, Color4B(86, 50, 82, 255)), -50, -25, 50, 25);
    // A border 2 wide straddles the frame's edge.
    expectBounds(boundsOf(node, Color4B(210, 12, 187, 255)), -51, -26, 51, 26);
}

TEST_F(DrawnButtonTest, EachSharedTagDrawsItsWhiteSymbol) {
    struct Case {
        int tag;
        // Leaves out the frame, which is one shape though both filled and bordered: three bars
        // give a count of 1 + 3 = 4.
        std::size_t symbolShapes;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {2, 1, -13, -13, 13, 13},        // play triangle
        {3, 3, -13.5f, -12, 13.5f, 11},  // three bars
        {4, 5, -14, -15, 16, 14},        // two spokes and three dots of radius 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        DrawNode* node = DrawnButton::create(c.tag, Size(50, 50), Vec2::ZERO);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getShapeCount(), 1 + c.symbolShapes);
        // Neither frame colour is white, so these bounds hold the symbol alone.
        expectBounds(boundsOf(node, Color4B::WHITE), c.minX, c.minY, c.maxX, c.maxY);
    }
}

TEST_F(DrawnButtonTest, OtherTagsGetTheFrameOnly) {
    DrawNode* node = DrawnButton::create(1, Size(100, 50), Vec2::ZERO);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getShapeCount(), 1u);
    EXPECT_EQ(boundsOf(node, Color4B::WHITE).vertices, 0);
    // The result tells whether the tag has a symbol. Tag 4 draws on this same node, so these calls
    // must follow the bare-frame checks.
    EXPECT_FALSE(DrawnButton::drawSymbol(node, 5));
    EXPECT_TRUE(DrawnButton::drawSymbol(node, 4));
}

}  // namespace
