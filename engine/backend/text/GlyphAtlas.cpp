// Shelf packing: bitmaps fill rows left to right; a row is as tall as its first bitmap, rounded up.
#include "engine/backend/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Shelves a little taller than their first bitmap take the glyphs of one face without opening a shelf
// for every height.
constexpr int kShelfRounding = 8;
}  // namespace

GlyphAtlas::GlyphAtlas(AtlasUploader& uploader, int pageWidth, int pageHeight)
    : _uploader(uploader), _pageWidth(std::max(pageWidth, 1)), _pageHeight(std::max(pageHeight, 1)) {}

bool GlyphAtlas::add(const std::uint8_t* rgba, int width, int height, int pitch, AtlasRegion& out) {
    if (width <= 0 || height <= 0) return false;
    if (width + 2 * kPadding > _pageWidth || height + 2 * kPadding > _pageHeight) {
        logError("glyph atlas: a %dx%d bitmap does not fit a %dx%d page", width, height, _pageWidth,
                 _pageHeight);
        return false;
    }
    int x = 0, y = 0;
    int pageIndex = 0;
    while (pageIndex < getPageCount() && !place(_pages[pageIndex], width, height, x, y)) ++pageIndex;
    if (pageIndex == getPageCount()) place(addPage(), width, height, x, y);
    Page& page = _pages[pageIndex];
    const int pagePitch = _pageWidth * 4;
    for (int row = 0; row < height; ++row) {
        std::memcpy(&page.pixels[static_cast<std::size_t>(y + row) * pagePitch + x * 4],
                    rgba + static_cast<std::size_t>(row) * pitch, static_cast<std::size_t>(width) * 4);
    }
    markDirty(page, {x - kPadding, y - kPadding, width + 2 * kPadding, height + 2 * kPadding});

    out.page = pageIndex;
    out.texture = page.texture;
    out.rect = {x, y, width, height};
    out.u0 = static_cast<float>(x) / _pageWidth;
    out.v0 = static_cast<float>(y) / _pageHeight;
    out.u1 = static_cast<float>(x + width) / _pageWidth;
    out.v1 = static_cast<float>(y + height) / _pageHeight;
    return true;
}

bool GlyphAtlas::place(Page& page, int width, int height, int& x, int& y) {
    // The best shelf is the lowest one tall enough with room left on the row.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height >= height && shelf.nextX + width + kPadding <= _pageWidth &&
            (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        const int room = _pageHeight - page.nextShelfY - kPadding;
        if (height > room) return false;
        const int rounded = (height + kShelfRounding - 1) / kShelfRounding * kShelfRounding;
        page.shelves.push_back({page.nextShelfY, std::min(rounded, room), kPadding});
        clearRows(page, std::min(_pageHeight, page.nextShelfY + page.shelves.back().height + kPadding));
        page.nextShelfY += page.shelves.back().height + kPadding;
        best = &page.shelves.back();
    }
    x = best->nextX;
    y = best->y;
    best->nextX += width + kPadding;
    return true;
}

GlyphAtlas::Page& GlyphAtlas::addPage() {
    Page page;
    page.texture = _uploader.createTexture(_pageWidth, _pageHeight);
    // Left unwritten: rows are cleared as shelves open (see clearRows), so a page costs memory only as
    // it fills.
    page.pixels.resize(static_cast<std::size_t>(_pageWidth) * _pageHeight * 4);
    page.nextShelfY = kPadding;
    _pages.push_back(std::move(page));
    return _pages.back();
}

void GlyphAtlas::clearRows(Page& page, int rows) {
    if (rows <= page.clearedRows) return;
    // Transparent white, so filtering at a glyph's edge blends towards its own colour, not black.
    static constexpr std::uint8_t kClearWhite[4] = {255, 255, 255, 0};
    const std::size_t pitch = static_cast<std::size_t>(_pageWidth) * 4;
    for (int y = page.clearedRows; y < rows; ++y) {
        std::uint8_t* row = &page.pixels[static_cast<std::size_t>(y) * pitch];
        for (std::size_t x = 0; x < pitch; x += 4) std::memcpy(row + x, kClearWhite, 4);
    }
    page.clearedRows = rows;
}

void GlyphAtlas::markDirty(Page& page, const AtlasRect& rect) {
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, _pageWidth),
              y1 = std::min(rect.y + rect.height, _pageHeight);
    if (page.dirty.isEmpty()) {
        page.dirty = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    const int dx0 = std::min(page.dirty.x, x0), dy0 = std::min(page.dirty.y, y0);
    const int dx1 = std::max(page.dirty.x + page.dirty.width, x1);
    const int dy1 = std::max(page.dirty.y + page.dirty.height, y1);
    page.dirty = {dx0, dy0, dx1 - dx0, dy1 - dy0};
}

void GlyphAtlas::uploadDirtyPages() {
    const int pitch = _pageWidth * 4;
    for (Page& page : _pages) {
        if (page.dirty.isEmpty()) continue;
        const AtlasRect& d = page.dirty;
        _uploader.updateTexture(page.texture, &page.pixels[static_cast<std::size_t>(d.y) * pitch + d.x * 4],
                                d.x, d.y, d.width, d.height, pitch);
        page.dirty = {};
    }
}

}  // namespace engine
