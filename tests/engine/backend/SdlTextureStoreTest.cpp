// Textures as pixels in memory and as SDL textures made on demand: decoded images and atlas pages.
#include "engine/backend/sdl/SdlTextureStore.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

/** A software renderer over a plain surface, so SDL textures can be drawn and read back anywhere. */
class SdlTextureStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogEcho(false);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_renderer, nullptr);
        _store.setRenderer(_renderer);
    }
    void TearDown() override {
        _store.destroyAll();
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    /** The texture drawn over black at the surface's top-left, 1:1; the colour of pixel (x, y). */
    std::uint32_t drawn(SDL_Texture* texture, int x, int y) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Rect where{0, 0, std::min(w, 8), std::min(h, 8)};
        SDL_RenderCopy(_renderer, texture, &where, &where);
        SDL_RenderFlush(_renderer);
        return static_cast<const std::uint32_t*>(_surface->pixels)[y * (_surface->pitch / 4) + x] |
               0xFF000000u;
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SdlTextureStore _store;
};

TEST_F(SdlTextureStoreTest, AnImageIsSizedAtOnceAndItsPixelsComeFromTheHelperThread) {
    int w = 0, h = 0;
    const TextureHandle dot = _store.load(testing::assetRoot() + "/res/exp.png", w, h);
    ASSERT_NE(dot, 0u);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    const PixelImage* pixels = _store.getPixels(dot);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 32);
    // The particle is a soft white dot: opaque in the middle, clear in the corner, white throughout.
    const std::uint32_t middle = pixels->pixels[16 * 32 + 16], corner = pixels->pixels[0];
    EXPECT_GT(middle >> 24, 200u);
    EXPECT_LT(corner >> 24, 20u);
    EXPECT_EQ(middle & 0x00FFFFFFu, 0x00FFFFFFu);
    ASSERT_NE(_store.get(dot), nullptr);

    clearLog();
    EXPECT_EQ(_store.load(testing::assetRoot() + "/res/missing.png", w, h), 0u);
    EXPECT_EQ(_store.getPixels(12345), nullptr);
    EXPECT_FALSE(getLogLines().empty());
}

TEST_F(SdlTextureStoreTest, AnAtlasPageMadeATextureLateShowsWhatWasUploadedBefore) {
    const TextureHandle page = _store.createTexture(16, 16);
    const std::uint8_t red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    _store.updateTexture(page, red, 2, 3, 2, 2, 8);  // a red 2 × 2 square at (2, 3)
    SDL_Texture* texture = _store.get(page);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(drawn(texture, 2, 3), 0xFFFF0000u);
    EXPECT_EQ(drawn(texture, 1, 3), 0xFF000000u);  // cleared to transparent, not left undefined
    // Later uploads reach the texture too.
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    _store.updateTexture(page, blue, 5, 5, 1, 1, 4);
    EXPECT_EQ(drawn(texture, 5, 5), 0xFF0000FFu);
    const PixelImage* pixels = _store.getPixels(page);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->pixels[5 * 16 + 5] >> 24, 255u);
}

}  // namespace
}  // namespace engine
