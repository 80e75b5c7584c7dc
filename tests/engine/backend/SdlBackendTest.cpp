// The desktop backend run headless: drawn frames read back from captured PNGs, and input from SDL events.
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// Alpha is left out because the checks compare only the visible colour.
struct Rgb {
    int r, g, b;
};

/** A captured PNG decoded to RGBA32 for reading pixels. */
class Picture {
  public:
    // A file that cannot be read leaves the surface null, which isLoaded() reports. The conversion
    // fixes the byte order in memory to R, G, B, A whatever format the PNG was decoded to, and the
    // decoded surface is freed once it has been converted.
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // The picture owns its surface, which is why copying is disabled: two copies would free the
    // same one. SDL accepts null here, so a failed load needs no special case.
    ~Picture() { SDL_FreeSurface(_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool isLoaded() const { return _surface != nullptr; }
    // Like getHeight() and at(), this needs a loaded picture, so tests assert isLoaded() first.
    int getWidth() const { return _surface->w; }
    int getHeight() const { return _surface->h; }
    /** Pixel at (x, y), y counted from the top as in the file. */
    Rgb at(int x, int y) const {
        // Rows are stepped by the surface's pitch, which may exceed width * 4. The point must lie
        // inside the picture.
        const auto* p = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

  private:
    SDL_Surface* _surface = nullptr;
};

// Each channel may be off by the tolerance on its own. Zero demands the exact colour, which suits
// solid areas, while blended or textured spots get a few steps of slack.
void expectColour(const Rgb& got, const Rgb& want, int tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

/** The design area of 320 × 480 units shown in a 480 × 720 frame: 1.5 pixels per unit. */
const AffineTransform kDesignToPixels = AffineTransform::scale(1.5f, 1.5f);

// Adds an upright rectangle with corners in order from (x0, y0), counterclockwise when y points
// up, and the whole texture stretched over it. Texture 0 gives a plain area of the colour.
void addRect(RenderList& list, TextureHandle texture, BlendMode blend, float x0, float y0, float x1, float y1,
             Color4B colour) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    list.addQuad(texture, blend, corners, 0, 0, 1, 1, colour, {});
}

class SdlBackendTest : public ::testing::Test {
  protected:
    // Runs before each test on a newly built fixture, so every test has its own backend, window
    // and folder, and frame counts start from zero. The asset root is shared by the process, and
    // TearDown() clears it again.
    void SetUp() override {
        setLogEcho(false);
        FileUtils::getInstance().setAssetRoot(testing::assetRoot());
        ASSERT_TRUE(_backend.openWindow("Zantic test", 480, 720));
    }
    void TearDown() override { FileUtils::getInstance().setAssetRoot(""); }

    /** Presents the list and captures that frame. */
    std::string presentAndCapture(const RenderList& list, const std::string& name) {
        _backend.present(list, kDesignToPixels);
        const std::string path = _folder.file(name);
        // A failed capture is recorded but does not stop the helper, which has to return a path.
        // The caller then sees a picture that is not loaded.
        EXPECT_TRUE(_backend.capturePng(path));
        return path;
    }

    SdlBackend _backend{true};
    testing::TempFolder _folder;
};

TEST_F(SdlBackendTest, DrawsUntexturedQuadsWithYUpAndCapturesTheFrame) {
    // This refused capture must not create a file either: the folder count at the end of the test
    // allows for frame.png alone.
    EXPECT_FALSE(_backend.capturePng(_folder.file("before.png")));  // nothing presented yet
    EXPECT_EQ(_backend.getFramePixelSize(), Size(480, 720));
    EXPECT_FALSE(_backend.isRealTime());

    RenderList list;
    // The two rectangles lie at different heights so that a flipped picture cannot pass. The green
    // one covers x 30..90 and, measured from the bottom, y 660..705, which is 15..60 from the top.
    // The checks at (40, 30) and (40, 690) look at its right place and at its mirrored one.
    addRect(list, 0, BlendMode::Alpha, 110, 200, 210, 280, Color4B(255, 0, 0, 255));
    addRect(list, 0, BlendMode::Alpha, 20, 440, 60, 470,
            Color4B(0, 255, 0, 255));  // near the design top-left
    const std::string path = presentAndCapture(list, "frame.png");
    EXPECT_EQ(_backend.getPresentedFrameCount(), 1u);

    Picture picture(path);
    ASSERT_TRUE(picture.isLoaded());
    EXPECT_EQ(picture.getWidth(), 480);
    EXPECT_EQ(picture.getHeight(), 720);
    expectColour(picture.at(240, 360), {255, 0, 0}, 0, "centre");
    expectColour(picture.at(0, 0), {0, 0, 0}, 0, "corner");
    expectColour(picture.at(479, 719), {0, 0, 0}, 0, "far corner");
    expectColour(picture.at(40, 30), {0, 255, 0}, 0, "the design's top is the image's top");
    expectColour(picture.at(40, 690), {0, 0, 0}, 0, "nothing at the bottom-left");
    // Edges of the red quad: x 165..315, y from the top 720 - 420 = 300 .. 720 - 300 = 420.
    expectColour(picture.at(166, 301), {255, 0, 0}, 0, "inside the edge");
    expectColour(picture.at(163, 360), {0, 0, 0}, 0, "left of the edge");
    expectColour(picture.at(240, 298), {0, 0, 0}, 0, "above the edge");

    // Writing replaces the file in one step and leaves no temporary file behind.
    EXPECT_TRUE(_backend.capturePng(path));
    // Counts the entries of the folder, so a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_folder.path()), {}), 1);
    EXPECT_FALSE(_backend.capturePng(_folder.file("no-such-folder/frame.png")));
}

TEST_F(SdlBackendTest, AddsTexturedParticlesOntoWhatIsBelow) {
    int w = 0, h = 0;
    const TextureHandle dot =
        _backend.loadTexture(FileUtils::getInstance().fullPathForAsset("res/exp.png"), w, h);
    ASSERT_NE(dot, 0u);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // One variable takes both sizes, since neither matters when the load fails.
    int ignored = 0;
    EXPECT_EQ(_backend.loadTexture(_folder.file("missing.png"), ignored, ignored), 0u);

    RenderList list;
    addRect(list, 0, BlendMode::Alpha, 100, 100, 220, 220, Color4B(100, 0, 0, 255));
    // Two blue dots on the same spot: additive blending sums them and keeps the red below.
    addRect(list, dot, BlendMode::Additive, 120, 120, 200, 200, Color4B(0, 0, 100, 255));
    addRect(list, dot, BlendMode::Additive, 120, 120, 200, 200, Color4B(0, 0, 100, 255));
    // The solid rectangle forms one batch, and the two dots share texture and blend mode and form
    // the other. Merging them must still add the dot twice, which the colour at the centre shows.
    ASSERT_EQ(list.getBatches().size(), 2u);
    Picture picture(presentAndCapture(list, "dots.png"));
    ASSERT_TRUE(picture.isLoaded());
    // Design (160, 160) is pixel (240, 720 - 240).
    expectColour(picture.at(240, 480), {100, 0, 199}, 4, "dot centre");
    // The dots cover pixels 180..300 across and 420..540 down, so this point lies 3 pixels inside
    // their corner. The image is transparent there, and the red below must stay as it was.
    expectColour(picture.at(183, 423), {100, 0, 0}, 2, "transparent corner of the dot");
    expectColour(picture.at(120, 120), {0, 0, 0}, 0, "outside everything");

    // A destroyed texture is skipped, not drawn as a solid block.
    _backend.destroyTexture(dot);
    // The same list is presented again and still names the destroyed texture, so the backend meets
    // a handle it no longer knows. Only the red rectangle may remain at the centre.
    Picture after(presentAndCapture(list, "gone.png"));
    expectColour(after.at(240, 480), {100, 0, 0}, 2, "dot gone");
}

TEST_F(SdlBackendTest, DrawsGlyphsFromTheUploadedAtlas) {
    FontFace* face = _backend.getFonts().getSystemFace("Arial", 72, true);
    ASSERT_NE(face, nullptr);
    Glyph plus, han;
    ASSERT_TRUE(face->getGlyph(U'+', plus));  // a cross: its centre is surely ink
    ASSERT_TRUE(face->getGlyph(U'한', han));
    RenderList list;
    // In pixels this time: the glyph box with the pen at (100, 300) on the baseline, y up.
    const float x0 = 100 + plus.left, y1 = 300 + plus.top, x1 = x0 + plus.width, y0 = y1 - plus.height;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    list.addQuad(plus.texture, BlendMode::Alpha, corners, plus.u0, plus.v0, plus.u1, plus.v1,
                 Color4B(255, 255, 0, 255), {});
    // The second glyph's box is put straight at (300, 300) without its left and top offsets,
    // because only the presence of ink is checked, not its position on a baseline.
    const Vec2 hanCorners[4] = {
        {300, 300}, {300 + han.width, 300}, {300 + han.width, 300 + han.height}, {300, 300 + han.height}};
    list.addQuad(han.texture, BlendMode::Alpha, hanCorners, han.u0, han.v0, han.u1, han.v1, Color4B::WHITE,
                 {});
    // Presented directly, as presentAndCapture() would scale these pixel coordinates by 1.5.
    _backend.present(list, {});
    ASSERT_TRUE(_backend.capturePng(_folder.file("text.png")));
    Picture picture(_folder.file("text.png"));
    ASSERT_TRUE(picture.isLoaded());
    // The glyph is placed with y up but the picture counts rows from the top, so the middle is
    // subtracted from the frame height of 720.
    const int cx = static_cast<int>((x0 + x1) / 2), cy = 720 - static_cast<int>((y0 + y1) / 2);
    expectColour(picture.at(cx, cy), {255, 255, 0}, 8, "centre of the plus, tinted yellow");
    // One pixel in from the top left of the box, where a cross has no ink. Together with the
    // centre this tells a drawn glyph from a filled rectangle.
    expectColour(picture.at(static_cast<int>(x0) + 1, 720 - static_cast<int>(y1) + 1), {0, 0, 0}, 8,
                 "corner of its box");
    int lit = 0;
    // The box stands on y = 300, which is row 420 from the top, and reaches up by its height: a
    // glyph 60 high covers rows 360 to 419.
    for (int y = 720 - 300 - static_cast<int>(han.height); y < 720 - 300; ++y) {
        // Each comparison adds 1 or 0. The glyph is drawn white on black, so red alone tells how
        // strongly a pixel is covered.
        for (int x = 300; x < 300 + static_cast<int>(han.width); ++x) lit += picture.at(x, y).r > 128;
    }
    EXPECT_GT(lit, 100) << "the fallback glyph has ink on screen";
}

TEST_F(SdlBackendTest, TurnsLeftButtonMouseEventsIntoPointerEventsInPixels) {
    InputEvent drained;
    // Events left from opening the window are taken out first; otherwise they could come before
    // the pushed ones and upset the expected order.
    while (_backend.pollEvent(drained)) {
    }
    auto push = [](Uint32 type, int x, int y, Uint8 button) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on error, so only 1 will do.
        SDL_Event e = testing::mouse(type, x, y, button);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    push(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT);
    push(SDL_MOUSEMOTION, 110, 205, 0);
    push(SDL_MOUSEBUTTONUP, 120, 210, SDL_BUTTON_LEFT);
    push(SDL_MOUSEMOTION, 130, 215, 0);  // no button held: not a pointer move
    struct Want {
        InputEvent::Type type;
        float x, y;
    };
    // Positions come through unchanged, with y still counted from the top as SDL does, unlike the
    // upward y used for drawing.
    for (Want want :
         {Want{InputEvent::Type::PointerDown, 100, 200}, Want{InputEvent::Type::PointerMove, 110, 205},
          Want{InputEvent::Type::PointerUp, 120, 210}}) {
        InputEvent got;
        ASSERT_TRUE(_backend.pollEvent(got));
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
    }
    // The last motion is still in SDL's queue at this point. The poll has to consume it and report
    // that nothing is left, not return it as an event.
    EXPECT_FALSE(_backend.pollEvent(drained));
}

}  // namespace
}  // namespace engine
