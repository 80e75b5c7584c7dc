// The software renderer draws again only where a frame differs from the one before: the picture must be
// the one a whole redraw gives, whatever came, went or moved.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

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
    // Pieces added, removed or drawn in another order, as particles come and go.
    RenderList more = frame(61.7f, Color4B(255, 255, 0, 60), -9.4f);
    addRect(more, 40, 50, 52, 58, Color4B(1, 200, 3, 160));
    addTriangle(more, {2, 80}, {30, 85}, {10, 60}, Color4B(90, 90, 250, 100));
    RenderList fewer = frame(61.7f, Color4B(255, 255, 0, 60), -9.4f);
    addTriangle(fewer, {2, 80}, {30, 85}, {10, 60}, Color4B(90, 90, 250, 100));
    RenderList reordered = frame(61.7f, Color4B(255, 255, 0, 60), -9.4f);
    addTriangle(reordered, {10, 70}, {30, 85}, {10, 60}, Color4B(250, 90, 90, 100));
    addTriangle(reordered, {2, 80}, {30, 85}, {10, 60}, Color4B(90, 90, 250, 100));
    RenderList swapped = frame(61.7f, Color4B(255, 255, 0, 60), -9.4f);
    addTriangle(swapped, {2, 80}, {30, 85}, {10, 60}, Color4B(90, 90, 250, 100));
    addTriangle(swapped, {10, 70}, {30, 85}, {10, 60}, Color4B(250, 90, 90, 100));
    const Step counts[] = {
        {"pieces added", std::move(more)},
        {"a piece removed", std::move(fewer)},
        {"a piece added before another", std::move(reordered)},
        {"two overlapping pieces swap places", std::move(swapped)},
    };
    for (const Step& step : counts) {
        SCOPED_TRACE(step.what);
        stepped.renderer->draw(step.frame, flip);
        EXPECT_TRUE(stepped.renderer->drewOnlyTheChanges());
        const std::vector<std::uint8_t> drawn = stepped.pixels();
        stepped.renderer->redraw();  // whole
        EXPECT_TRUE(drawn == stepped.pixels());
    }
    // Most of it changed: drawn whole.
    RenderList moved;
    addRect(moved, 0, 0, 110, 80, Color4B(20, 40, 60, 255));
    RenderList movedAgain;
    addRect(movedAgain, 10, 10, 120, 90, Color4B(20, 40, 60, 255));
    stepped.renderer->draw(moved, flip);
    stepped.renderer->draw(movedAgain, flip);
    EXPECT_FALSE(stepped.renderer->drewOnlyTheChanges());
}

// Frames that change at random, as a scene does: a steady backdrop under shapes that move, change colour,
// appear and go, in every kind the renderer draws (rectangles, triangles, blocks of two triangles, shapes
// shaded across). Each frame drawn over the last must be the frame drawn whole, also once the steady
// backdrop has been kept aside.
TEST_F(SdlRendererTest, RandomlyChangingFramesDrawnOverTheLastLookAsIfDrawnWhole) {
    const AffineTransform flip{1, 0, 0, 1, 0, 0};
    std::mt19937 random(7);
    const auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    struct Shape {
        int kind;
        float x, y, w, h;
        Color4B colour;
    };
    const auto randomShape = [&] {
        return Shape{static_cast<int>(random() % 4),
                     uniform(-10, 115),
                     uniform(-10, 85),
                     uniform(1, 40),
                     uniform(1, 40),
                     Color4B(static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                             static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 256))};
    };
    std::vector<Shape> shapes(12);
    for (Shape& shape : shapes) shape = randomShape();
    Color4B backdrop(20, 40, 60, 255);
    const auto frameOf = [&] {
        RenderList list;
        addRect(list, 0, 0, 120, 90, backdrop);
        addTriangle(list, {5, 5}, {115, 10}, {40, 85}, Color4B(255, 255, 255, 90));
        for (const Shape& s : shapes) {
            switch (s.kind) {
                case 0:
                    addRect(list, s.x, s.y, s.x + s.w, s.y + s.h, s.colour);
                    break;
                case 1:
                    addTriangle(list, {s.x, s.y}, {s.x + s.w, s.y + 3}, {s.x + 2, s.y + s.h}, s.colour);
                    break;
                case 2: {  // a block, as draw nodes make their rectangles
                    const Vec2 a{s.x, s.y}, b{s.x + s.w, s.y}, c{s.x + s.w, s.y + s.h}, d{s.x, s.y + s.h};
                    addTriangle(list, a, b, c, s.colour);
                    addTriangle(list, a, c, d, s.colour);
                    break;
                }
                default: {  // shaded across: SDL's filler draws it
                    const Vertex v[3] = {{s.x, s.y, s.colour, 0, 0},
                                         {s.x + s.w, s.y, Color4B(0, 0, 0, 255), 0, 0},
                                         {s.x, s.y + s.h, Color4B(255, 255, 255, 128), 0, 0}};
                    list.addTriangles(0, BlendMode::Alpha, v, 3, {});
                }
            }
        }
        return list;
    };
    SoftwareWindow stepped;
    ASSERT_TRUE(stepped.renderer) << SDL_GetError();
    int drawnInPlaces = 0;
    constexpr int kFrames = 150;
    for (int f = 0; f < kFrames; ++f) {
        // A few shapes change each frame; now and then one comes or goes.
        for (int n = 0; n < 2; ++n) {
            Shape& s = shapes[random() % shapes.size()];
            s.x += uniform(-3, 3);
            s.y += uniform(-3, 3);
            if (random() % 4 == 0) s.colour.a = static_cast<std::uint8_t>(random());
        }
        if (random() % 5 == 0) shapes.insert(shapes.begin() + random() % (shapes.size() + 1), randomShape());
        if (random() % 5 == 0 && shapes.size() > 4) shapes.erase(shapes.begin() + random() % shapes.size());
        // Once the backdrop has been kept aside, it changes, and stays so.
        if (f == 100) backdrop = Color4B(60, 40, 20, 255);
        SCOPED_TRACE("frame " + std::to_string(f));
        const RenderList list = frameOf();
        stepped.renderer->draw(list, flip);
        drawnInPlaces += stepped.renderer->drewOnlyTheChanges() ? 1 : 0;
        SoftwareWindow whole;
        ASSERT_TRUE(whole.renderer);
        whole.renderer->draw(list, flip);
        ASSERT_TRUE(stepped.pixels() == whole.pixels());
    }
    EXPECT_GT(drawnInPlaces, kFrames / 2) << "most frames are drawn only where they changed";
}

