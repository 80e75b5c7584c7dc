// Integer blending with exact rounding (x · y / 255), row by row; a scaled rectangle samples the source
// pixel under each target pixel's centre.
#include "engine/backend/sdl/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

struct Span {
    int x0, y0, x1, y1;  // target pixels, exclusive ends
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

Span visiblePart(const FrameTarget& target, const PixelRect& to, const PixelRect& clip) {
    return {std::max({to.x, clip.x, 0}), std::max({to.y, clip.y, 0}),
            std::min({to.x + to.width, clip.x + clip.width, target.width}),
            std::min({to.y + to.height, clip.y + clip.height, target.height})};
}

// How one row is blended. Every channel is worked on in the target's byte order; the source's alpha
// channel takes the place of a colour of 255 (alpha blending: the result's alpha is a + da · (1 − a)) or
// of 0 (adding: the target keeps its alpha).
struct RowBlend {
    std::uint32_t tint[4];  // per byte of a target pixel, alpha last
    bool swapRedBlue;
    bool additive;
};

inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, const RowBlend& m) {
    if (m.swapRedBlue) s = (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16);
    const std::uint32_t a = mul255(s >> 24, m.tint[3]);
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int shift = 8 * c;
        const std::uint32_t dc = (d >> shift) & 255u;
        const std::uint32_t sc = c == 3 ? (m.additive ? 0u : 255u) : mul255((s >> shift) & 255u, m.tint[c]);
        const std::uint32_t v =
            m.additive ? std::min(255u, dc + mul255(sc, a)) : mul255(sc, a) + mul255(dc, 255u - a);
        out |= v << shift;
    }
    return out;
}

#ifdef __SSE2__
inline __m128i mul255x8(__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels in 16-bit lanes.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLane, __m128i alphaColour,
                        bool additive) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    a = mul255x8(
        a, _mm_shufflehi_epi16(_mm_shufflelo_epi16(tint, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
    __m128i colour = mul255x8(s, tint);
    colour = _mm_or_si128(_mm_andnot_si128(alphaLane, colour), alphaColour);
    const __m128i source = mul255x8(colour, a);
    if (additive) return source;  // added with saturation once packed
    return _mm_add_epi16(source, mul255x8(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
}
#endif

void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n, const RowBlend& m) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint1 =
        _mm_setr_epi16(static_cast<short>(m.tint[0]), static_cast<short>(m.tint[1]),
                       static_cast<short>(m.tint[2]), static_cast<short>(m.tint[3]), 0, 0, 0, 0);
    const __m128i tint = _mm_unpacklo_epi64(tint1, tint1);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i alphaColour = m.additive ? zero : _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;  // clear
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if (m.swapRedBlue) {
            sLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, _MM_SHUFFLE(3, 0, 1, 2)),
                                      _MM_SHUFFLE(3, 0, 1, 2));
            sHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, _MM_SHUFFLE(3, 0, 1, 2)),
                                      _MM_SHUFFLE(3, 0, 1, 2));
        }
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        const __m128i lo = blendTwo(sLo, dLo, tint, alphaLane, alphaColour, m.additive);
        const __m128i hi = blendTwo(sHi, dHi, tint, alphaLane, alphaColour, m.additive);
        __m128i out = _mm_packus_epi16(lo, hi);
        if (m.additive) out = _mm_adds_epu8(out, d);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        if ((src[i] >> 24) != 0) dst[i] = blendPixel(src[i], dst[i], m);
    }
}

// One colour over a row: its share of every channel is worked out once, so that each pixel costs one
// multiplication per channel (alpha blending) or one saturated addition (adding). The same arithmetic
// as blendPixel for a source pixel of that colour, to the bit.
struct FillColour {
    std::uint32_t premultiplied;  // per byte of a target pixel: the colour times its alpha
    std::uint32_t keep;           // 255 − alpha: what is left of the target (alpha blending)
    bool additive;
};

FillColour fillColour(const FrameTarget& target, Tint colour, bool additive) {
    const bool redHigh = target.redShift == 16;
    const std::uint32_t channel[4] = {redHigh ? colour.b : colour.r, colour.g, redHigh ? colour.r : colour.b,
                                      additive ? 0u : 255u};
    FillColour f{0, 255u - colour.a, additive};
    for (int c = 0; c < 4; ++c) f.premultiplied |= mul255(channel[c], colour.a) << (8 * c);
    return f;
}

void fillRow(std::uint32_t* dst, int n, const FillColour& f) {
    int i = 0;
    if (f.additive) {
#ifdef __SSE2__
        const __m128i add = _mm_set1_epi32(static_cast<int>(f.premultiplied));
        for (; i + 4 <= n; i += 4) {
            auto* p = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), add));
        }
#endif
        for (; i < n; ++i) {
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t v = ((dst[i] >> shift) & 255u) + ((f.premultiplied >> shift) & 255u);
                out |= std::min(255u, v) << shift;
            }
            dst[i] = out;
        }
        return;
    }
    if (f.keep == 0) {
        std::fill_n(dst, n, f.premultiplied);
        return;
    }
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(f.keep));
    const __m128i add = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(f.premultiplied)), zero);
    for (; i + 4 <= n; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i lo = _mm_add_epi16(mul255x8(_mm_unpacklo_epi8(d, zero), keep), add);
        const __m128i hi = _mm_add_epi16(mul255x8(_mm_unpackhi_epi8(d, zero), keep), add);
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            out |= (((f.premultiplied >> shift) & 255u) + mul255((dst[i] >> shift) & 255u, f.keep)) << shift;
        }
        dst[i] = out;
    }
}

