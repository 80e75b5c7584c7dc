// Handles index a table, so looking up a batch's texture at draw time costs nothing.
#include "engine/backend/sdl/SdlTextureStore.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/backend/sdl/RegionScaler.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// Pixels stay in the decoder's R, G, B, A byte order (redShift 0): copying needs no conversion.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian 32-bit values");

// Touches no member of the store, so it can run on a helper thread as well as in decodeFile.
std::unique_ptr<PixelImage> decode(const std::string& bytes) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image deliver four bytes a pixel whatever the file holds; channels
    // only reports the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!rgba) return nullptr;
    auto image = std::make_unique<PixelImage>();
    // The pitch equals the width, so the rows lie without gaps and one memcpy moves them all: 100
    // × 50 pixels are 5000 values, 20000 bytes.
    image->width = image->pitch = width;
    image->height = height;
    image->redShift = 0;
    image->pixels.resize(static_cast<std::size_t>(width) * height);
    std::memcpy(image->pixels.data(), rgba, image->pixels.size() * 4);
    stbi_image_free(rgba);
    return image;
}

}  // namespace

std::unique_ptr<PixelImage> SdlTextureStore::decodeFile(const std::string& path) {
    std::string bytes;
    return FileUtils::getInstance().readFile(path, bytes) ? decode(bytes) : nullptr;
}

SdlTextureStore::~SdlTextureStore() {
    destroyAll();
}

// Leaves textures already made untouched. An SDL texture belongs to the renderer that made it, so
// destroyAll must come before a change of renderer, or get would go on returning the old ones.
void SdlTextureStore::setRenderer(SDL_Renderer* renderer) {
    _renderer = renderer;
}

TextureHandle SdlTextureStore::load(const std::string& path, int& pixelWidth, int& pixelHeight) {
    // Counted before any check, so a failed load also raises the change count.
    ++_changes;
    if (!_renderer) {
        logError("cannot load texture %s: no window is open", path.c_str());
        return 0;
    }
    // Shared with the decoding task, which still reads the bytes after this function has returned.
    auto bytes = std::make_shared<std::string>();
    if (!FileUtils::getInstance().readFile(path, *bytes)) {
        logError("cannot load image %s: the file cannot be read", path.c_str());
        return 0;
    }
    int width = 0, height = 0, channels = 0;
    // Parses the image's header only, so the caller gets the size without waiting for the pixels;
    // resolve later holds the decoded image to this size.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                               static_cast<int>(bytes->size()), &width, &height, &channels) ||
        width <= 0 || height <= 0) {
        logError("cannot load image %s: %s", path.c_str(), stbi_failure_reason());
        return 0;
    }
    Entry entry;
    entry.path = path;
    entry.width = width;
    entry.height = height;
    entry.live = true;
    entry.decoding = std::async(std::launch::async, [bytes] { return Decoded{decode(*bytes), {}, 0.0f}; });
    _entries.push_back(std::move(entry));
    pixelWidth = width;
    pixelHeight = height;
    // The table starts with one dead entry, so the first texture gets handle 1 and 0 can mean
    // failure.
    return static_cast<TextureHandle>(_entries.size() - 1);
}

// The pointer holds only until load or createTexture appends to _entries, which may move the
// table.
SdlTextureStore::Entry* SdlTextureStore::entryOf(TextureHandle texture) {
    if (texture == 0 || texture >= _entries.size() || !_entries[texture].live) return nullptr;
    return &_entries[texture];
}

// Runs on the caller's thread and is where a helper's results enter the store, so _scaled and the
// entry's image need no lock.
bool SdlTextureStore::resolve(Entry& entry) {
    if (entry.decoding.valid()) {
        // get() empties the future, so this block runs once per entry: later calls answer from
        // entry.image, and a failed decoding is logged a single time.
        Decoded decoded = entry.decoding.get();
        entry.image = std::move(decoded.image);
        // The entry's position in the table is its handle, so the reference must be to an element
        // of _entries, not to a copy.
        const TextureHandle handle = static_cast<TextureHandle>(&entry - _entries.data());
        for (Decoded::Copy& copy : decoded.copies) {
            _scaled.put(handle, copy.from, decoded.density, std::move(copy.image));
        }
        if (!entry.image || entry.image->width != entry.width || entry.image->height != entry.height) {
            entry.image.reset();
            logError("cannot load image %s: %s", entry.path.c_str(), "its pixels cannot be decoded");
        }
    }
    return entry.image != nullptr;
}