// Two triangles of one colour that make an upright rectangle are filled as one: with the pixels the
// triangle filler gives the two, each pixel once, whichever diagonal and corner order they come in.
TEST_F(SdlRendererTest, TwoTrianglesMakingARectangleKeepTheTriangleFillersPixels) {
    const AffineTransform flip{1, 0, 0, 1, 0, 0};
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        bool otherDiagonal, reversed;
    };
    const Case cases[] = {
        {"whole corners", 10, 10, 50, 40, false, false},
        {"fractional corners", 10.7f, 9.2f, 50.4f, 39.9f, false, false},
        {"the other diagonal", 10.7f, 9.2f, 50.4f, 39.9f, true, false},
        {"corners in the other order", 3.5f, 70.1f, 118.9f, 88.6f, true, true},
        {"partly outside the frame", -20.3f, -5.5f, 30.2f, 20.8f, false, true},
        {"one pixel high", 20, 20.5f, 90, 21.2f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Color4B colour(200, 100, 50, 140);
        Vec2 a{c.x0, c.y0}, b{c.x1, c.y0}, e{c.x1, c.y1}, d{c.x0, c.y1};
        if (c.otherDiagonal) std::swap(a, b), std::swap(e, d);
        RenderList list;
        addRect(list, 0, 0, 120, 90, Color4B(20, 40, 60, 255));
        if (c.reversed) {
            addTriangle(list, e, d, a, colour);
            addTriangle(list, e, b, a, colour);
        } else {
            addTriangle(list, a, b, e, colour);
            addTriangle(list, a, e, d, colour);
        }
        SoftwareWindow window;
        ASSERT_TRUE(window.renderer) << SDL_GetError();
        window.renderer->draw(list, flip);
        const std::vector<std::uint8_t> drawn = window.pixels();
        // The same two triangles through the triangle filler, over the same backdrop; pixels rows
        // from the top, as the renderer turns the design's upward y.
        std::vector<std::uint32_t> pixels(120 * 90, 0xFF000000u);
        FrameTarget target{pixels.data(), 120, 90, 120, 16};
        const PixelRect everywhere{0, 0, 120, 90};
        SoftwareBlitter::fill(target, {0, 0, 120, 90}, everywhere, Tint{20, 40, 60, 255}, false);
        const auto fill = [&](Vec2 p, Vec2 q, Vec2 r) {
            const float x[3] = {std::trunc(p.x), std::trunc(q.x), std::trunc(r.x)};
            const float y[3] = {std::trunc(90 - p.y), std::trunc(90 - q.y), std::trunc(90 - r.y)};
            SoftwareBlitter::fillTriangle(target, x, y, everywhere, Tint{200, 100, 50, 140}, false);
        };
        if (c.reversed) {
            fill(e, d, a), fill(e, b, a);
        } else {
            fill(a, b, e), fill(a, e, d);
        }
        std::vector<std::uint8_t> expected;
        for (std::uint32_t p : pixels) {
            expected.push_back(static_cast<std::uint8_t>(p >> 16));
            expected.push_back(static_cast<std::uint8_t>(p >> 8));
            expected.push_back(static_cast<std::uint8_t>(p));
        }
        EXPECT_TRUE(drawn == expected);
    }
}

}  // namespace
}  // namespace engine
