// Copies of texture regions scaled with a good filter to the pixel size they are drawn at, so that the
// software renderer blits every sprite without scaling: each region is scaled once per size, and again only
// when the window's pixel density changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/render/RenderList.h"

namespace engine {

class ScaledRegionCache {
  public:
    /** New copies one frame may make; past it a region is sampled nearest until a later frame. */
    static constexpr int kNewCopiesPerFrame = 64;
    /** Past this many bytes of copies, all are dropped and made again as needed. */
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    /** Starts a frame drawn at `density` pixels per design unit; a new density drops every copy. */
    void beginFrame(float density);
    /** `from` of `source` (the pixels of `texture`) scaled to width × height pixels; null when this
        frame may make no more copies. */
    const PixelImage* get(TextureHandle texture, const PixelImage& source, const PixelRect& from, int width,
                          int height);
    /** Takes a copy made ahead for frames of `density`; copies of another density go. */
    void put(TextureHandle texture, const PixelRect& from, float density, PixelImage copy);
    /** Drops the copies of a texture that is gone. */
    void forget(TextureHandle texture);
    void clear();
    std::size_t getCopyCount() const { return _copies.size(); }
    /** Whether this frame asked for a copy past its allowance (and sampled that region nearest). */
    bool hasDeferred() const { return _deferred; }

  private:
    struct Key {
        TextureHandle texture;
        int x, y, w, h, width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, PixelImage, KeyHash> _copies;
    std::size_t _bytes = 0;
    int _madeThisFrame = 0;
    bool _deferred = false;
    float _density = 0.0f;
};

}  // namespace engine
