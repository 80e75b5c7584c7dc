// The glyph is drawn white on a transparent scratch canvas with room for its whole ink box, then copied
// into the atlas; its box is placed from the canvas's own measure of the ink, relative to the pen.
#include "engine/backend/web/CanvasFontProvider.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// clang-format off
EM_JS(int, zanticFontRegistered, (const char* family), {
    const name = UTF8ToString(family);
    for (const face of document.fonts) {
        if (face.family.replace(/^"|"$/g, "") === name && face.status === "loaded") return 1;
    }
    return 0;
});

// metrics: ascent, descent of the font.
EM_JS(void, zanticFontMetrics, (const char* font, float* metrics), {
    const context = Module.zanticTextContext || (Module.zanticTextContext =
        document.createElement("canvas").getContext("2d", {willReadFrequently: true}));
    context.font = UTF8ToString(font);
    const m = context.measureText("Hg");
    HEAPF32[metrics >> 2] = m.fontBoundingBoxAscent;
    HEAPF32[(metrics >> 2) + 1] = m.fontBoundingBoxDescent;
});

// The font file's own vertical metrics for a family the page registered: units per em, ascender,
// descender (negative below the baseline), line gap; 0 when the page has none.
EM_JS(int, zanticFontFileMetrics, (const char* family, int* metrics), {
    const known = Module.zanticFontMetrics && Module.zanticFontMetrics[UTF8ToString(family)];
    if (!known) return 0;
    const i = metrics >> 2;
    HEAP32[i] = known.unitsPerEm;
    HEAP32[i + 1] = known.ascender;
    HEAP32[i + 2] = known.descender;
    HEAP32[i + 3] = known.lineGap;
    return 1;
});

// metrics: advance, ink left, ink top (above the baseline), ink width, ink height. With `pixels`
// (room for `capacity` bytes) the ink is drawn there as RGBA rows; returns the bytes written, or -1
// when there was not room for them.
EM_JS(int, zanticGlyph, (const char* font, int codepoint, float* metrics, unsigned char* pixels, int capacity), {
    const context = Module.zanticTextContext || (Module.zanticTextContext =
        document.createElement("canvas").getContext("2d", {willReadFrequently: true}));
    const text = String.fromCodePoint(codepoint);
    context.font = UTF8ToString(font);
    const m = context.measureText(text);
    const left = Math.ceil(m.actualBoundingBoxLeft) + 1;
    const top = Math.ceil(m.actualBoundingBoxAscent) + 1;
    const width = Math.max(0, left + Math.ceil(m.actualBoundingBoxRight) + 1);
    const height = Math.max(0, top + Math.ceil(m.actualBoundingBoxDescent) + 1);
    const f = metrics >> 2;
    HEAPF32[f] = m.width;
    HEAPF32[f + 1] = -left;
    HEAPF32[f + 2] = top;
    HEAPF32[f + 3] = width;
    HEAPF32[f + 4] = height;
    if (!pixels || width <= 2 || height <= 2) return 0;
    if (width * height * 4 > capacity) return -1;
    const canvas = context.canvas;
    if (canvas.width < width || canvas.height < height) {
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, height);
        context.font = UTF8ToString(font);
    }
    context.clearRect(0, 0, width, height);
    context.fillStyle = "#fff";
    context.textBaseline = "alphabetic";
    context.fillText(text, left, top);
    const image = context.getImageData(0, 0, width, height);
    HEAPU8.set(image.data, pixels);
    return image.data.length;
});
// clang-format on

std::string cssFont(const std::string& family, int pixelSize, bool bold) {
    return std::string(bold ? "bold " : "") + std::to_string(pixelSize) + "px \"" + family + "\", sans-serif";
}

/** A font unit value at `pixelSize`, rounded up to a whole pixel from 1/64ths as TrueType rasterisers
    report their metrics. */
float toWholePixels(int units, int unitsPerEm, int pixelSize) {
    const double sixtyFourths = std::round(static_cast<double>(units) * pixelSize * 64.0 / unitsPerEm);
    return static_cast<float>(std::ceil(sixtyFourths / 64.0));
}

}  // namespace

