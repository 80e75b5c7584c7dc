// The brick lookup: every brick the collision pass's near test lets through is collected, in list order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "playfield/BrickLookup.h"
#include "playfield/Monster.h"
#include "tests/playfield/PlayfieldTestSupport.h"

using engine::Vec2;

namespace {

class BrickLookupTest : public playfield_test::PlayfieldTest {
  protected:
    Monster* addBrick(const Vec2& centre) {
        Monster* brick = Monster::create(centre, engine::Size(48, 48), 2.0f, 10, 10,
                                         engine::Color3B(255, 0, 0), 10, BRICK_TYPE_SQUARE, 0.0f, _layer);
        _bricks.pushBack(brick);
        return brick;
    }
    /** The list positions the near test of the collision pass lets through, ascending. */
    std::vector<std::uint32_t> nearByWalking(const Vec2& p, float reach) const {
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < _bricks.size(); ++i) {
            if (!_bricks[i]) continue;
            const Vec2 b = _bricks[i]->getSprite()->getPosition();
            if (!(std::fabs(p.y - b.y) > reach || std::fabs(p.x - b.x) > reach))
                out.push_back(static_cast<std::uint32_t>(i));
        }
        return out;
    }
    static bool isSubsequence(const std::vector<std::uint32_t>& part, const std::vector<std::uint32_t>& all) {
        std::size_t k = 0;
        for (std::uint32_t i : all) {
            if (k < part.size() && part[k] == i) ++k;
        }
        return k == part.size();
    }

    engine::RefList<Monster> _bricks;
};

TEST_F(BrickLookupTest, CollectsEveryNearBrickInListOrderFromAnyPoint) {
    // Rows laid out as the game lays them, out of list order, with a gap, a brick on a bucket's edge and a
    // null entry.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            if ((row * 7 + column) % 5 == 0) continue;
            addBrick(Vec2(28.0f + 52.0f * static_cast<float>(5 - column), 356.0f - 52.0f * row));
        }
    }
    addBrick(Vec2(28.0f + BrickLookup::kCellSize, 96.0f));
    _bricks.pushBack(nullptr);
    BrickLookup lookup;
    lookup.rebuild(_bricks);

    const float reach = 2.0f * 12.0f;
    std::vector<std::uint32_t> found;
    int tested = 0, withBricks = 0;
    for (float y = 30.0f; y <= 420.0f; y += 3.7f) {
        for (float x = -30.0f; x <= 350.0f; x += 3.1f) {
            const Vec2 p(x, y);
            lookup.collect(lookup.areaNear(p, reach), found);
            const std::vector<std::uint32_t> near = nearByWalking(p, reach);
            ASSERT_TRUE(std::is_sorted(found.begin(), found.end())) << x << ", " << y;
            ASSERT_TRUE(isSubsequence(near, found)) << x << ", " << y;
            // A grid, not the whole list again.
            ASSERT_LE(found.size(), 9u) << x << ", " << y;
            ++tested;
            if (!near.empty()) ++withBricks;
        }
    }
    EXPECT_GT(withBricks, tested / 4);
}

TEST_F(BrickLookupTest, ForgottenBricksAreLeftOutUntilTheNextRebuild) {
    addBrick(Vec2(100, 300));
    addBrick(Vec2(110, 300));
    addBrick(Vec2(120, 300));
    BrickLookup lookup;
    lookup.rebuild(_bricks);
    lookup.forget(1);
    std::vector<std::uint32_t> found;
    lookup.collect(lookup.areaNear(Vec2(110, 300), 24.0f), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_TRUE(lookup.isForgotten(1));
    lookup.rebuild(_bricks);
    lookup.collect(lookup.areaNear(Vec2(110, 300), 24.0f), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(BrickLookupTest, WhatNoDistanceCanBeJudgedForIsAlwaysCollected) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    addBrick(Vec2(100, 300));
    Monster* lost = addBrick(Vec2(200, 300));
    lost->getSprite()->setPosition(Vec2(nan, 300));
    addBrick(Vec2(5000, -7000));  // far off: the grid grows its buckets, not their number
    BrickLookup lookup;
    lookup.rebuild(_bricks);
    std::vector<std::uint32_t> found;
    // The near test lets a brick with no place through for every ball, and every brick for a ball with none.
    lookup.collect(lookup.areaNear(Vec2(100, 300), 24.0f), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 1}));
    lookup.collect(lookup.areaNear(Vec2(nan, 300), 24.0f), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 1, 2}));
    lookup.collect(lookup.areaNear(Vec2(5000, -7000), 24.0f), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1, 2}));
    // Far outside the grid there is nothing but the brick with no place.
    lookup.collect(lookup.areaNear(Vec2(-1e9f, 1e9f), 24.0f), found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1}));
}

}  // namespace
