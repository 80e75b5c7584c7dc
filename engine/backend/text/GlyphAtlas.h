// Glyph bitmaps packed on shelves into RGBA pages kept in memory and uploaded as textures when changed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/text/AtlasUploader.h"
#include "engine/base/DefaultInitAllocator.h"
#include "engine/render/RenderList.h"

namespace engine {

/** A pixel rectangle on an atlas page; empty when width or height is 0. */
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

/** Where a bitmap landed: its page, texture, pixel rectangle and UVs ((u0, v0) top-left). */
struct AtlasRegion {
    int page = 0;
    TextureHandle texture = 0;
    AtlasRect rect;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

class GlyphAtlas {
  public:
    static constexpr int kDefaultPageSize = 512;
    /** Empty pixels kept around every bitmap so linear filtering never reads a neighbour. */
    static constexpr int kPadding = 1;

    /** Pages of `pageWidth` × `pageHeight`; each new page gets its texture from `uploader`. */
    explicit GlyphAtlas(AtlasUploader& uploader, int pageWidth = kDefaultPageSize,
                        int pageHeight = kDefaultPageSize);

    /** Copies a width × height RGBA bitmap (rows `pitch` bytes apart) into free space, adding a page when
        the current ones are full; false when it is empty or larger than a page. */
    bool add(const std::uint8_t* rgba, int width, int height, int pitch, AtlasRegion& out);
    /** Hands every page's dirty rectangle to the uploader and marks the pages clean. */
    void uploadDirtyPages();

    int getPageCount() const { return static_cast<int>(_pages.size()); }
    int getPageWidth() const { return _pageWidth; }
    int getPageHeight() const { return _pageHeight; }
    TextureHandle getPageTexture(int page) const { return _pages[page].texture; }
    /** The page's RGBA pixels, rows of getPageWidth() × 4 bytes; defined in the rows its shelves reach. */
    const std::uint8_t* getPagePixels(int page) const { return _pages[page].pixels.data(); }
    /** What changed on the page since the last upload (bitmaps and their padding). */
    const AtlasRect& getDirtyRect(int page) const { return _pages[page].dirty; }

  private:
    struct Shelf {
        int y = 0, height = 0, nextX = 0;
    };
    struct Page {
        TextureHandle texture = 0;
        std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>> pixels;
        int clearedRows = 0;  // rows from the top that hold defined pixels
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        AtlasRect dirty;
    };

    bool place(Page& page, int width, int height, int& x, int& y);
    Page& addPage();
    void markDirty(Page& page, const AtlasRect& rect);
    /** Clears the page's rows down to `rows` (exclusive) that are not clear yet. */
    void clearRows(Page& page, int rows);

    AtlasUploader& _uploader;
    int _pageWidth, _pageHeight;
    std::vector<Page> _pages;
};

}  // namespace engine
