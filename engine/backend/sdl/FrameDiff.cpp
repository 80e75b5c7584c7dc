// Pairing walks both frames once: equal ends first, then, where they part, whichever side reaches its
// next partner sooner skips to it, so that an added or removed piece (a particle born or gone) costs only
// its own place and everything drawn after it still pairs.
#include "engine/backend/sdl/FrameDiff.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// What drawing one more rectangle costs beyond its pixels (a walk over the frame's pieces), in pixels.
constexpr long long kRectangleCost = 256;

long long areaOf(const PixelRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

/** The pieces of a stretch sorted by key, then position: the next piece of a key from a position on is
    one binary search away. */
class KeyIndex {
  public:
    KeyIndex(const std::vector<FramePiece>& pieces, std::size_t from, std::size_t to) {
        _entries.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) _entries.push_back({pieces[i].key, i});
        std::sort(_entries.begin(), _entries.end());
    }
    /** The first position from `at` on of a piece with `key` that `accept` takes; kNone if there is none. */
    template <class Accept>
    std::size_t next(std::uint64_t key, std::size_t at, Accept&& accept) const {
        auto it = std::lower_bound(_entries.begin(), _entries.end(), Entry{key, at});
        for (; it != _entries.end() && it->key == key; ++it) {
            if (accept(it->at)) return it->at;
        }
        return kNone;
    }

  private:
    struct Entry {
        std::uint64_t key;
        std::size_t at;
        auto operator<=>(const Entry&) const = default;
    };
    std::vector<Entry> _entries;
};

}  // namespace

std::size_t pairPieces(const std::vector<FramePiece>& before, const std::vector<FramePiece>& after,
                       const std::function<bool(std::size_t, std::size_t)>& same,
                       std::vector<bool>& beforeUnpaired, std::vector<bool>& afterUnpaired) {
    const std::size_t n = before.size(), m = after.size();
    beforeUnpaired.assign(n, true);
    afterUnpaired.assign(m, true);
    const auto equal = [&](std::size_t b, std::size_t a) {
        return before[b].key == after[a].key && same(b, a);
    };
    const auto pair = [&](std::size_t b, std::size_t a) {
        beforeUnpaired[b] = false;
        afterUnpaired[a] = false;
    };
    std::size_t head = 0;
    while (head < n && head < m && equal(head, head)) pair(head, head), ++head;
    std::size_t tail = 0;
    while (head + tail < n && head + tail < m && equal(n - 1 - tail, m - 1 - tail)) {
        pair(n - 1 - tail, m - 1 - tail);
        ++tail;
    }
    const std::size_t beforeEnd = n - tail, afterEnd = m - tail;
    if (head == beforeEnd || head == afterEnd) return head;
    const KeyIndex beforeIndex(before, head, beforeEnd), afterIndex(after, head, afterEnd);
    std::size_t b = head, a = head;
    while (b < beforeEnd && a < afterEnd) {
        if (equal(b, a)) {
            pair(b, a);
            ++b, ++a;
            continue;
        }
        const std::size_t partnerBefore =
            beforeIndex.next(after[a].key, b, [&](std::size_t k) { return same(k, a); });
        const std::size_t partnerAfter =
            afterIndex.next(before[b].key, a, [&](std::size_t k) { return same(b, k); });
        if (partnerBefore == kNone && partnerAfter == kNone) {
            ++b, ++a;
        } else if (partnerBefore == kNone) {
            ++a;
        } else if (partnerAfter == kNone) {
            ++b;
        } else if (partnerBefore - b <= partnerAfter - a) {
            b = partnerBefore;
        } else {
            a = partnerAfter;
        }
    }
    return head;
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::max(0, std::min(a.x + a.width, b.x + b.width) - x0),
            std::max(0, std::min(a.y + a.height, b.y + b.height) - y0)};
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0,
            std::max(a.y + a.height, b.y + b.height) - y0};
}

void DamageList::add(const PixelRect& rect, const PixelRect& within) {
    PixelRect r = intersect(rect, within);
    if (r.width <= 0 || r.height <= 0) return;
    for (std::size_t i = 0; i < _rects.size();) {
        const PixelRect merged = unite(_rects[i], r);
        if (areaOf(merged) <= areaOf(_rects[i]) + areaOf(r) + kRectangleCost) {
            r = merged;
            _rects[i] = _rects.back();
            _rects.pop_back();
            i = 0;  // the larger rectangle may now merge with one passed over
        } else {
            ++i;
        }
    }
    _rects.push_back(r);
}

long long DamageList::area() const {
    long long sum = 0;
    for (const PixelRect& r : _rects) sum += areaOf(r);
    return sum;
}

}  // namespace engine