RowBlend rowBlend(const FrameTarget& target, int sourceRedShift, Tint tint, bool additive) {
    RowBlend m{};
    // Bytes of a 0xAARRGGBB value, from the lowest: blue, green, red, alpha.
    const bool redHigh = target.redShift == 16;
    m.tint[0] = redHigh ? tint.b : tint.r;
    m.tint[1] = tint.g;
    m.tint[2] = redHigh ? tint.r : tint.b;
    m.tint[3] = tint.a;
    m.swapRedBlue = sourceRedShift != target.redShift;
    m.additive = additive;
    return m;
}

}  // namespace

void SoftwareBlitter::blit(const PixelImage& source, const PixelRect& from, FrameTarget& target,
                           const PixelRect& to, const PixelRect& clip, Tint tint, bool additive) {
    if (source.isEmpty() || from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
    if (tint.a == 0) return;
    const Span span = visiblePart(target, to, clip);
    if (span.isEmpty()) return;
    const RowBlend m = rowBlend(target, source.redShift, tint, additive);
    const int n = span.x1 - span.x0;
    const bool scaled = from.width != to.width || from.height != to.height;
    // A scaled row is gathered first: the source pixel under each target pixel's centre.
    thread_local std::vector<std::uint32_t> gathered;
    thread_local std::vector<int> columns;
    if (scaled) {
        gathered.resize(static_cast<std::size_t>(n));
        columns.resize(static_cast<std::size_t>(n));
        for (int x = span.x0; x < span.x1; ++x) {
            const long long offset = (2LL * (x - to.x) + 1) * from.width / (2LL * to.width);
            columns[static_cast<std::size_t>(x - span.x0)] =
                std::clamp(from.x + static_cast<int>(offset), 0, source.width - 1);
        }
    }
    for (int y = span.y0; y < span.y1; ++y) {
        const long long rowOffset =
            scaled ? (2LL * (y - to.y) + 1) * from.height / (2LL * to.height) : y - to.y;
        const int sy = std::clamp(from.y + static_cast<int>(rowOffset), 0, source.height - 1);
        const std::uint32_t* row = source.pixels.data() + static_cast<std::size_t>(sy) * source.pitch;
        std::uint32_t* dst = target.pixels + static_cast<std::size_t>(y) * target.pitch + span.x0;
        if (scaled) {
            for (int i = 0; i < n; ++i)
                gathered[static_cast<std::size_t>(i)] = row[columns[static_cast<std::size_t>(i)]];
            blendRow(gathered.data(), dst, n, m);
        } else {
            const int sx = from.x + (span.x0 - to.x);
            if (sx < 0 || sx + n > source.width) continue;
            blendRow(row + sx, dst, n, m);
        }
    }
}

void SoftwareBlitter::fill(FrameTarget& target, const PixelRect& to, const PixelRect& clip, Tint colour,
                           bool additive) {
    if (colour.a == 0) return;
    const Span span = visiblePart(target, to, clip);
    if (span.isEmpty()) return;
    const FillColour f = fillColour(target, colour, additive);
    for (int y = span.y0; y < span.y1; ++y) {
        fillRow(target.pixels + static_cast<std::size_t>(y) * target.pitch + span.x0, span.x1 - span.x0, f);
    }
}

namespace {
// The x where the edge from (x0, y0) to (x1, y1) crosses the row centre `yc`, always worked out from the
// upper end, so that the two triangles of an edge get the same value.
struct Edge {
    float x0, y0, slope;
    Edge(float ax, float ay, float bx, float by) {
        if (by < ay) std::swap(ax, bx), std::swap(ay, by);
        x0 = ax;
        y0 = ay;
        slope = by > ay ? (bx - ax) / (by - ay) : 0.0f;
    }
    float at(float yc) const { return x0 + (yc - y0) * slope; }
};
}  // namespace

void SoftwareBlitter::fillTriangle(FrameTarget& target, const float x[3], const float y[3],
                                   const PixelRect& clip, Tint colour, bool additive) {
    if (colour.a == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return;
    }
    // Corners from the top: a, b, c; the long edge a–c spans every row of the triangle.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int i, int j) { return y[i] < y[j]; });
    const float ax = x[order[0]], ay = y[order[0]], bx = x[order[1]], by = y[order[1]], cx = x[order[2]],
                cy = y[order[2]];
    if (!(cy > ay)) return;
    const Edge longEdge(ax, ay, cx, cy), upper(ax, ay, bx, by), lower(bx, by, cx, cy);
    // Rows whose centre lies in [ay, cy).
    const int top = std::max({static_cast<int>(std::ceil(ay - 0.5f)), clip.y, 0});
    const int bottom =
        std::min({static_cast<int>(std::ceil(cy - 0.5f)), clip.y + clip.height, target.height});
    const int left = std::max(clip.x, 0), right = std::min(clip.x + clip.width, target.width);
    if (top >= bottom || left >= right) return;
    const FillColour f = fillColour(target, colour, additive);
    for (int py = top; py < bottom; ++py) {
        const float yc = static_cast<float>(py) + 0.5f;
        float xa = longEdge.at(yc);
        float xb = yc < by ? upper.at(yc) : lower.at(yc);
        if (xb < xa) std::swap(xa, xb);
        // Columns whose centre lies in [xa, xb).
        const int x0 = std::max(static_cast<int>(std::ceil(xa - 0.5f)), left);
        const int x1 = std::min(static_cast<int>(std::ceil(xb - 0.5f)), right);
        if (x1 <= x0) continue;
        fillRow(target.pixels + static_cast<std::size_t>(py) * target.pitch + x0, x1 - x0, f);
    }
}

}  // namespace engine
