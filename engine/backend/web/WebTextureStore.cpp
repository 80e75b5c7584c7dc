// Images are decoded here, not by the browser: its decoders answer later, and a texture's size is needed
// at once.
#include "engine/backend/web/WebTextureStore.h"

#include <GLES2/gl2.h>

#include "engine/backend/web/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

WebTextureStore::~WebTextureStore() {
    if (!_contextReady) return;
    for (auto& [handle, entry] : _entries) {
        if (entry.glTexture) glDeleteTextures(1, &entry.glTexture);
    }
}

// Null pixels reserve the size for a page to be filled later. Without a context nothing is made
// here, and recreateAll() makes the texture once there is one. The new texture stays bound; the
// renderer binds its own for each batch.
void WebTextureStore::makeGlTexture(Entry& entry, const std::uint8_t* pixels) {
    if (!_contextReady) return;
    glGenTextures(1, &entry.glTexture);
    glBindTexture(GL_TEXTURE_2D, entry.glTexture);
    // WebGL 1 wants clamped, unmipmapped textures whatever their size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// Returns 0 on failure and leaves both sizes untouched. The decoded pixels stay in the entry after
// the upload, since recreateAll() needs them when a context is lost.
TextureHandle WebTextureStore::load(const std::string& path, int& pixelWidth, int& pixelHeight) {
    std::string bytes;
    if (!FileUtils::getInstance().readFile(path, bytes)) {
        logError("cannot load image %s: missing or unreadable", path.c_str());
        return 0;
    }
    Entry entry;
    if (!ImageCodec::decodePng(bytes, entry.pixels, entry.width, entry.height)) {
        logError("cannot load image %s: not a PNG image", path.c_str());
        return 0;
    }
    makeGlTexture(entry, entry.pixels.data());
    pixelWidth = entry.width;
    pixelHeight = entry.height;
    // Handles count up and are not given out again, so an old handle cannot come to name a newer
    // image.
    const TextureHandle handle = _next++;
    _entries.emplace(handle, std::move(entry));
    return handle;
}

// An unknown or already destroyed handle is ignored.
void WebTextureStore::destroy(TextureHandle texture) {
    auto it = _entries.find(texture);
    if (it == _entries.end()) return;
    if (_contextReady && it->second.glTexture) glDeleteTextures(1, &it->second.glTexture);
    _entries.erase(it);
}

unsigned WebTextureStore::getGlTexture(TextureHandle texture) const {
    auto it = _entries.find(texture);
    return it == _entries.end() ? 0 : it->second.glTexture;
}

// Atlas pages keep no pixels here; the flag tells recreateAll() to ask its caller for them.
TextureHandle WebTextureStore::createTexture(int width, int height) {
    Entry entry;
    entry.width = width;
    entry.height = height;
    entry.isAtlasPage = true;
    makeGlTexture(entry, nullptr);
    const TextureHandle handle = _next++;
    _entries.emplace(handle, std::move(entry));
    return handle;
}

void WebTextureStore::updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width,
                                    int height, int pitch) {
    auto it = _entries.find(texture);
    if (it == _entries.end() || !it->second.glTexture) return;
    // WebGL 1 has no row length for uploads: whole rows of the page go up, from its left edge.
    const Entry& entry = it->second;
    (void)width;
    // Only rows as long as the page's own can go up: a page 512 wide needs a pitch of 2048 bytes.
    if (pitch != entry.width * 4) return;
    glBindTexture(GL_TEXTURE_2D, entry.glTexture);
    // `rgba` points at pixel (x, y) inside the full page, so stepping back x pixels reaches the
    // row's start: 40 bytes for x = 10.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, entry.width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba - x * 4);
}

// Handles stay the same, so their holders notice nothing. The texture is made before refillPage is
// called, because updateTexture() does nothing for an entry without one. The callback must not add
// or remove textures while this loop walks the entries.
void WebTextureStore::recreateAll(const std::function<void(TextureHandle)>& refillPage) {
    for (auto& [handle, entry] : _entries) {
        entry.glTexture = 0;
        makeGlTexture(entry, entry.isAtlasPage ? nullptr : entry.pixels.data());
        if (entry.isAtlasPage) refillPage(handle);
    }
}

void WebTextureStore::forgetGlTextures() {
    for (auto& [handle, entry] : _entries) entry.glTexture = 0;
}

}  // namespace engine
