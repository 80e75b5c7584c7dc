// DrawNode shapes as they reach the frame's triangle list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/DrawNode.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

using testing::boundsOf;

// Draws shapes into a fresh DrawNode, visits it with a default transform and checks the triangles
// that reach a render list by count, bounds and vertex colour. Each test adds shapes and then
// calls drawn(), which empties the shared list and fills it again, so a reference from an earlier
// call shows the newest drawing. Shapes pile up in the node until clear(), which is why tests that
// draw several cases clear between them.
class DrawNodeTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        _node = DrawNode::create();
    }
    const RenderList& drawn() {
        _list.clear();
        _node->visit(_list, AffineTransform());
        return _list;
    }
    void expectBounds(const Rect& actual, const Rect& expected) {
        EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 1e-3f);
        EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 1e-3f);
        EXPECT_NEAR(actual.getMaxX(), expected.getMaxX(), 1e-3f);
        EXPECT_NEAR(actual.getMaxY(), expected.getMaxY(), 1e-3f);
    }
    RefPtr<DrawNode> _node;
    RenderList _list;
};

TEST_F(DrawNodeTest, DotIsADiscOfTheRadius) {
    _node->drawDot(Vec2(50, 40), 10, Color4F(1, 0, 0, 1));
    const RenderList& list = drawn();
    ASSERT_GT(list.getTriangleCount(), 8u);
    for (const Vertex& v : list.getVertices()) {
        const float d = Vec2(v.x, v.y).distance({50, 40});
        EXPECT_TRUE(d < 1e-4f || std::abs(d - 10.0f) < 1e-3f) << d;  // the centre or the rim
        EXPECT_EQ(v.color, Color4B(255, 0, 0, 255));
    }
    // The full width of 20 needs rim points at both 0 and 180 degrees, which an odd number of
    // sides could not give.
    EXPECT_NEAR(boundsOf(list).size.width, 20.0f, 1e-3f);
}

TEST_F(DrawNodeTest, ADiscHasTwelveToFortyEightSidesWhateverItsRadius) {
    // A pull of billions of units makes dots that large: their side count must not overflow.
    for (auto [radius, sides] : {std::pair{0.1f, 12u}, {10.0f, 30u}, {1e9f, 48u}, {3e38f, 48u}}) {
        // Without this the shapes add up: the second radius would count 12 + 30 = 42 triangles.
        _node->clear();
        _node->drawDot(Vec2(0, 0), radius, Color4F::WHITE);
        // A disc is one triangle a side around its centre. Radius 0.1 meets the lower limit of 12,
        // while 3e38, which becomes infinite as a float when doubled, still stops at 48.
        EXPECT_EQ(drawn().getTriangleCount(), sides) << radius;
    }
}

TEST_F(DrawNodeTest, ADotOfNoFiniteRadiusDrawsNothing) {
    // NaN compares false with everything, so a plain `radius <= 0` test would let it through.
    for (float radius : {std::nanf(""), INFINITY}) {
        _node->clear();
        _node->drawDot(Vec2(0, 0), radius, Color4F::WHITE);
        _node->drawSegment(Vec2(0, 0), Vec2(10, 0), radius, Color4F::WHITE);
        EXPECT_EQ(drawn().getTriangleCount(), 0u) << radius;
    }
}

TEST_F(DrawNodeTest, SegmentHasRoundCaps) {
    _node->drawSegment(Vec2(10, 10), Vec2(40, 10), 3, Color4F::WHITE);
    // The caps add the radius at each end: x runs from 10 - 3 = 7 to 40 + 3 = 43, and y from 7 to
    // 13.
    expectBounds(boundsOf(drawn()), Rect(7, 7, 36, 6));

    // Diagonal: the caps reach `radius` beyond both ends along the line.
    _node->clear();
    _node->drawSegment(Vec2(0, 0), Vec2(30, 40), 5, Color4F::WHITE);
    float farthest = 0.0f;
    for (const Vertex& v : drawn().getVertices())
        farthest = std::max(farthest, Vec2(v.x, v.y).distance({0, 0}));
    // The line is 50 long (30, 40, 50) and the cap adds 5. A flat end would reach only about
    // 50.25, a square one about 55.23.
    EXPECT_NEAR(farthest, 55.0f, 0.01f);
}

TEST_F(DrawNodeTest, PolygonFillsAndBordersOutsideAndIn) {
    const Vec2 square[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    _node->drawPolygon(square, 4, Color4F(0, 0, 1, 1), 4, Color4F(0, 1, 0, 1));
    const RenderList& list = drawn();
    const std::vector<Vertex>& v = list.getVertices();
    ASSERT_EQ(list.getTriangleCount(), 2u + 4u * 2u);  // the fan, then two triangles an edge
    // The first two triangles, six vertices, are the fill, so the border starts at index 6.
    expectBounds(boundsOf(v.data(), 6), Rect(0, 0, 20, 20));
    EXPECT_EQ(v[0].color, Color4B(0, 0, 255, 255));
    // Half of the width of 4 lies outside the square, giving -2 to 22.
    expectBounds(boundsOf(v.data() + 6, v.size() - 6), Rect(-2, -2, 24, 24));
    EXPECT_EQ(v.back().color, Color4B(0, 255, 0, 255));

    // A transparent fill leaves the border alone.
    _node->clear();
    _node->drawPolygon(square, 4, Color4F(0, 0, 0, 0), 2, Color4F::WHITE);
    EXPECT_EQ(drawn().getTriangleCount(), 8u);
}

TEST_F(DrawNodeTest, OpacityScalesTheDrawnAlphaNotTheShapes) {
    _node->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 1, 1, 0.5f));
    _node->setOpacity(128);
    // Alpha 0.5 is 128 as a byte, and 128 × 128 / 255 is about 64. Back at full opacity it must be
    // 128 again, so the stored colour may not be changed.
    for (const Vertex& v : drawn().getVertices()) EXPECT_EQ(v.color.a, 64);
    _node->setOpacity(255);
    for (const Vertex& v : drawn().getVertices()) EXPECT_EQ(v.color.a, 128);
}

TEST_F(DrawNodeTest, ClearForgetsEveryShape) {
    _node->drawDot(Vec2(0, 0), 3, Color4F::WHITE);
    _node->drawTriangle(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Color4F::WHITE);
    // Each draw call counts as one shape, however many triangles it makes.
    EXPECT_EQ(_node->getShapeCount(), 2u);
    _node->clear();
    EXPECT_EQ(_node->getShapeCount(), 0u);
    EXPECT_EQ(drawn().getTriangleCount(), 0u);
    EXPECT_TRUE(drawn().getBatches().empty());
}

}  // namespace
}  // namespace engine
