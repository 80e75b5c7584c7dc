// A hit-point label changing its two digits: the engine's label from cached glyphs versus rasterising the
// whole string anew.
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/null/NullBackend.h"
#include "engine/backend/text/TtfFontProvider.h"
#include "engine/base/Log.h"
#include "engine/render/RenderList.h"
#include "engine/render/View.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/services/FileUtils.h"

namespace {

using namespace engine;

const std::string kFont = "fonts/Marker Felt.ttf";
constexpr float kFontSize = 19.2f;  // a brick's hit-point label, in design units
constexpr int kPixelSize = 29;      // the same at the 480 × 720 frame's 1.5 pixels per unit

// The engine's own label, as a brick's hit points change on a hit: new text, laid out again, and the
// glyph quads built as the next frame draws it.
void LabelTextChange_GlyphCache(benchmark::State& state) {
    setLogEcho(false);
    FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
    NullBackend backend;
    Director& director = Director::getInstance();
    director.setBackend(&backend);
    View* view = View::createWithFrameSize("Zantic", Size(480, 720));
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    director.setView(view);
    {
        RefPtr<Label> label = Label::createWithTTF("10", kFont, kFontSize);
        label->enableBold();
        RenderList list;
        int value = 10;
        for (auto _ : state) {
            label->setString(std::to_string(value));
            value = value == 99 ? 10 : value + 1;
            list.clear();
            label->draw(list, AffineTransform());
            benchmark::DoNotOptimize(list.getVertices().data());
        }
        state.counters["rasterised"] = static_cast<double>(backend.getTtfFonts().getRasterisedGlyphCount());
    }
    AutoreleasePool::getInstance().drain();
    director.setView(nullptr);
    director.setBackend(nullptr);
}

void LabelTextChange_RasteriseString(benchmark::State& state) {
    TTF_Init();
    FileUtils::getInstance().setAssetRoot(std::string(ZANTIC_SOURCE_DIR) + "/assets");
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
