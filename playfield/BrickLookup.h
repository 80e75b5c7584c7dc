// Finds the bricks near a ball without walking the whole brick list: a grid of buckets over the bricks'
// centres, built again for every collision pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefList.h"

class Monster;

class BrickLookup {
  public:
    /** Side of a bucket, design units, on a field of the usual size: about a brick, so that a ball's
        neighbourhood spans a few buckets. Bricks spread unusually far get larger buckets. */
    static constexpr float kCellSize = 32.0f;
    /** Most buckets along one axis. */
    static constexpr int kMaxCellsPerAxis = 64;

    /** Indexes the bricks of `bricks` (null entries skipped) by their sprites' centres as they stand;
        positions are their places in the list. Keeps its memory from one pass to the next. */
    void rebuild(const engine::RefList<Monster>& bricks);

    /** The buckets a neighbourhood covers; two points with equal areas have the same bricks near. */
    struct Area {
        int column0 = 0, column1 = -1, row0 = 0, row1 = -1;
        bool everything = false;
        bool operator==(const Area&) const = default;
    };
    /** The buckets around `point` that hold every brick whose centre may lie within `reach` of it on
        both axes. A point that is not finite covers every brick, as no distance to it can be judged. */
    Area areaNear(const engine::Vec2& point, float reach) const;
    /** Replaces `out` with the list positions, ascending, of the bricks in `area`: a few more than are
        near may come, none that is near is missing. A brick whose centre is not finite comes in every
        area. Bricks forgotten since the rebuild are left out. */
    void collect(const Area& area, std::vector<std::uint32_t>& out) const;

    /** The brick indexed at list position `index`, as it was when rebuilt. */
    Monster* brickAt(std::uint32_t index) const { return _bricks[index]; }
    /** The brick at list position `index` has left the list: it is collected no more until the next
        rebuild. */
    void forget(std::uint32_t index) { _forgotten[index] = 1; }
    bool isForgotten(std::uint32_t index) const { return _forgotten[index] != 0; }

  private:
    /** The bucket column or row of a coordinate, clamped to [−1, count]. */
    int cellOf(float value, float min, int count) const;

    std::vector<Monster*> _bricks;  // by list position; null for null entries
    std::vector<std::uint32_t>
        _cellStarts;                        // bucket c holds _cellItems[_cellStarts[c] .. _cellStarts[c + 1])
    std::vector<std::uint32_t> _cellItems;  // list positions, ascending within each bucket
    std::vector<std::uint32_t> _cellOfBrick;
    std::vector<std::uint32_t> _cellFill;
    std::vector<std::uint32_t> _unplaced;  // bricks whose centre is not finite
    std::vector<std::uint8_t> _forgotten;
    float _cellsPerUnit = 1.0f / kCellSize;
    float _minX = 0.0f, _minY = 0.0f;
    int _columns = 0, _rows = 0;
};
