// Rectangles and affine transforms: composition order, inversion, hit tests on the edges.
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

namespace engine {
namespace {

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(AffineTransformTest, AfterAppliesTheArgumentFirst) {
    const AffineTransform scale = AffineTransform::scale(2, 3);
    const AffineTransform move = AffineTransform::translation(10, 20);
    expectNear(move.after(scale).apply({1, 1}), {12, 23});
    expectNear(scale.after(move).apply({1, 1}), {22, 63});
}

TEST(AffineTransformTest, InvertedUndoesTheTransform) {
    const AffineTransform t{0.6f, -0.8f, 1.6f, 1.2f, 7, -3};  // rotation, uneven scale and shift
    const AffineTransform inverse = t.inverted();
    for (const Vec2& p : {Vec2(0, 0), Vec2(5, -2), Vec2(-30, 44)}) {
        expectNear(inverse.apply(t.apply(p)), p);
        expectNear(t.after(inverse).apply(p), p);
    }
}

TEST(RectTest, EdgesCountAsInside) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 30}));
    EXPECT_FALSE(r.containsPoint({20, 19.99f}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 60, 5, 5)));
}

TEST(RectTest, CircleOverlap) {
    struct Case {
        Vec2 centre;
        float radius;
        bool overlaps;
    };
    const Rect r(0, 0, 10, 10);
    const Case cases[] = {
        {{5, 5}, 1, true},        // inside
        {{13, 5}, 3, true},       // touches the right edge
        {{13.1f, 5}, 3, false},   // just short of it
        {{13, 14}, 5, true},      // touches the top-right corner
        {{13, 14}, 4.9f, false},  // near the corner but short: the corner is round
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersectsCircle(c.centre, c.radius), c.overlaps)
            << "centre (" << c.centre.x << ", " << c.centre.y << ") radius " << c.radius;
    }
}

}  // namespace
}  // namespace engine
