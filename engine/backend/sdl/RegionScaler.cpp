// Separable: rows first, then columns, each output pixel a weighted sum of a few source pixels whose
// weights are worked out once per output column and row.
#include "engine/backend/sdl/RegionScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

struct Tap {
    int index;
    float weight;
};

// For each of `outSize` outputs, the source samples (0 … inSize − 1) it is made of; weights sum to 1.
void weightsFor(int inSize, int outSize, std::vector<int>& starts, std::vector<Tap>& taps) {
    starts.assign(static_cast<std::size_t>(outSize) + 1, 0);
    taps.clear();
    const double scale = static_cast<double>(inSize) / outSize;  // source pixels per output pixel
    for (int o = 0; o < outSize; ++o) {
        starts[static_cast<std::size_t>(o)] = static_cast<int>(taps.size());
        if (scale >= 1.0) {
            // The output pixel covers [o · scale, (o + 1) · scale) of the source.
            const double begin = o * scale, end = (o + 1) * scale;
            for (int i = static_cast<int>(std::floor(begin)); i < inSize && i < end; ++i) {
                const double covered = std::min(end, i + 1.0) - std::max(begin, static_cast<double>(i));
                if (covered > 0.0) taps.push_back({i, static_cast<float>(covered / scale)});
            }
        } else {
            // Between the two source pixels around the output pixel's centre, clamped at the edges.
            const double centre = (o + 0.5) * scale - 0.5;
            const int left = static_cast<int>(std::floor(centre));
            const float f = static_cast<float>(centre - left);
            taps.push_back({std::clamp(left, 0, inSize - 1), 1.0f - f});
            taps.push_back({std::clamp(left + 1, 0, inSize - 1), f});
        }
    }
    starts[static_cast<std::size_t>(outSize)] = static_cast<int>(taps.size());
}

#ifdef __SSE2__
// The four channels of a pixel, in its byte order, alpha last, as floats in one register.
struct Px {
    __m128 v;
};

inline Px zero() {
    return {_mm_setzero_ps()};
}

inline Px premultiplied(std::uint32_t p) {
    const __m128i z = _mm_setzero_si128();
    const __m128 c =
        _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), z), z));
    // Colours times alpha / 255; alpha stays as it is.
    const __m128 a = _mm_mul_ps(_mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 3, 3)), _mm_set1_ps(1.0f / 255.0f));
    const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 factor = _mm_or_ps(_mm_and_ps(colourLanes, a), _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
    return {_mm_mul_ps(c, factor)};
}

inline Px addScaled(Px sum, Px p, float weight) {
    return {_mm_add_ps(sum.v, _mm_mul_ps(p.v, _mm_set1_ps(weight)))};
}

inline std::uint32_t straight(Px p) {
    const float a = _mm_cvtss_f32(_mm_shuffle_ps(p.v, p.v, _MM_SHUFFLE(3, 3, 3, 3)));
    if (!(a >= 0.5f)) return 0u;
    const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 factor =
        _mm_or_ps(_mm_and_ps(colourLanes, _mm_set1_ps(255.0f / a)), _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f));
    const __m128i i = _mm_cvtps_epi32(_mm_mul_ps(p.v, factor));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
}
#else
struct Px {
    float c[4];
};

inline Px zero() {
    return {{0, 0, 0, 0}};
}

inline Px premultiplied(std::uint32_t p) {
    const float a = static_cast<float>(p >> 24) / 255.0f;
    return {{static_cast<float>(p & 255u) * a, static_cast<float>((p >> 8) & 255u) * a,
             static_cast<float>((p >> 16) & 255u) * a, static_cast<float>(p >> 24)}};
}

inline Px addScaled(Px sum, Px p, float weight) {
    for (int c = 0; c < 4; ++c) sum.c[c] += p.c[c] * weight;
    return sum;
}

inline std::uint32_t straight(Px p) {
    const float a = p.c[3];
    if (!(a >= 0.5f)) return 0u;
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const float u = 255.0f / a;
    return (byte(a) << 24) | (byte(p.c[2] * u) << 16) | (byte(p.c[1] * u) << 8) | byte(p.c[0] * u);
}
#endif

}  // namespace

void RegionScaler::scale(const PixelImage& source, const PixelRect& from, int width, int height,
                         PixelImage& out) {
    std::vector<int> xStarts, yStarts;
    std::vector<Tap> xTaps, yTaps;
    weightsFor(from.width, width, xStarts, xTaps);
    weightsFor(from.height, height, yStarts, yTaps);

    // Premultiplied source rows, scaled across: from.height rows of width pixels.
    std::vector<Px> across(static_cast<std::size_t>(from.height) * width);
    std::vector<Px> row(static_cast<std::size_t>(from.width));
    for (int y = 0; y < from.height; ++y) {
        const std::uint32_t* src =
            source.pixels.data() + static_cast<std::size_t>(from.y + y) * source.pitch + from.x;
        for (int x = 0; x < from.width; ++x) row[static_cast<std::size_t>(x)] = premultiplied(src[x]);
        Px* dst = &across[static_cast<std::size_t>(y) * width];
        for (int o = 0; o < width; ++o) {
            Px sum = zero();
            for (int t = xStarts[static_cast<std::size_t>(o)]; t < xStarts[static_cast<std::size_t>(o) + 1];
                 ++t) {
                const Tap& tap = xTaps[static_cast<std::size_t>(t)];
                sum = addScaled(sum, row[static_cast<std::size_t>(tap.index)], tap.weight);
            }
            dst[o] = sum;
        }
    }

    // Channels are kept where they are, so the copy has its source's byte order.
    out.width = out.pitch = width;
    out.height = height;
    out.redShift = source.redShift;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int o = 0; o < height; ++o) {
        std::uint32_t* line = out.pixels.data() + static_cast<std::size_t>(o) * width;
        for (int x = 0; x < width; ++x) {
            Px sum = zero();
            for (int t = yStarts[static_cast<std::size_t>(o)]; t < yStarts[static_cast<std::size_t>(o) + 1];
                 ++t) {
                const Tap& tap = yTaps[static_cast<std::size_t>(t)];
                sum = addScaled(sum, across[static_cast<std::size_t>(tap.index) * width + x], tap.weight);
            }
            line[x] = straight(sum);
        }
    }
}

}  // namespace engine
