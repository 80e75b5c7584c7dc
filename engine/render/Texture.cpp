/*
 * Ties backend texture handles to reference-counted objects and shares them through a map keyed by
 * asset path. addImage returns the cached texture or loads one through the render context's
 * device, and the map's reference keeps it until a purge or reset.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/services/FileUtils.h"

namespace engine {

Texture* Texture::create(TextureHandle handle, int w, int h, const std::string& path) {
    return createAutoreleased<Texture>(handle, w, h, path);
}

bool Texture::init(TextureHandle handle, int w, int h, const std::string& path) {
    _handle = handle;
    _pixelWidth = w;
    _pixelHeight = h;
    _path = path;
    return true;
}

Texture::~Texture() {
    TextureDevice* device = RenderContext::getInstance().getTextures();
    // The device is looked up at destruction, so textures must go before the context is detached,
    // or their handles are not given back.
    if (device && _handle) device->destroyTexture(_handle);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& assetPath) {
    auto it = _textures.find(assetPath);
    if (it != _textures.end()) return it->second.get();
    TextureDevice* device = RenderContext::getInstance().getTextures();
    if (!device) {
        logError("no backend to load texture %s", assetPath.c_str());
        return nullptr;
    }
    const std::string full = FileUtils::getInstance().fullPathForAsset(assetPath);
    int w = 0, h = 0;
    TextureHandle handle = device->loadTexture(full, w, h);
    // A failed load leaves no entry, so the next request for the path tries again.
    if (!handle) {
        logError("cannot load texture %s", full.c_str());
        return nullptr;
    }
    Texture* texture = Texture::create(handle, w, h, assetPath);
    _textures[assetPath] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of one is the map's own reference.
        if (it->second->getReferenceCount() == 1) {
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::reset() {
    _textures.clear();
}

}  // namespace engine
