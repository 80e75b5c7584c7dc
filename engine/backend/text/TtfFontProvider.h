// Fonts for both backends over SDL2_ttf and fontconfig: faces by file, size and weight, one glyph atlas.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/text/FontConfigResolver.h"
#include "engine/backend/text/GlyphAtlas.h"
#include "engine/render/Font.h"

struct _TTF_Font;

namespace engine {

class TtfFontFace;

class TtfFontProvider : public FontProvider {
  public:
    /** Atlas pages get their textures from `uploader`, which must outlive the provider. */
    explicit TtfFontProvider(AtlasUploader& uploader, int atlasPageSize = GlyphAtlas::kDefaultPageSize);
    ~TtfFontProvider() override;
    TtfFontProvider(const TtfFontProvider&) = delete;
    TtfFontProvider& operator=(const TtfFontProvider&) = delete;

    FontFace* getTtfFace(const std::string& assetPath, int pixelSize, bool bold) override;
    FontFace* getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) override;

    /** A face of the file at that size; null (logged once per file) when it cannot be opened. */
    TtfFontFace* openFace(const FontFile& file, int pixelSize, bool bold, bool useFallback,
                          const std::string& fallbackFamily);
    /** A face that has `codepoint`, for a system face of `family` that lacks it; null when none has. */
    TtfFontFace* findFallbackFace(char32_t codepoint, const std::string& family, int pixelSize, bool bold);

    GlyphAtlas& getAtlas() { return _atlas; }
    /** How many glyphs have been rasterised so far, across every face. */
    std::uint64_t getRasterisedGlyphCount() const { return _rasterised; }
    void countRasterisedGlyph() { ++_rasterised; }

  private:
    struct FaceKey {
        FontFile file;
        int pixelSize = 0;
        bool bold = false;
        bool useFallback = false;
        bool operator<(const FaceKey& other) const {
            return std::tie(file, pixelSize, bold, useFallback) <
                   std::tie(other.file, other.pixelSize, other.bold, other.useFallback);
        }
    };

    static constexpr std::uintmax_t kMaxFileBytesInMemory = std::uintmax_t{4} << 20;
    _TTF_Font* openFromMemory(const FontFile& file, int pixelSize);

    bool _ttfReady = false;
    std::map<std::string, std::string> _fileBytes;  // font files read so far; outlive their faces
    GlyphAtlas _atlas;
    FontConfigResolver _resolver;
    std::map<FaceKey, std::unique_ptr<TtfFontFace>> _faces;  // null for files that failed
    std::vector<TtfFontFace*> _fallbackFaces;
    std::map<std::pair<std::string, bool>, FontFile> _systemFiles;
    std::set<std::string> _reported;
    std::uint64_t _rasterised = 0;
};

}  // namespace engine
