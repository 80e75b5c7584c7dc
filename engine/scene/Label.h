// A text label in a font file under assets/ or in a system font, anchored in the middle; its content
// size comes from the real font's metrics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    /** A label in the font file `fontFile` (asset path) at `size` design units. With zero `dimensions`
        the content size fits the text; otherwise the text is aligned inside that box. */
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    /** A label in a system font named by family or file; characters it lacks come from fallbacks. */
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init(const std::string& text, const std::string& font, float size, const Size& dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment, bool systemFont);

    /** Replaces the text (UTF-8, '\n' breaks lines); glyphs come from the face's atlas. */
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    /** Number of characters (code points) of the text. */
    std::size_t getStringLength() const;
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableBold();
    bool isBold() const { return _bold; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    const std::string& getFontName() const { return _fontName; }
    bool isSystemFont() const { return _systemFont; }
    /** Characters that no face could draw in the current text. */
    std::size_t getMissingGlyphCount() const { return _missingGlyphs; }

    void draw(RenderList& list, const AffineTransform& transform) override;

  private:
    struct Quad {
        TextureHandle texture;
        Vec2 corners[4];
        float u0, v0, u1, v1;
    };
    FontFace* face();
    FontFace* openFace(FontProvider& fonts, int pixelSize) const;
    /** The content size from the face at the start density. */
    void layout();
    /** Builds the glyph quads for the window's current pixel density, when the text or it changed. */
    void updateQuads();
    void placeGlyphs(FontFace& face, float density);

    std::string _text;
    std::string _fontName;
    float _fontSize = 12.0f;
    bool _systemFont = false;
    bool _bold = false;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    std::vector<Quad> _quads;
    std::size_t _missingGlyphs = 0;
    // The face, kept while font, size, weight and font provider stay the same: a hit-point label changes its
    // text every hit and must not look its font up each time.
    FontFace* _face = nullptr;
    const FontProvider* _faceFonts = nullptr;
    int _facePixelSize = 0;
    // After a resize, the face the glyphs are drawn from.
    FontFace* _drawFace = nullptr;
    const FontProvider* _drawFaceFonts = nullptr;
    int _drawFacePixelSize = 0;
    float _quadsDensity = 0.0f;  // 0: the quads are out of date
    // Buffers kept between layouts.
    struct Placed {
        Glyph glyph;
        float penX;
        std::uint32_t line;
    };
    std::vector<Placed> _placed;
    std::vector<float> _lineWidths;
};

/** Decodes UTF-8 into code points; malformed bytes become U+FFFD. */
std::u32string decodeUtf8(const std::string& text);
/** The code point starting at byte `i` of UTF-8 `text` (i < size), as decodeUtf8 reads it; moves `i`
    past it. */
char32_t nextCodepoint(const std::string& text, std::size_t& i);

}  // namespace engine
