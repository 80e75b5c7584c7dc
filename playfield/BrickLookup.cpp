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
constexpr std::uint32_t kNoCell = UINT32_MAX;

bool isFinite(const Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}  // namespace

int BrickLookup::cellOf(float value, float min, int count) const {
    const float cell = std::floor((value - min) / _cellSize);
    if (!(cell >= 0.0f)) return -1;
    if (cell >= static_cast<float>(count)) return count;
    return static_cast<int>(cell);
}

void BrickLookup::rebuild(const RefList<Monster>& bricks) {
    _bricks.assign(bricks.begin(), bricks.end());
    _forgotten.assign(_bricks.size(), 0);
    _unplaced.clear();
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
    _cellSize = std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerAxis - 1));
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
        ++_cellStarts[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) _cellStarts[c + 1] += _cellStarts[c];
    _cellItems.resize(_cellStarts[cells]);
    _cellFill.assign(_cellStarts.begin(), _cellStarts.end() - 1);
    for (std::size_t i = 0; i < _bricks.size(); ++i) {
        if (_cellOfBrick[i] == kNoCell) continue;
        _cellItems[_cellFill[_cellOfBrick[i]]++] = static_cast<std::uint32_t>(i);
    }
}

void BrickLookup::collectNear(const Vec2& point, float reach, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (!isFinite(point) || !std::isfinite(reach)) {
        for (std::size_t i = 0; i < _bricks.size(); ++i) {
            if (_bricks[i] && !_forgotten[i]) out.push_back(static_cast<std::uint32_t>(i));
        }
        return;
    }
    out.insert(out.end(), _unplaced.begin(), _unplaced.end());
    if (_columns > 0) {
        const float span = std::fabs(reach) + kMargin;
        // Clamped into the grid; a range wholly outside it is empty.
        const int c0 = std::max(cellOf(point.x - span, _minX, _columns), 0);
        const int c1 = std::min(cellOf(point.x + span, _minX, _columns), _columns - 1);
        const int r0 = std::max(cellOf(point.y - span, _minY, _rows), 0);
        const int r1 = std::min(cellOf(point.y + span, _minY, _rows), _rows - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r * _columns + c);
                out.insert(out.end(), _cellItems.begin() + _cellStarts[cell],
                           _cellItems.begin() + _cellStarts[cell + 1]);
            }
        }
    }
    out.erase(std::remove_if(out.begin(), out.end(), [this](std::uint32_t i) { return _forgotten[i] != 0; }),
              out.end());
    std::sort(out.begin(), out.end());
}
