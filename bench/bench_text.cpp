// A hit-point label changing its two digits: laid out from cached glyphs versus rasterising the string.
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/backend/text/TtfFontProvider.h"
#include "engine/services/FileUtils.h"

namespace {

using namespace engine;

class NoUpload : public AtlasUploader {
  public:
    TextureHandle createTexture(int, int) override { return ++_next; }
    void updateTexture(TextureHandle, const std::uint8_t*, int, int, int, int, int) override {}

  private:
    TextureHandle _next = 0;
};

struct Quad {
    TextureHandle texture;
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

const std::string kFont = "fonts/arial.ttf";
constexpr int kPixelSize = 36;

void LabelTextChange_GlyphCache(benchmark::State& state) {
    NoUpload uploader;
    TtfFontProvider fonts(uploader);
    FontFace* face = fonts.getTtfFace(kFont, kPixelSize, true);
    if (!face) {
        state.SkipWithError("font missing");
        return;
    }
    Glyph g;
    for (char32_t c = U'0'; c <= U'9'; ++c) face->getGlyph(c, g);
    std::vector<Quad> quads;
    int value = 10;
    for (auto _ : state) {
        const std::string text = std::to_string(value);
        value = value == 99 ? 10 : value + 1;
        quads.clear();
        float pen = 0.0f;
        for (char c : text) {
            face->getGlyph(static_cast<char32_t>(c), g);
            const float x0 = pen + g.left, y1 = g.top;
            quads.push_back({g.texture, x0, y1 - g.height, x0 + g.width, y1, g.u0, g.v0, g.u1, g.v1});
            pen += g.advance;
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["rasterised"] = static_cast<double>(fonts.getRasterisedGlyphCount());
}

void LabelTextChange_RasteriseString(benchmark::State& state) {
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(FileUtils::getInstance().fullPathForAsset(kFont).c_str(), kPixelSize);
    if (!font) {
        state.SkipWithError("font missing");
        TTF_Quit();
        return;
    }
    int value = 10;
    for (auto _ : state) {
        const std::string text = std::to_string(value);
        value = value == 99 ? 10 : value + 1;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace

BENCHMARK(LabelTextChange_GlyphCache);
BENCHMARK(LabelTextChange_RasteriseString);
BENCHMARK_MAIN();
