// One TrueType/OpenType face at one pixel size: glyphs rasterised once each into the shared atlas.
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/render/Font.h"

struct _TTF_Font;

namespace engine {

class TtfFontProvider;

class TtfFontFace : public FontFace {
  public:
    /** Takes ownership of `font`. With a `fallbackFamily`, code points the font lacks are looked up in
        other system fonts through the provider. */
    TtfFontFace(TtfFontProvider& provider, _TTF_Font* font, int pixelSize, bool bold, bool useFallback,
                std::string fallbackFamily);
    ~TtfFontFace() override;
    TtfFontFace(const TtfFontFace&) = delete;
    TtfFontFace& operator=(const TtfFontFace&) = delete;

    float getAscent() const override { return _ascent; }
    float getDescent() const override { return _descent; }
    float getLineHeight() const override { return _lineHeight; }
    bool getGlyph(char32_t codepoint, Glyph& out) override;
    bool getAdvance(char32_t codepoint, float& advance) override;

    /** Whether this font file itself has the code point (no fallback). */
    bool provides(char32_t codepoint) const;
    int getPixelSize() const { return _pixelSize; }
    bool isBold() const { return _bold; }
    /** Whether bold is drawn by emboldening because the file is not a bold face. */
    bool isSyntheticBold() const { return _syntheticBold; }
    /** Whether the file is a bold face itself. */
    bool hasBoldStyle() const { return _boldStyle; }

  private:
    struct Entry {
        bool found = false;
        bool rasterised = false;  // until then only the advance is known
        TtfFontFace* fallback = nullptr;
        Glyph glyph;
    };
    Entry& entryFor(char32_t codepoint);
    bool rasterise(char32_t codepoint, Glyph& out);

    TtfFontProvider& _provider;
    _TTF_Font* _font;
    int _pixelSize;
    bool _bold;
    bool _syntheticBold = false;
    bool _boldStyle = false;
    bool _useFallback;
    std::string _fallbackFamily;
    float _ascent = 0.0f, _descent = 0.0f, _lineHeight = 0.0f;
    // Every code point asked for, found or not (and from which face), so each is resolved only once.
    std::unordered_map<char32_t, Entry> _glyphs;
    // Digits and Latin letters, the text of nearly every label, without hashing.
    std::array<Entry*, 128> _ascii{};
};

}  // namespace engine
