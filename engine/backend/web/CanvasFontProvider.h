// Text for the web backend: the browser's Canvas 2D measures and draws each glyph once into the engine's
// glyph atlas. The page registers the game's font files as families; other scripts (Korean, Japanese) come
// from the device's fonts through the browser's own fallback.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/backend/text/GlyphAtlas.h"
#include "engine/render/Font.h"

namespace engine {

class CanvasFontProvider;

class CanvasFontFace : public FontFace {
  public:
    /** `cssFont` is a CSS font shorthand ("bold 20px \"zantic-arial\", sans-serif") of `family` at
        `pixelSize`. */
    CanvasFontFace(CanvasFontProvider& provider, std::string cssFont, const std::string& family,
                   int pixelSize);

    float getAscent() const override { return _ascent; }
    float getDescent() const override { return _descent; }
    float getLineHeight() const override { return _lineHeight; }
    bool getGlyph(char32_t codepoint, Glyph& out) override;
    bool getAdvance(char32_t codepoint, float& advance) override;

  private:
    struct Entry {
        bool rasterised = false;
        Glyph glyph;
    };
    Entry& entryFor(char32_t codepoint);

    CanvasFontProvider& _provider;
    std::string _cssFont;
    float _ascent = 0.0f, _descent = 0.0f, _lineHeight = 0.0f;
    std::unordered_map<char32_t, Entry> _glyphs;
};

class CanvasFontProvider : public FontProvider {
  public:
    /** The page's family for a font file of the assets: "zantic-" and the file's name without its folder
        and extension ("fonts/Marker Felt.ttf" gives "zantic-Marker Felt"). */
    static std::string familyForFile(const std::string& assetPath);

    explicit CanvasFontProvider(AtlasUploader& uploader) : _atlas(uploader) {}

    /** Null (logged once) when the page registered no family for the file. */
    FontFace* getTtfFace(const std::string& assetPath, int pixelSize, bool bold) override;
    /** The family by name (a file name stands for its family: "res/arial.ttf" is "arial"), with the
        browser's fallback for what it lacks. */
    FontFace* getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) override;

    GlyphAtlas& getAtlas() { return _atlas; }

  private:
    struct FaceKey {
        std::string family;
        int pixelSize = 0;
        bool bold = false;
        // libc++ 13's strings have no <=> to default one from.
        bool operator<(const FaceKey& other) const {
            return std::tie(family, pixelSize, bold) < std::tie(other.family, other.pixelSize, other.bold);
        }
    };
    FontFace* faceFor(const std::string& family, int pixelSize, bool bold);

    GlyphAtlas _atlas;
    std::map<FaceKey, std::unique_ptr<CanvasFontFace>> _faces;
    std::map<std::string, bool> _registered;  // families asked of the page, and its answer
};

}  // namespace engine
