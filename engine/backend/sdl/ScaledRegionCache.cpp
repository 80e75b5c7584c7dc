// A region is scaled from its own pixels only, so a neighbouring frame of the sheet never bleeds in.
#include "engine/backend/sdl/ScaledRegionCache.h"

#include "engine/backend/sdl/RegionScaler.h"

namespace engine {

// Finished copies sit in a hash map keyed by texture, source rectangle and output size, with their
// byte total kept beside it. get() answers from the map or scales a new copy within the frame's
// allowance, while put() stores ready copies outside that allowance. Density is not in the key, so
// beginFrame() and put() empty the map when it changes.
std::size_t ScaledRegionCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = k.texture;
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

void ScaledRegionCache::beginFrame(float density) {
    _madeThisFrame = 0;
    _deferred = false;
    if (density != _density) {
        clear();
        _density = density;
    }
}

const PixelImage* ScaledRegionCache::get(TextureHandle texture, const PixelImage& source,
                                         const PixelRect& from, int width, int height) {
    const Key key{texture, from.x, from.y, from.width, from.height, width, height};
    auto it = _copies.find(key);
    // A hit comes before the allowance check, so copies already made stay available after the
    // frame's 64 new ones.
    if (it != _copies.end()) return &it->second;
    if (width <= 0 || height <= 0) return nullptr;
    if (_madeThisFrame >= kNewCopiesPerFrame) {
        _deferred = true;
        return nullptr;
    }
    if (from.x < 0 || from.y < 0 || from.width <= 0 || from.height <= 0 ||
        from.x + from.width > source.width || from.y + from.height > source.height) {
        return nullptr;
    }
    PixelImage copy;
    RegionScaler::scale(source, from, width, height, copy);
    ++_madeThisFrame;
    const std::size_t bytes = copy.pixels.size() * 4;
    // Everything goes at once, including copies handed out earlier, so a pointer from get() must
    // not be kept across a later call. With 30 MiB held, a 4 MiB copy empties the map and leaves 4
    // MiB.
    if (_bytes + bytes > kMaxBytes) clear();
    _bytes += bytes;
    return &_copies.emplace(key, std::move(copy)).first->second;
}

void ScaledRegionCache::put(TextureHandle texture, const PixelRect& from, float density, PixelImage copy) {
    if (density != _density) {
        clear();
        _density = density;
    }
    const Key key{texture, from.x, from.y, from.width, from.height, copy.width, copy.height};
    // Counted before the move below empties the copy.
    _bytes += copy.pixels.size() * 4;
    if (auto it = _copies.find(key); it != _copies.end()) {
        _bytes -= it->second.pixels.size() * 4;
        it->second = std::move(copy);
    } else {
        _copies.emplace(key, std::move(copy));
    }
}

void ScaledRegionCache::forget(TextureHandle texture) {
    std::erase_if(_copies, [&](const auto& item) {
        if (item.first.texture != texture) return false;
        _bytes -= item.second.pixels.size() * 4;
        return true;
    });
}

void ScaledRegionCache::clear() {
    _copies.clear();
    _bytes = 0;
}

}  // namespace engine
