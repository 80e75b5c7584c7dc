// What differs between two frames drawn in painter's order, as places of the frame to draw again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/backend/sdl/SoftwareBlitter.h"

namespace engine {

/** One thing a frame draws (a rectangle, a triangle, a run of triangles): a key that equal pieces share,
    and the pixels it may touch. */
struct FramePiece {
    std::uint64_t key = 0;
    PixelRect bounds;
};

/** Pairs equal pieces of `before` and `after` in drawing order (a common subsequence, not always the
    longest) and sets the flags of the pieces left without a partner. A pixel that only paired pieces
    touch is drawn the same in both frames, whatever was added, removed or moved elsewhere. `same(b, a)`
    confirms that before[b] and after[a], of equal keys, are equal. Returns how many pieces both frames
    begin with alike. */
std::size_t pairPieces(const std::vector<FramePiece>& before, const std::vector<FramePiece>& after,
                       const std::function<bool(std::size_t, std::size_t)>& same,
                       std::vector<bool>& beforeUnpaired, std::vector<bool>& afterUnpaired);

/** Places to draw again. Rectangles that meet are merged where one rectangle costs fewer pixels than the
    two; the others stay apart and may overlap, which draws a pixel twice but the same each time. */
class DamageList {
  public:
    /** Beyond this many rectangles the frame is better drawn whole. */
    static constexpr std::size_t kMostRectangles = 160;

    void clear() { _rects.clear(); }
    /** Adds a place, cut to `within`; an empty one is dropped. */
    void add(const PixelRect& rect, const PixelRect& within);
    const std::vector<PixelRect>& rects() const { return _rects; }
    /** Pixels covered, overlaps counted twice. */
    long long area() const;
    bool isTooScattered() const { return _rects.size() > kMostRectangles; }

  private:
    std::vector<PixelRect> _rects;
};

PixelRect intersect(const PixelRect& a, const PixelRect& b);
PixelRect unite(const PixelRect& a, const PixelRect& b);

}  // namespace engine
