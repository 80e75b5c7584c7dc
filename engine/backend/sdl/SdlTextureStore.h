// The desktop backend's textures by handle: images loaded from files and glyph atlas pages, each kept as
// pixels in memory (what the software renderer blits from) and made an SDL texture when one is asked for.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/ScaledRegionCache.h"
#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/backend/text/AtlasUploader.h"
#include "engine/base/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureStore : public AtlasUploader {
  public:
    SdlTextureStore() = default;
    ~SdlTextureStore() override;
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    /** Decodes an image file at once (R, G, B, A bytes); null when it is missing or no image. */
    static std::unique_ptr<PixelImage> decodeFile(const std::string& path);

    /** The renderer textures are made for. */
    void setRenderer(SDL_Renderer* renderer);
    /** Reads an image file's size now and decodes its pixels on a helper thread, so that start-up does
        not wait for them before the first frame needs them; 0 (and a log line) when the file is missing
        or is no image. */
    TextureHandle load(const std::string& path, int& pixelWidth, int& pixelHeight);
    void destroy(TextureHandle texture);
    /** Frees every texture (before the renderer goes); handles stay reserved. */
    void destroyAll();
    /** The linearly filtered SDL texture behind a handle, made on first use; null for 0, a destroyed
        handle, an image that failed to decode, or before the renderer exists. */
    SDL_Texture* get(TextureHandle texture);
    /** The pixels behind a handle (waiting for its decoding); null as for get(). */
    const PixelImage* getPixels(TextureHandle texture);
    /** Region `from` of the texture's pixels scaled with a good filter to width × height, made once per
        size (see ScaledRegionCache); null when there are no pixels or no copy may be made now. */
    const PixelImage* getScaled(TextureHandle texture, const PixelRect& from, int width, int height);
    /** Queues these regions (texels) to be scaled, on the decoding thread once the pixels are there, to
        their size at `pixelsPerUnit` frame pixels per design unit (`texelsPerUnit` texels a unit). */
    void prepareRegions(TextureHandle texture, const std::vector<Rect>& regions, float texelsPerUnit,
                        float pixelsPerUnit);
    /** Grows whenever a texture is made, changed or destroyed: a frame drawn with the same count and the
        same geometry as the last looks the same. */
    std::uint64_t getChangeCount() const { return _changes; }
    /** A frame starts at `density` pixels per design unit (copies of another density are dropped). */
    void beginFrame(float density) { _scaled.beginFrame(density); }
    /** Whether this frame sampled a region roughly because its scaled copy must wait for a later frame. */
    bool deferredScaledCopies() const { return _scaled.hasDeferred(); }

    TextureHandle createTexture(int width, int height) override;
    void updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width, int height,
                       int pitch) override;

  private:
    std::uint64_t _changes = 0;
    /** What the helper thread hands over: the pixels and the regions scaled ahead. */
    struct Decoded {
        struct Copy {
            PixelRect from;
            PixelImage image;
        };
        std::unique_ptr<PixelImage> image;
        std::vector<Copy> copies;
        float density = 0.0f;
    };
    struct Entry {
        std::string path;
        std::future<Decoded> decoding;
        std::unique_ptr<PixelImage> image;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int clearedRows = -1;  // an atlas page's rows holding pixels; -1 for a decoded image (all)
        bool live = false;
    };
    Entry* entryOf(TextureHandle texture);
    /** Waits for the entry's pixels; false when there are none. */
    bool resolve(Entry& entry);

    SDL_Renderer* _renderer = nullptr;
    ScaledRegionCache _scaled;
    std::vector<Entry> _entries = std::vector<Entry>(1);  // indexed by handle; handle 0 is never given out
};

}  // namespace engine