CanvasFontFace::CanvasFontFace(CanvasFontProvider& provider, std::string font, const std::string& family,
                               int pixelSize)
    : _provider(provider), _cssFont(std::move(font)) {
    int file[4] = {};
    if (zanticFontFileMetrics(family.c_str(), file) && file[0] > 0) {
        // The file's metrics, so a label is as high as on the desktop.
        _ascent = toWholePixels(file[1], file[0], pixelSize);
        _descent = toWholePixels(-file[2], file[0], pixelSize);
        _lineHeight = toWholePixels(file[1] - file[2] + file[3], file[0], pixelSize);
        return;
    }
    float metrics[2] = {};
    zanticFontMetrics(_cssFont.c_str(), metrics);
    _ascent = std::round(metrics[0]);
    _descent = std::round(metrics[1]);
    _lineHeight = _ascent + _descent;
}

CanvasFontFace::Entry& CanvasFontFace::entryFor(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it == _glyphs.end()) {
        Entry entry;
        float metrics[5] = {};
        zanticGlyph(_cssFont.c_str(), static_cast<int>(codepoint), metrics, nullptr, 0);
        entry.glyph.advance = std::round(metrics[0]);
        it = _glyphs.emplace(codepoint, entry).first;
    }
    return it->second;
}

bool CanvasFontFace::getAdvance(char32_t codepoint, float& advance) {
    advance = entryFor(codepoint).glyph.advance;
    return true;
}

bool CanvasFontFace::getGlyph(char32_t codepoint, Glyph& out) {
    Entry& entry = entryFor(codepoint);
    if (!entry.rasterised) {
        entry.rasterised = true;
        float metrics[5] = {};
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        int written = zanticGlyph(_cssFont.c_str(), static_cast<int>(codepoint), metrics, pixels.data(),
                                  static_cast<int>(pixels.size()));
        if (written < 0) {
            pixels.resize(static_cast<std::size_t>(metrics[3] * metrics[4] * 4));
            written = zanticGlyph(_cssFont.c_str(), static_cast<int>(codepoint), metrics, pixels.data(),
                                  static_cast<int>(pixels.size()));
        }
        const int width = static_cast<int>(metrics[3]), height = static_cast<int>(metrics[4]);
        AtlasRegion region;
        if (written > 0 && _provider.getAtlas().add(pixels.data(), width, height, width * 4, region)) {
            Glyph& glyph = entry.glyph;
            glyph.texture = region.texture;
            glyph.left = metrics[1];
            glyph.top = metrics[2];
            glyph.width = static_cast<float>(width);
            glyph.height = static_cast<float>(height);
            glyph.u0 = region.u0;
            glyph.v0 = region.v0;
            glyph.u1 = region.u1;
            glyph.v1 = region.v1;
        }
    }
    out = entry.glyph;
    return true;
}

std::string CanvasFontProvider::familyForFile(const std::string& assetPath) {
    return "zantic-" + std::filesystem::path(assetPath).stem().string();
}

FontFace* CanvasFontProvider::getTtfFace(const std::string& assetPath, int pixelSize, bool bold) {
    const std::string family = familyForFile(assetPath);
    auto it = _registered.find(family);
    if (it == _registered.end()) {
        it = _registered.emplace(family, zanticFontRegistered(family.c_str()) != 0).first;
        if (!it->second)
            logError("the page registered no font \"%s\" for %s", family.c_str(), assetPath.c_str());
    }
    return it->second ? faceFor(family, pixelSize, bold) : nullptr;
}

FontFace* CanvasFontProvider::getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) {
    const bool isFile =
        familyOrFile.find('.') != std::string::npos || familyOrFile.find('/') != std::string::npos;
    return faceFor(isFile ? std::filesystem::path(familyOrFile).stem().string() : familyOrFile, pixelSize,
                   bold);
}

FontFace* CanvasFontProvider::faceFor(const std::string& family, int pixelSize, bool bold) {
    pixelSize = std::max(pixelSize, 1);
    const FaceKey key{family, pixelSize, bold};
    auto it = _faces.find(key);
    if (it == _faces.end()) {
        it = _faces
                 .emplace(key, std::make_unique<CanvasFontFace>(*this, cssFont(family, pixelSize, bold),
                                                                family, pixelSize))
                 .first;
    }
    return it->second.get();
}

}  // namespace engine
