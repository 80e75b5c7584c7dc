// Separable: rows first, then columns, each output pixel a weighted sum of a few source pixels whose
// weights are worked out once per output column and row.
#include "engine/backend/sdl/RegionScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

}  // namespace

void RegionScaler::scale(const PixelImage& source, const PixelRect& from, int width, int height,
                         PixelImage& out) {
    std::vector<int> xStarts, yStarts;
    std::vector<Tap> xTaps, yTaps;
    weightsFor(from.width, width, xStarts, xTaps);
    weightsFor(from.height, height, yStarts, yTaps);

    // Premultiplied source rows, scaled across: from.height rows of width pixels, four floats each.
    std::vector<float> across(static_cast<std::size_t>(from.height) * width * 4, 0.0f);
    std::vector<float> row(static_cast<std::size_t>(from.width) * 4);
    for (int y = 0; y < from.height; ++y) {
        const std::uint32_t* src =
            source.pixels.data() + static_cast<std::size_t>(from.y + y) * source.pitch + from.x;
        for (int x = 0; x < from.width; ++x) {
            const std::uint32_t p = src[x];
            const float a = static_cast<float>(p >> 24) / 255.0f;
            float* q = &row[static_cast<std::size_t>(x) * 4];
            q[0] = static_cast<float>((p >> 16) & 255u) * a;
            q[1] = static_cast<float>((p >> 8) & 255u) * a;
            q[2] = static_cast<float>(p & 255u) * a;
            q[3] = a * 255.0f;
        }
        float* dst = &across[static_cast<std::size_t>(y) * width * 4];
        for (int o = 0; o < width; ++o) {
            float sum[4] = {0, 0, 0, 0};
            for (int t = xStarts[static_cast<std::size_t>(o)]; t < xStarts[static_cast<std::size_t>(o) + 1];
                 ++t) {
                const Tap& tap = xTaps[static_cast<std::size_t>(t)];
                const float* q = &row[static_cast<std::size_t>(tap.index) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += q[c] * tap.weight;
            }
            std::copy(sum, sum + 4, dst + static_cast<std::size_t>(o) * 4);
        }
    }

    // Channels are kept where they are, so the copy has its source's byte order.
    out.width = out.pitch = width;
    out.height = height;
    out.redShift = source.redShift;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int o = 0; o < height; ++o) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int t = yStarts[static_cast<std::size_t>(o)]; t < yStarts[static_cast<std::size_t>(o) + 1];
                 ++t) {
                const Tap& tap = yTaps[static_cast<std::size_t>(t)];
                const float* q = &across[(static_cast<std::size_t>(tap.index) * width + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += q[c] * tap.weight;
            }
            const std::uint32_t a = byte(sum[3]);
            if (a == 0) continue;
            // Back to straight alpha.
            const float unmultiply = 255.0f / sum[3];
            out.pixels[static_cast<std::size_t>(o) * width + x] =
                (a << 24) | (byte(sum[0] * unmultiply) << 16) | (byte(sum[1] * unmultiply) << 8) |
                byte(sum[2] * unmultiply);
        }
    }
}

}  // namespace engine
