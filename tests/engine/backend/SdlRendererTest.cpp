// The software renderer draws again only where a frame differs from the one before: the picture must be
// the one a whole redraw gives.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlTextureStore.h"

namespace engine {
namespace {

/** An offscreen window with SDL's software renderer and a renderer of ours over it. */
struct SoftwareWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SdlTextureStore textures;
    std::unique_ptr<SdlRenderer> renderer;

    SoftwareWindow() {
        window = SDL_CreateWindow("test", 0, 0, 120, 90, 0);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl) return;
        textures.setRenderer(sdl);
        renderer = std::make_unique<SdlRenderer>(sdl, textures);
    }
    ~SoftwareWindow() {
        renderer.reset();
        textures.destroyAll();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
    std::vector<std::uint8_t> pixels() {
        std::vector<std::uint8_t> rgb;
        int width = 0, height = 0;
        EXPECT_TRUE(renderer->readPixels(rgb, width, height));
        return rgb;
    }
};

class SdlRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
};

void addRect(RenderList& list, float x0, float y0, float x1, float y1, Color4B colour) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    list.addQuad(0, BlendMode::Alpha, corners, 0, 0, 1, 1, colour, {});
}

void addTriangle(RenderList& list, Vec2 a, Vec2 b, Vec2 c, Color4B colour) {
    const Vertex v[3] = {{a.x, a.y, colour, 0, 0}, {b.x, b.y, colour, 0, 0}, {c.x, c.y, colour, 0, 0}};
    list.addTriangles(0, BlendMode::Alpha, v, 3, {});
}

/** A backdrop, a translucent shape over it, a moving square under another translucent shape, and a
    shape whose colour may change: layers that a redraw of one place must put back in order. */
RenderList frame(float squareX, Color4B shapeColour, float shapeX = 0) {
    RenderList list;
    addRect(list, 0, 0, 100, 90, Color4B(20, 40, 60, 255));  // the rest is the clear colour
    addTriangle(list, {5, 5}, {100, 10}, {40, 80}, Color4B(255, 255, 255, 90));
    addRect(list, squareX, 30, squareX + 12.5f, 42.5f, Color4B(250, 20, 20, 255));
    addTriangle(list, {30, 20}, {90, 25}, {60, 70}, Color4B(0, 200, 0, 128));
    addTriangle(list, {shapeX + 80, 60}, {shapeX + 118, 62}, {shapeX + 100, 88}, shapeColour);
    return list;
}

TEST_F(SdlRendererTest, AFrameDrawnOverTheLastOnlyWhereItChangedLooksAsIfDrawnWhole) {
    const AffineTransform flip{1, 0, 0, 1, 0, 0};
    struct Step {
        const char* what;
        RenderList frame;
    };
    const Step steps[] = {
        {"the square moves under the shapes", frame(20.3f, Color4B(0, 0, 255, 200))},
        {"a shape changes colour", frame(20.3f, Color4B(255, 255, 0, 60))},
        {"the square moves again and a shape moves", frame(61.7f, Color4B(255, 255, 0, 60), -9.4f)},
        {"nothing changes", frame(61.7f, Color4B(255, 255, 0, 60), -9.4f)},
    };
    SoftwareWindow stepped;
    ASSERT_TRUE(stepped.renderer) << SDL_GetError();
    stepped.renderer->draw(frame(10, Color4B(0, 0, 255, 200)), flip);
    EXPECT_FALSE(stepped.renderer->drewOnlyTheChanges()) << "the first frame is drawn whole";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        stepped.renderer->draw(step.frame, flip);
        EXPECT_TRUE(stepped.renderer->drewOnlyTheChanges());
        SoftwareWindow whole;
        ASSERT_TRUE(whole.renderer);
        whole.renderer->draw(step.frame, flip);
        EXPECT_TRUE(stepped.pixels() == whole.pixels());
    }
    // A frame of other batches, or most of it changed, is drawn whole.
    RenderList other = frame(61.7f, Color4B(255, 255, 0, 60));
    addRect(other, 0, 0, 5, 5, Color4B(1, 2, 3, 255));
    stepped.renderer->draw(other, flip);
    EXPECT_FALSE(stepped.renderer->drewOnlyTheChanges());
    RenderList moved;
    addRect(moved, 0, 0, 110, 80, Color4B(20, 40, 60, 255));
    RenderList movedAgain;
    addRect(movedAgain, 10, 10, 120, 90, Color4B(20, 40, 60, 255));
    stepped.renderer->draw(moved, flip);
    stepped.renderer->draw(movedAgain, flip);
    EXPECT_FALSE(stepped.renderer->drewOnlyTheChanges());
}

}  // namespace
}  // namespace engine