// The slot is emptied but not reused, as new textures are always appended; a stale handle
// therefore finds a dead entry instead of another texture.
void SdlTextureStore::destroy(TextureHandle texture) {
    ++_changes;
    Entry* entry = entryOf(texture);
    if (!entry) return;
    _scaled.forget(texture);
    // The result is dropped with the entry, so regions scaled ahead for it do not reach _scaled.
    if (entry->decoding.valid()) entry->decoding.wait();
    if (entry->texture) SDL_DestroyTexture(entry->texture);
    *entry = Entry{};
}

// Entries stay live and keep their pixels or pending decoding, so get can make each texture again.
void SdlTextureStore::destroyAll() {
    ++_changes;
    _scaled.clear();
    for (Entry& entry : _entries) {
        if (entry.decoding.valid()) entry.decoding.wait();
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
}

const PixelImage* SdlTextureStore::getPixels(TextureHandle texture) {
    Entry* entry = entryOf(texture);
    return entry && resolve(*entry) ? entry->image.get() : nullptr;
}

void SdlTextureStore::prepareRegions(TextureHandle texture, const std::vector<Rect>& regions,
                                     float texelsPerUnit, float pixelsPerUnit) {
    Entry* entry = entryOf(texture);
    // Works only between load and the first use of the pixels; once resolve has emptied the future
    // there is no task to extend. The negated comparisons also turn away NaN.
    if (!entry || !entry->decoding.valid() || !(texelsPerUnit > 0.0f) || !(pixelsPerUnit > 0.0f)) return;
    std::vector<PixelRect> from;
    for (const Rect& r : regions) {
        from.push_back({static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
                        static_cast<int>(std::lround(r.size.width)),
                        static_cast<int>(std::lround(r.size.height))});
    }
    // The sizes the renderer gives these regions drawn at scale 1: content size times density, rounded.
    entry->decoding = std::async(std::launch::async, [previous = std::move(entry->decoding),
                                                      from = std::move(from), texelsPerUnit,
                                                      pixelsPerUnit]() mutable {
        Decoded decoded = previous.get();
        // Copies an earlier call made stay when they are of this density; only the new ones are scaled.
        if (decoded.density != pixelsPerUnit) decoded.copies.clear();
        decoded.density = pixelsPerUnit;
        // A failed decoding is passed on as it is, for resolve to log.
        if (!decoded.image) return decoded;
        const std::size_t earlier = decoded.copies.size();
        for (const PixelRect& region : from) {
            // With 2 texels and 3 pixels a unit, a region 200 texels wide becomes 200 / 2 · 3 =
            // 300 pixels. Regions that round to nothing or keep their size get no copy.
            const int width = static_cast<int>(std::lround(region.width / texelsPerUnit * pixelsPerUnit));
            const int height = static_cast<int>(std::lround(region.height / texelsPerUnit * pixelsPerUnit));
            if (width <= 0 || height <= 0 || (width == region.width && height == region.height)) continue;
            if (region.x < 0 || region.y < 0 || region.x + region.width > decoded.image->width ||
                region.y + region.height > decoded.image->height) {
                continue;
            }
            decoded.copies.push_back({region, {}});
            decoded.copies.back().image.width = width;
            decoded.copies.back().image.height = height;
        }
        // The regions are independent: shared out over the machine's cores, largest first.
        std::vector<Decoded::Copy*> order;
        // Pointers are taken only after the last push_back, since a growing vector would move the
        // copies.
        for (std::size_t i = earlier; i < decoded.copies.size(); ++i) order.push_back(&decoded.copies[i]);
        std::sort(order.begin(), order.end(), [](const Decoded::Copy* a, const Decoded::Copy* b) {
            return a->from.width * a->from.height > b->from.width * b->from.height;
        });
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // fetch_add gives each index to one thread, so no two write the same copy; the source
            // image is only read.
            for (std::size_t i; (i = next.fetch_add(1)) < order.size();) {
                Decoded::Copy& copy = *order[i];
                RegionScaler::scale(*decoded.image, copy.from, copy.image.width, copy.image.height,
                                    copy.image);
            }
        };
        // hardware_concurrency may be 0 when unknown; raising it to 1 first keeps the unsigned
        // subtraction from wrapping. Eight cores give min(7, 3) = 3 helpers, one core none.
        const unsigned helpers =
            std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()) - 1, 3u);
        std::vector<std::thread> threads;
        // This thread works too, so two regions start at most one helper and a single region none.
        for (unsigned h = 0; h < helpers && h + 1 < order.size(); ++h) threads.emplace_back(work);
        work();
        // The workers use this task's locals by reference and must end before it returns.
        for (std::thread& t : threads) t.join();
        return decoded;
    });
}

