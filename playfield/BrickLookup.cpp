// Buckets are stored flat (counts, then starts, then items) so that a pass allocates nothing once the
// vectors have grown to the field's size.
#include "playfield/BrickLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "playfield/Monster.h"

using namespace engine;

namespace {
// Room for the rounding of the near test's own subtraction, far more than it can ever need.
constexpr float kMargin = 1.0f;
// Marks a brick without a bucket. Real bucket numbers stay below 64 · 64 = 4096, so they cannot
// clash with it.
constexpr std::uint32_t kNoCell = UINT32_MAX;

bool isFinite(const Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}  // namespace

int BrickLookup::cellOf(float value, float min, int count) const {
    // Monotonic in `value`, which is all the buckets need; for what is not negative, truncation floors.
    const float cell = (value - min) * _cellsPerUnit;
    // Written as a negated test so that a NaN also lands here instead of reaching the cast below.
    if (!(cell >= 0.0f)) return -1;
    // Tested before the cast, because converting a float too large for an int is undefined.
    if (cell >= static_cast<float>(count)) return count;
    return static_cast<int>(cell);
}

// A counting sort in three passes: find the bounds of the centres, count the bricks of each
// bucket, then write the list positions into their buckets.
void BrickLookup::rebuild(const RefList<Monster>& bricks) {
    _bricks.assign(bricks.begin(), bricks.end());
    _forgotten.assign(_bricks.size(), 0);
    _unplaced.clear();
    // Zero columns tell `areaNear` that there is no grid, so this must come before the early
    // return, or the previous pass's grid would still be searched.
    _columns = _rows = 0;
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (std::size_t i = 0; i < _bricks.size(); ++i) {
        if (!_bricks[i]) continue;
        const Vec2 at = _bricks[i]->getSprite()->getPosition();
        if (!isFinite(at)) {
            _unplaced.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    if (minX > maxX) return;  // no brick to place
    _minX = minX;
    _minY = minY;
    const float extent = std::max(maxX - minX, maxY - minY);
    // Buckets grow once the spread exceeds 63 · 32 = 2016 units: an extent of 3150 gives 50-unit
    // buckets, one of 1000 keeps 32. The larger extent sets the size for both axes.
    _cellsPerUnit = 1.0f / std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerAxis - 1));
    // The farthest brick may round up to index 64, so the index is capped at 63 before 1 is added
    // to make it a count.
    _columns = std::min(cellOf(maxX, minX, kMaxCellsPerAxis), kMaxCellsPerAxis - 1) + 1;
    _rows = std::min(cellOf(maxY, minY, kMaxCellsPerAxis), kMaxCellsPerAxis - 1) + 1;

    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStarts.assign(cells + 1, 0);
    _cellOfBrick.assign(_bricks.size(), kNoCell);
    for (std::size_t i = 0; i < _bricks.size(); ++i) {
        if (!_bricks[i]) continue;
        const Vec2 at = _bricks[i]->getSprite()->getPosition();
        if (!isFinite(at)) continue;
        const int column = std::min(cellOf(at.x, _minX, _columns), _columns - 1);
        const int row = std::min(cellOf(at.y, _minY, _rows), _rows - 1);
        const auto cell = static_cast<std::uint32_t>(row * _columns + column);
        _cellOfBrick[i] = cell;
        // Counted one place further on, so that the running sum below turns counts into starts:
        // buckets holding 2, 0 and 3 bricks give the starts 0, 2, 2, 5.
        ++_cellStarts[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) _cellStarts[c + 1] += _cellStarts[c];
    _cellItems.resize(_cellStarts[cells]);
    // A separate write cursor for each bucket, since `_cellStarts` must stay intact for `collect`.
    _cellFill.assign(_cellStarts.begin(), _cellStarts.end() - 1);
    for (std::size_t i = 0; i < _bricks.size(); ++i) {
        if (_cellOfBrick[i] == kNoCell) continue;
        _cellItems[_cellFill[_cellOfBrick[i]]++] = static_cast<std::uint32_t>(i);
    }
}

BrickLookup::Area BrickLookup::areaNear(const Vec2& point, float reach) const {
    Area area;
    if (!isFinite(point) || !std::isfinite(reach)) {
        area.everything = true;
        return area;
    }
    // The default area has its last column and row at −1, so it covers no bucket; `collect` still
    // adds the unplaced bricks.
    if (_columns == 0) return area;
    const float span = std::fabs(reach) + kMargin;
    // Clamped into the grid; a range wholly outside it is empty.
    area.column0 = std::max(cellOf(point.x - span, _minX, _columns), 0);
    // Left of the grid `cellOf` gives −1 here, and right of it gives the column count for
    // `column0`; either way `column0` exceeds `column1` and the loops in `collect` do nothing.
    area.column1 = std::min(cellOf(point.x + span, _minX, _columns), _columns - 1);
    area.row0 = std::max(cellOf(point.y - span, _minY, _rows), 0);
    area.row1 = std::min(cellOf(point.y + span, _minY, _rows), _rows - 1);
    return area;
}

void BrickLookup::collect(const Area& area, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (area.everything) {
        for (std::size_t i = 0; i < _bricks.size(); ++i) {
            if (_bricks[i] && !_forgotten[i]) out.push_back(static_cast<std::uint32_t>(i));
        }
        return;
    }
    for (std::uint32_t i : _unplaced) {
        if (!_forgotten[i]) out.push_back(i);
    }
    for (int r = area.row0; r <= area.row1; ++r) {
        for (int c = area.column0; c <= area.column1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * _columns + c);
            for (std::uint32_t k = _cellStarts[cell]; k < _cellStarts[cell + 1]; ++k) {
                if (!_forgotten[_cellItems[k]]) out.push_back(_cellItems[k]);
            }
        }
    }
    // Buckets are visited row by row and the unplaced bricks come first, so sorting is needed to
    // restore list order.
    std::sort(out.begin(), out.end());
}
