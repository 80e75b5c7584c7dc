// Glyphs come one at a time from SDL2_ttf, cropped to their ink and placed relative to the pen.
#include "engine/backend/text/TtfFontFace.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/backend/text/TtfFontProvider.h"

namespace engine {

TtfFontFace::TtfFontFace(TtfFontProvider& provider, _TTF_Font* font, int pixelSize, bool bold,
                         bool useFallback, std::string fallbackFamily)
    : _provider(provider),
      _font(font),
      _pixelSize(pixelSize),
      _bold(bold),
      _useFallback(useFallback),
      _fallbackFamily(std::move(fallbackFamily)) {
    // Shipped fonts are bold faces already; emboldening them again would thicken and widen them.
    const char* style = TTF_FontFaceStyleName(_font);
    _boldStyle = style && std::string(style).find("Bold") != std::string::npos;
    _syntheticBold = bold && !_boldStyle;
    if (_syntheticBold) TTF_SetFontStyle(_font, TTF_STYLE_BOLD);
    _ascent = static_cast<float>(TTF_FontAscent(_font));
    _descent = static_cast<float>(-TTF_FontDescent(_font));
    _lineHeight = static_cast<float>(TTF_FontLineSkip(_font));
}

TtfFontFace::~TtfFontFace() {
    TTF_CloseFont(_font);
}

bool TtfFontFace::provides(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(_font, codepoint) != 0;
}

TtfFontFace::Entry& TtfFontFace::entryFor(char32_t codepoint) {
    const bool ascii = codepoint < _ascii.size();
    if (ascii && _ascii[codepoint]) return *_ascii[codepoint];
    auto it = _glyphs.find(codepoint);
    if (it == _glyphs.end()) {
        Entry entry;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (provides(codepoint)) {
            entry.found = TTF_GlyphMetrics32(_font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0;
            entry.glyph.advance = static_cast<float>(advance);
        } else if (_useFallback) {
            // The fallback face keeps the bitmap; positions are relative to the pen on the shared
            // baseline, so its own metrics place it correctly in this face's lines.
            entry.fallback = _provider.findFallbackFace(codepoint, _fallbackFamily, _pixelSize, _bold);
            entry.found = entry.fallback && entry.fallback->getAdvance(codepoint, entry.glyph.advance);
        }
        it = _glyphs.emplace(codepoint, entry).first;
    }
    // Map nodes never move, so the table can point into the map.
    if (ascii) _ascii[codepoint] = &it->second;
    return it->second;
}

bool TtfFontFace::getAdvance(char32_t codepoint, float& advance) {
    const Entry& entry = entryFor(codepoint);
    if (entry.found) advance = entry.glyph.advance;
    return entry.found;
}

bool TtfFontFace::getGlyph(char32_t codepoint, Glyph& out) {
    Entry& entry = entryFor(codepoint);
    if (!entry.found) return false;
    if (!entry.rasterised) {
        entry.found = entry.fallback ? entry.fallback->getGlyph(codepoint, entry.glyph)
                                     : rasterise(codepoint, entry.glyph);
        entry.rasterised = true;
    }
    if (entry.found) out = entry.glyph;
    return entry.found;
}

bool TtfFontFace::rasterise(char32_t codepoint, Glyph& out) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out = Glyph{};
    out.advance = static_cast<float>(advance);

    _provider.countRasterisedGlyph();
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;  // nothing to draw (a space, for one): the advance is all there is
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return true;
    }
    SDL_LockSurface(surface);
    auto pixel = [surface](int x, int y) {
        return static_cast<const Uint32*>(
            static_cast<const void*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch))[x];
    };
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if ((pixel(x, y) >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        const int width = x1 - x0 + 1, height = y1 - y0 + 1;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Uint32 p = pixel(x0 + x, y0 + y);
                std::uint8_t* d = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                d[0] = static_cast<std::uint8_t>(p >> 16);
                d[1] = static_cast<std::uint8_t>(p >> 8);
                d[2] = static_cast<std::uint8_t>(p);
                d[3] = static_cast<std::uint8_t>(p >> 24);
            }
        }
        AtlasRegion region;
        if (_provider.getAtlas().add(rgba.data(), width, height, width * 4, region)) {
            // SDL2_ttf draws the glyph on a line box: the pen sits right of any overhang to the left,
            // and the baseline is `ascent` rows down from the top.
            const int penX = std::max(0, -minX);
            out.texture = region.texture;
            out.left = static_cast<float>(x0 - penX);
            out.top = _ascent - static_cast<float>(y0);
            out.width = static_cast<float>(width);
            out.height = static_cast<float>(height);
            out.u0 = region.u0;
            out.v0 = region.v0;
            out.u1 = region.u1;
            out.v1 = region.v1;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
