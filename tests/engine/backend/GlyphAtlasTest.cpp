// Shelf packing, page growth and dirty rectangles of the glyph atlas.
#include "engine/backend/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <random>

#include "BackendTestSupport.h"

namespace engine {
namespace {

using testing::RecordingUploader;

/** A width × height bitmap of one colour that tells bitmaps apart. */
std::vector<std::uint8_t> solid(int width, int height, std::uint32_t id) {
    // Each pixel takes four bytes, RGBA. The cast comes first so that the whole product is
    // computed in size_t rather than int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Red and green carry the low 16 bits of the id, so bitmaps with ids below 65536 differ in
        // every pixel: id 300 gives red 44 and green 1. A pixel copied from the wrong bitmap
        // therefore shows up in the comparison.
        rgba[i] = static_cast<std::uint8_t>(id);
        rgba[i + 1] = static_cast<std::uint8_t>(id >> 8);
        rgba[i + 2] = 7;
        rgba[i + 3] = 200;
    }
    return rgba;
}

// Compares a bitmap with the place it was given in its page, row by row, because the page's rows
// are longer than the bitmap's. The region must come from this atlas, and rgba must be packed
// without gaps.
bool sameRectPixels(const GlyphAtlas& atlas, const AtlasRegion& region,
                    const std::vector<std::uint8_t>& rgba) {
    const std::uint8_t* page = atlas.getPagePixels(region.page);
    const int pitch = atlas.getPageWidth() * 4;
    for (int row = 0; row < region.rect.height; ++row) {
        // Skips whole page rows, then whole pixels. On a page 128 wide the pitch is 512 bytes, so
        // row 2 of a region at (5, 3) starts at 5 * 512 + 5 * 4 = 2580.
        const std::uint8_t* a =
            page + static_cast<std::size_t>(region.rect.y + row) * pitch + region.rect.x * 4;
        const std::uint8_t* b = rgba.data() + static_cast<std::size_t>(row) * region.rect.width * 4;
        if (!std::equal(a, a + region.rect.width * 4, b)) return false;
    }
    return true;
}

TEST(GlyphAtlas, PacksManyBitmapsWithoutOverlapAcrossGrowingPages) {
    RecordingUploader uploader;
    GlyphAtlas atlas(uploader, 128, 128);
    // The fixed seed repeats the same series of sizes from run to run, so a failing index can be
    // reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> size(1, 30);
    struct Placed {
        AtlasRegion region;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<Placed> placed;
    for (std::uint32_t i = 0; i < 400; ++i) {
        const int w = size(random), h = size(random);
        // The pixels are kept beside the region because they are compared only after all 400
        // bitmaps are in. This is what reveals a later add that overwrites an earlier one.
        Placed p{{}, solid(w, h, i)};
        ASSERT_TRUE(atlas.add(p.pixels.data(), w, h, w * 4, p.region)) << i;
        placed.push_back(std::move(p));
    }
    // Sides average 15.5, so 400 bitmaps cover about 96,000 pixels, while a page has 16,384. About
    // six pages are needed even without padding, and the checks below do get several pages to look
    // at.
    ASSERT_GT(atlas.getPageCount(), 2);

    const int pad = GlyphAtlas::kPadding;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasRegion& a = placed[i].region;
        EXPECT_EQ(a.texture, atlas.getPageTexture(a.page));
        EXPECT_GE(a.rect.x, pad);
        EXPECT_GE(a.rect.y, pad);
        EXPECT_LE(a.rect.x + a.rect.width + pad, atlas.getPageWidth());
        EXPECT_LE(a.rect.y + a.rect.height + pad, atlas.getPageHeight());
        // Texture coordinates are fractions of the page, so multiplying by its size of 128 must
        // give back the pixel edge: x = 32 means u0 = 0.25.
        EXPECT_FLOAT_EQ(a.u0 * 128.0f, static_cast<float>(a.rect.x));
        EXPECT_FLOAT_EQ(a.v1 * 128.0f, static_cast<float>(a.rect.y + a.rect.height));
        // Later pages must not have disturbed earlier bitmaps.
        EXPECT_TRUE(sameRectPixels(atlas, a, placed[i].pixels)) << i;
        // Starting at i + 1 visits each pair once. The distance test is symmetric, so the reverse
        // order would add nothing.
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasRegion& b = placed[j].region;
            if (a.page != b.page) continue;
            // At least the padding apart: a grown by the padding must not touch b.
            const bool apart =
                a.rect.x + a.rect.width + pad <= b.rect.x || b.rect.x + b.rect.width + pad <= a.rect.x ||
                a.rect.y + a.rect.height + pad <= b.rect.y || b.rect.y + b.rect.height + pad <= a.rect.y;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
    // Every page has its own texture.
    for (int p = 1; p < atlas.getPageCount(); ++p)
        EXPECT_NE(atlas.getPageTexture(p), atlas.getPageTexture(p - 1));
}

TEST(GlyphAtlas, OpensAPageOnlyWhenTheBitmapFitsNoExistingOne) {
    RecordingUploader uploader;
    GlyphAtlas atlas(uploader, 64, 64);
    AtlasRegion big, small, next;
    // The largest bitmap a page takes leaves exactly the padding on each side.
    auto full = solid(62, 40, 1);
    ASSERT_TRUE(atlas.add(full.data(), 62, 40, 62 * 4, big));
    auto strip = solid(20, 20, 2);
    // With padding on both sides the first bitmap needs at most 42 rows and this one 22, which
    // together just fill the 64 rows of the page.
    ASSERT_TRUE(atlas.add(strip.data(), 20, 20, 20 * 4, small));
    EXPECT_EQ(small.page, 0);
    ASSERT_TRUE(atlas.add(strip.data(), 20, 20, 20 * 4, next));
    EXPECT_EQ(next.page, 0);  // beside the first 20×20 on its shelf
    // Page 0 cannot take this one: the first bitmap leaves only 2 columns beside it and 24 rows
    // outside it, and 30 rows are needed.
    auto tall = solid(10, 30, 3);
    AtlasRegion overflow;
    ASSERT_TRUE(atlas.add(tall.data(), 10, 30, 10 * 4, overflow));
    EXPECT_EQ(overflow.page, 1);
    EXPECT_EQ(atlas.getPageCount(), 2);
    // A small bitmap still goes back to the first page's free room.
    auto dot = solid(3, 3, 4);
    AtlasRegion back;
    // The two strips use at most 44 of their shelf's 64 columns, so a 3×3 bitmap still fits there.
    // Page 1 has room too, so this shows that earlier pages are tried before the newest.
    ASSERT_TRUE(atlas.add(dot.data(), 3, 3, 3 * 4, back));
    EXPECT_EQ(back.page, 0);
}

TEST(GlyphAtlas, RejectsEmptyAndOversizedBitmaps) {
    RecordingUploader uploader;
    GlyphAtlas atlas(uploader, 64, 64);
    // One 64×64 buffer serves every case, with its own row length as the pitch, so even the
    // largest size describes memory that exists. The 63-pixel cases are one pixel over the limit
    // of 62.
    auto pixels = solid(64, 64, 1);
    AtlasRegion region;
    struct Case {
        int width, height;
    };
    for (Case c : {Case{0, 5}, Case{5, 0}, Case{63, 10}, Case{10, 63}, Case{64, 64}}) {
        EXPECT_FALSE(atlas.add(pixels.data(), c.width, c.height, 64 * 4, region))
            << c.width << "x" << c.height;
    }
    // A refused bitmap must not open a page, and a new atlas starts without one.
    EXPECT_EQ(atlas.getPageCount(), 0);
}

TEST(GlyphAtlas, UploadsOnlyTheDirtyRectangleOncePerChange) {
    RecordingUploader uploader;
    GlyphAtlas atlas(uploader, 64, 64);
    auto a = solid(10, 6, 1), b = solid(5, 9, 2);
    AtlasRegion ra, rb;
    ASSERT_TRUE(atlas.add(a.data(), 10, 6, 10 * 4, ra));
    const int pad = GlyphAtlas::kPadding;
    const AtlasRect& first = atlas.getDirtyRect(0);
    EXPECT_EQ(first.x, ra.rect.x - pad);
    EXPECT_EQ(first.y, ra.rect.y - pad);
    // The dirty rectangle takes in the padding as well as the bitmap, here on both sides of its 10
    // columns.
    EXPECT_EQ(first.width, 10 + 2 * pad);
    EXPECT_EQ(first.height, 6 + 2 * pad);

    ASSERT_TRUE(atlas.add(b.data(), 5, 9, 5 * 4, rb));
    // A copy, because the upload below empties the atlas's own rectangle and these values are
    // still needed to check what was sent.
    const AtlasRect dirty = atlas.getDirtyRect(0);
    EXPECT_EQ(dirty.x, std::min(ra.rect.x, rb.rect.x) - pad);
    EXPECT_EQ(dirty.y, std::min(ra.rect.y, rb.rect.y) - pad);
    // The two changes merge into one bounding rectangle. Its far edge is compared instead of its
    // width, since the width depends on where both bitmaps landed.
    EXPECT_EQ(dirty.x + dirty.width, std::max(ra.rect.x + 10, rb.rect.x + 5) + pad);
    EXPECT_EQ(dirty.y + dirty.height, std::max(ra.rect.y + 6, rb.rect.y + 9) + pad);

    atlas.uploadDirtyPages();
    ASSERT_EQ(uploader.uploads.size(), 1u);
    const RecordingUploader::Upload& up = uploader.uploads[0];
    EXPECT_EQ(up.texture, atlas.getPageTexture(0));
    EXPECT_EQ(up.pitch, 64 * 4);
    EXPECT_EQ(up.x, dirty.x);
    EXPECT_EQ(up.y, dirty.y);
    EXPECT_EQ(up.width, dirty.width);
    EXPECT_EQ(up.height, dirty.height);
    // The uploaded pixels are the page's, bitmap a included at its place.
    const std::size_t at = (static_cast<std::size_t>(ra.rect.y - up.y) * up.width + (ra.rect.x - up.x)) * 4;
    // The upload holds only the dirty rectangle, with rows up.width pixels long, so the offset is
    // taken from its corner and not from the page's. The 40 bytes are the first row of bitmap a,
    // 10 pixels of 4 bytes.
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 40, up.rgba.begin() + static_cast<std::ptrdiff_t>(at)));
    EXPECT_TRUE(atlas.getDirtyRect(0).isEmpty());

    atlas.uploadDirtyPages();
    EXPECT_EQ(uploader.uploads.size(), 1u);  // nothing changed, nothing sent
}

}  // namespace
}  // namespace engine
