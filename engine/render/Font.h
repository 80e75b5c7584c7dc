// Fonts as the engine sees them: faces at one pixel size whose glyphs live in backend atlas textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderList.h"

namespace engine {

/** One rasterised glyph, in pixels of the face's size. The box is relative to the pen on the baseline,
    y up; (u0, v0) is the top-left of the glyph in its atlas texture. */
struct Glyph {
    TextureHandle texture = 0;
    float left = 0.0f, top = 0.0f;  // top-left corner of the glyph box relative to the pen
    float width = 0.0f, height = 0.0f;
    float advance = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

/** A font at one pixel size. Glyphs are rasterised once, on first use, into a shared atlas. */
class FontFace {
  public:
    virtual ~FontFace() = default;
    virtual float getAscent() const = 0;   // pixels above the baseline
    virtual float getDescent() const = 0;  // pixels below the baseline, positive
    virtual float getLineHeight() const = 0;
    /** Finds or rasterises the glyph; false when no face (fallbacks included) has it. */
    virtual bool getGlyph(char32_t codepoint, Glyph& out) = 0;
    /** The glyph's advance in pixels, as getGlyph gives it, without rasterising it; false as there. */
    virtual bool getAdvance(char32_t codepoint, float& advance) = 0;
};

/** Opens faces; faces stay owned by the provider and live as long as it does. */
class FontProvider {
  public:
    virtual ~FontProvider() = default;
    /** A font file under the assets folder (for example "fonts/arial.ttf"); null when missing. */
    virtual FontFace* getTtfFace(const std::string& assetPath, int pixelSize, bool bold) = 0;
    /** A system font by family or file name, resolved by the platform with per-character fallback. */
    virtual FontFace* getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) = 0;
};

}  // namespace engine