const PixelImage* SdlTextureStore::getScaled(TextureHandle texture, const PixelRect& from, int width,
                                             int height) {
    // Fetching the pixels first also makes resolve put the copies scaled ahead into _scaled, so
    // the lookup below can find them.
    const PixelImage* source = getPixels(texture);
    return source ? _scaled.get(texture, *source, from, width, height) : nullptr;
}

SDL_Texture* SdlTextureStore::get(TextureHandle texture) {
    Entry* entry = entryOf(texture);
    if (!entry) return nullptr;
    // An existing texture is returned without waiting for anything; in the other two cases
    // entry->texture is still null.
    if (entry->texture || !_renderer || !resolve(*entry)) return entry->texture;
    const PixelImage& image = *entry->image;
    // ABGR8888 holds R, G, B, A bytes on a little-endian machine.
    const Uint32 format = image.redShift == 0 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    entry->texture =
        SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!entry->texture) {
        logError("cannot make a texture of %s: %s", entry->path.c_str(), SDL_GetError());
        return nullptr;
    }
    // An atlas page holds pixels only in its rows written so far.
    const int rows = entry->clearedRows >= 0 ? entry->clearedRows : image.height;
    // A page without uploads has no written rows, so nothing is sent and its unwritten memory is
    // not read.
    if (rows > 0) {
        const SDL_Rect written{0, 0, image.width, rows};
        // SDL takes the pitch in bytes, PixelImage counts it in pixels.
        SDL_UpdateTexture(entry->texture, &written, image.pixels.data(), image.pitch * 4);
    }
    // SDL creates textures with blending off, which would ignore the alpha.
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeLinear);
    return entry->texture;
}

// Needs no renderer: the page starts as pixels only, with no decoding to wait for.
TextureHandle SdlTextureStore::createTexture(int width, int height) {
    ++_changes;
    Entry entry;
    entry.path = "glyph atlas page";
    // Zero marks a page whose rows are all still unwritten; the default of -1 stands for a decoded
    // image.
    entry.clearedRows = 0;
    entry.width = width;
    entry.height = height;
    entry.live = true;
    entry.image = std::make_unique<PixelImage>();
    entry.image->width = entry.image->pitch = width;
    entry.image->height = height;
    entry.image->redShift = 0;  // the atlas's R, G, B, A bytes
    // Rows are cleared as uploads reach them: a page's untouched rows cost no memory.
    entry.image->pixels.resize(static_cast<std::size_t>(width) * height);
    _entries.push_back(std::move(entry));
    return static_cast<TextureHandle>(_entries.size() - 1);
}

void SdlTextureStore::updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width,
                                    int height, int pitch) {
    Entry* entry = entryOf(texture);
    if (!entry || !entry->image) return;
    ++_changes;
    PixelImage& image = *entry->image;
    // A rectangle that is empty or reaches over the page's edge is dropped whole, not cut.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > image.width || y + height > image.height)
        return;
    // Only rows below the cleared part are filled, over the full width, so earlier glyphs survive:
    // after an upload to rows 0–19, one to rows 10–39 clears 20–39 only.
    if (y + height > entry->clearedRows) {
        // Transparent white, as the atlas clears its pages.
        std::fill(image.pixels.begin() + static_cast<std::ptrdiff_t>(entry->clearedRows) * image.pitch,
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(y + height) * image.pitch, 0x00FFFFFFu);
        entry->clearedRows = y + height;
    }
    // The two pitches differ in unit: the caller's is in bytes, the page's in pixels.
    for (int row = 0; row < height; ++row) {
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y + row) * image.pitch + x,
                    rgba + static_cast<std::size_t>(row) * pitch, static_cast<std::size_t>(width) * 4);
    }
    if (!entry->texture) return;  // made from the pixels when first asked for
    const SDL_Rect rect{x, y, width, height};
    // Points at the rectangle's first pixel within the page, so SDL steps from row to row by the
    // page's pitch, not by the rectangle's width.
    const std::uint32_t* first = image.pixels.data() + static_cast<std::size_t>(y) * image.pitch + x;
    if (SDL_UpdateTexture(entry->texture, &rect, first, image.pitch * 4) != 0) {
        logError("glyph atlas upload failed: %s", SDL_GetError());
    }
}

}  // namespace engine
