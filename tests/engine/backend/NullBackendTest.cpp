// The headless test backend: image sizes from PNG headers, frame counts, queued events, shared font metrics.
#include "engine/backend/null/NullBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "BackendTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

TEST(NullBackend, TakesImageSizesFromThePngHeaderAlone) {
    setLogEcho(false);
    testing::TempFolder folder;
    const std::string root = testing::assetRoot();
    std::string png;
    ASSERT_TRUE(FileUtils::getInstance().readFile(root + "/res/image.png", png));
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(folder.file("header-only.png"), std::ios::binary) << png.substr(0, 33);
    // The width occupies bytes 16 to 19 and the height the four after it, so this cut keeps the
    // width and loses the height.
    std::ofstream(folder.file("truncated.png"), std::ios::binary) << png.substr(0, 20);
    std::string notIhdr = png.substr(0, 33);
    // Bytes 12 to 15 name the chunk. The size fields behind them stay intact, so the load can fail
    // only if the name is checked.
    notIhdr[12] = 'X';
    std::ofstream(folder.file("no-ihdr.png"), std::ios::binary) << notIhdr;

    struct Case {
        std::string path;
        int width, height;  // 0 when the load must fail
    };
    const Case cases[] = {
        {root + "/res/image.png", 1284, 424},        {root + "/res/exp.png", 32, 32},
        {folder.file("header-only.png"), 1284, 424},  // nothing past the header is read
        {folder.file("truncated.png"), 0, 0},        {folder.file("no-ihdr.png"), 0, 0},
        {root + "/fonts/arial.ttf", 0, 0},           {folder.file("missing.png"), 0, 0},
    };
    NullBackend backend;
    std::set<TextureHandle> handles;
    for (const Case& c : cases) {
        // Starting at -1 keeps outputs that were never written from passing for a real size.
        int w = -1, h = -1;
        const TextureHandle handle = backend.loadTexture(c.path, w, h);
        if (c.width == 0) {
            EXPECT_EQ(handle, 0u) << c.path;
            continue;
        }
        EXPECT_NE(handle, 0u) << c.path;
        // The set refuses a value it already holds, so a handle given out twice is caught at its
        // second use.
        EXPECT_TRUE(handles.insert(handle).second) << "handle reused for " << c.path;
        EXPECT_EQ(w, c.width) << c.path;
        EXPECT_EQ(h, c.height) << c.path;
    }
    // Three of the seven cases load: the two images and the header-only file. The failed ones must
    // not leave a texture behind.
    EXPECT_EQ(backend.getLiveTextureCount(), 3u);
    backend.destroyTexture(*handles.begin());
    EXPECT_EQ(backend.getLiveTextureCount(), 2u);
}

TEST(NullBackend, CountsPresentedFramesAndHandsBackQueuedEvents) {
    NullBackend backend;
    // Before a window is opened the backend already reports a frame size; opening one replaces it
    // with the size asked for.
    EXPECT_EQ(backend.getFramePixelSize(), Size(480, 720));
    EXPECT_TRUE(backend.openWindow("Zantic", 640, 960));
    EXPECT_EQ(backend.getFramePixelSize(), Size(640, 960));
    EXPECT_FALSE(backend.isRealTime());

    RenderList list;
    const Vec2 quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The first two quads share texture and blend mode and so join in one batch, while the third
    // differs in both and starts another. Three quads of two triangles make 6.
    list.addQuad(0, BlendMode::Alpha, quad, 0, 0, 1, 1, Color4B::WHITE, {});
    list.addQuad(0, BlendMode::Alpha, quad, 0, 0, 1, 1, Color4B::WHITE, {});
    list.addQuad(5, BlendMode::Additive, quad, 0, 0, 1, 1, Color4B::WHITE, {});
    backend.present(list, {});
    // The second present separates the totals from the per-frame values: the frame count grows to
    // 2, but batches and triangles stay at 2 and 6 because they describe the last frame alone.
    backend.present(list, {});
    EXPECT_EQ(backend.getPresentedFrameCount(), 2u);
    EXPECT_EQ(backend.getLastBatchCount(), 2u);
    EXPECT_EQ(backend.getLastTriangleCount(), 6u);
    EXPECT_FALSE(backend.capturePng("/nonexistent/shot.png"));

    InputEvent down{InputEvent::Type::PointerDown, 3, 4, 0};
    InputEvent key{InputEvent::Type::KeyReleased, 0, 0, 6};
    backend.pushEvent(down);
    backend.pushEvent(key);
    InputEvent got;
    ASSERT_TRUE(backend.pollEvent(got));
    EXPECT_EQ(got.type, InputEvent::Type::PointerDown);
    EXPECT_EQ(got.x, 3.0f);
    // Events come back in the order they were pushed, and each is handed out once, so the third
    // poll finds nothing.
    ASSERT_TRUE(backend.pollEvent(got));
    EXPECT_EQ(got.keyCode, 6);
    EXPECT_FALSE(backend.pollEvent(got));
}

TEST(NullBackend, MeasuresTextWithTheRealFontMetrics) {
    FileUtils::getInstance().setAssetRoot(testing::assetRoot());
    NullBackend backend;
    testing::RecordingUploader uploader;
    // A second provider with its own uploader supplies the reference values independently of the
    // backend under test.
    TtfFontProvider direct(uploader);
    FontFace* ours = backend.getFonts().getTtfFace("fonts/arial.ttf", 30, true);
    FontFace* reference = direct.getTtfFace("fonts/arial.ttf", 30, true);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(ours->getLineHeight(), reference->getLineHeight());
    // The text includes a space, so a character without ink must also yield a glyph with its
    // advance.
    for (char32_t cp : std::u32string(U"Score 42")) {
        Glyph a, b;
        ASSERT_TRUE(ours->getGlyph(cp, a));
        ASSERT_TRUE(reference->getGlyph(cp, b));
        EXPECT_EQ(a.advance, b.advance);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.width, b.width);
    }
    FileUtils::getInstance().setAssetRoot("");
}

}  // namespace
}  // namespace engine
