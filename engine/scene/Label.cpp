/*
 * Shows UTF-8 text in two stages. layout() measures it from glyph advances when text, size, weight
 * or alignment changes, and marks the quads stale; draw() calls updateQuads(), which places glyphs
 * only when that mark or the pixel density asks for it. Measuring uses the density at start and
 * drawing the window's current one, so a resize leaves the content size alone. Glyph metrics are
 * in pixels of the face, so they are divided by the density it was opened for.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderList.h"

namespace engine {

char32_t nextCodepoint(const std::string& text, std::size_t& i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char c = s[i];
    char32_t cp = 0xFFFD;
    // One byte is taken for anything unrecognised or cut short by the end of the text, so the
    // callers' loops move on every time.
    std::size_t len = 1;
    if (c < 0x80) {
        cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < n) {
        // The lead byte gives the high bits and the next one the low six: 0xC3 0xA9 becomes (0x03
        // << 6) | 0x29 = 0xE9.
        cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
        len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < n) {
        cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
        len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < n) {
        cp =
            ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
        len = 4;
    }
    i += len;
    return cp;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) out.push_back(nextCodepoint(text, i));
    return out;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createAutoreleased<Label>(text, fontFile, size, dimensions, h, v, false);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createAutoreleased<Label>(text, font, size, dimensions, h, v, true);
}

bool Label::init(const std::string& text, const std::string& font, float size, const Size& dimensions,
                 TextHAlignment h, TextVAlignment v, bool systemFont) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    _fontName = font;
    _fontSize = size;
    _dimensions = dimensions;
    _hAlignment = h;
    _vAlignment = v;
    _systemFont = systemFont;
    layout();
    return true;
}

std::size_t Label::getStringLength() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < _text.size(); ++count) nextCodepoint(_text, i);
    return count;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void Label::enableBold() {
    if (_bold) return;
    _bold = true;
    // The checks on the kept faces compare only provider and pixel size, so a change of weight has
    // to drop both faces here.
    _face = _drawFace = nullptr;
    layout();
}

void Label::setFontSize(float size) {
    _fontSize = size;
    _face = _drawFace = nullptr;
    layout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlignment = h;
    _vAlignment = v;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h, _vAlignment);
}

void Label::setVerticalAlignment(TextVAlignment v) {
    setAlignment(_hAlignment, v);
}

namespace {
float layoutDensity() {
    // The density at start: layouts are built once, so sizes must not change with a later resize.
    const View* view = RenderContext::getInstance().getView();
    return view ? view->getScale() : 1.0f;
}

float drawDensity() {
    const View* view = RenderContext::getInstance().getView();
    return view ? view->getPixelDensity() : 1.0f;
}

int pixelSizeFor(float fontSize, float density) {
    // Size 12 at density 2.5 asks for 30 pixels; size 0.1 would round to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(fontSize * density)));
}
}  // namespace

FontFace* Label::face() {
    FontProvider* fonts = RenderContext::getInstance().getFonts();
    if (!fonts) return nullptr;
    const int pixelSize = pixelSizeFor(_fontSize, layoutDensity());
    // A face that failed to open is null and does not pass this test, so it is asked for again on
    // the next call.
    if (_face && _faceFonts == fonts && _facePixelSize == pixelSize) return _face;
    _face = openFace(*fonts, pixelSize);
    _faceFonts = fonts;
    _facePixelSize = pixelSize;
    return _face;
}

FontFace* Label::openFace(FontProvider& fonts, int pixelSize) const {
    return _systemFont ? fonts.getSystemFace(_fontName, pixelSize, _bold)
                       : fonts.getTtfFace(_fontName, pixelSize, _bold);
}

void Label::layout() {
    // Only the size now: the glyphs' places are worked out when the label is next drawn, so a text that
    // changes several times between frames (a hit-point label) is placed once.
    _quadsDensity = 0.0f;
    _missingGlyphs = 0;
    FontFace* f = face();
    if (!f) {
        setContentSize(_dimensions);
        return;
    }
    const float density = layoutDensity();
    float lineWidth = 0.0f, maxWidth = 0.0f;
    // Starts at 1, so empty text still has the height of one line.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < _text.size();) {
        const char32_t cp = nextCodepoint(_text, i);
        if (cp == U'\n') {
            maxWidth = std::max(maxWidth, lineWidth);
            lineWidth = 0.0f;
            ++lines;
            continue;
        }
        // Advances only: glyphs are rasterised when first drawn, so a label never shown costs no bitmaps.
        float advance = 0.0f;
        if (!f->getAdvance(cp, advance)) {
            ++_missingGlyphs;
            continue;
        }
        lineWidth += advance;
    }
    maxWidth = std::max(maxWidth, lineWidth);
    const float textHeight = f->getLineHeight() / density * static_cast<float>(lines);
    const bool fixed = _dimensions.width > 0.0f || _dimensions.height > 0.0f;
    // One positive side is enough to fix the box, and then both are taken as given, so 200x0 has
    // no height. Otherwise the width is rounded up: 101 pixels at density 2 make 50.5, stored as
    // 51.
    setContentSize(fixed ? _dimensions : Size(std::ceil(maxWidth / density), textHeight));
}

void Label::placeGlyphs(FontFace& f, float density) {
    _quads.clear();
    _placed.clear();
    _lineWidths.assign(1, 0.0f);
    for (std::size_t i = 0; i < _text.size();) {
        const char32_t cp = nextCodepoint(_text, i);
        if (cp == U'\n') {
            _lineWidths.push_back(0.0f);
            continue;
        }
        Glyph g;
        if (!f.getGlyph(cp, g)) continue;
        const std::uint32_t line = static_cast<std::uint32_t>(_lineWidths.size() - 1);
        // This first pass keeps only the pen position: centring and right alignment need the
        // line's finished width, known once all its glyphs are in.
        _placed.push_back({g, _lineWidths.back(), line});
        _lineWidths.back() += g.advance;
    }
    const Size& box = getContentSize();
    const float lineHeight = f.getLineHeight() / density;
    const float textHeight = lineHeight * static_cast<float>(_lineWidths.size());
    const bool fixed = _dimensions.width > 0.0f || _dimensions.height > 0.0f;
    float top = box.height;
    if (fixed) {
        // y grows upwards: in a box 100 high, text 40 high has its top at 70 when centred and at
        // 40 when at the bottom.
        if (_vAlignment == TextVAlignment::CENTER) top = (box.height + textHeight) / 2.0f;
        if (_vAlignment == TextVAlignment::BOTTOM) top = textHeight;
    }
    const float ascent = f.getAscent() / density;
    for (const Placed& p : _placed) {
        const Glyph& g = p.glyph;
        // A glyph without area, such as a space, needs no quad; the first pass has already moved
        // the pen past it.
        if (g.width <= 0.0f || g.height <= 0.0f) continue;
        const float lineWidth = _lineWidths[p.line] / density;
        float x = 0.0f;
        if (_hAlignment == TextHAlignment::CENTER) x = (box.width - lineWidth) / 2.0f;
        if (_hAlignment == TextHAlignment::RIGHT) x = box.width - lineWidth;
        const float baseline = top - ascent - lineHeight * static_cast<float>(p.line);
        const float x0 = x + (p.penX + g.left) / density;
        const float y1 = baseline + g.top / density;
        const float x1 = x0 + g.width / density;
        const float y0 = y1 - g.height / density;
        _quads.push_back(Quad{g.texture, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, g.u0, g.v0, g.u1, g.v1});
    }
}

void Label::updateQuads() {
    const float density = drawDensity();
    // layout() sets the stored density to 0, which differs from a real one, so new text gets past
    // this test too.
    if (_quadsDensity == density) return;
    _quads.clear();
    // Set before the face is asked for: without one the label stays empty until layout() runs
    // again or the density changes, rather than searching at every draw.
    _quadsDensity = density;
    FontFace* f = face();
    if (!f) return;
    const float start = layoutDensity();
    if (density != start) {
        // A resized window: glyphs rasterised at its density stay crisp; the box keeps its size.
        FontProvider* fonts = RenderContext::getInstance().getFonts();
        const int pixelSize = pixelSizeFor(_fontSize, density);
        if (_drawFace == nullptr || _drawFaceFonts != fonts || _drawFacePixelSize != pixelSize) {
            _drawFace = openFace(*fonts, pixelSize);
            _drawFaceFonts = fonts;
            _drawFacePixelSize = pixelSize;
        }
        if (_drawFace != nullptr) {
            placeGlyphs(*_drawFace, density);
            return;
        }
    }
    // Also the fallback when no face opens at the new density: quads are in design units, so
    // glyphs of the starting face keep their places and are merely scaled.
    placeGlyphs(*f, start);
}

void Label::draw(RenderList& list, const AffineTransform& transform) {
    updateQuads();
    // The colour is mixed at each draw and not kept in the quads, so a change of colour or opacity
    // needs no new layout.
    const Color4B color = tint(_textColor, getColor(), getOpacity());
    for (const Quad& q : _quads)
        list.addQuad(q.texture, BlendMode::Alpha, q.corners, q.u0, q.v0, q.u1, q.v1, color, transform);
}

}  // namespace engine
