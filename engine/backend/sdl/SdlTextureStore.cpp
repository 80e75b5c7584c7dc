// Handles index a table, so looking up a batch's texture at draw time costs nothing.
#include "engine/backend/sdl/SdlTextureStore.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/base/Log.h"

namespace engine {

SdlTextureStore::~SdlTextureStore() {
    destroyAll();
}

void SdlTextureStore::setRenderer(SDL_Renderer* renderer) {
    _renderer = renderer;
}

TextureHandle SdlTextureStore::load(const std::string& path, int& pixelWidth, int& pixelHeight) {
    if (!_renderer) {
        logError("cannot load texture %s: no window is open", path.c_str());
        return 0;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        logError("cannot load image %s: %s", path.c_str(), IMG_GetError());
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    const int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        logError("cannot make a texture of %s: %s", path.c_str(), SDL_GetError());
        return 0;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _entries.push_back({texture, width, height, true});
    pixelWidth = width;
    pixelHeight = height;
    return static_cast<TextureHandle>(_entries.size() - 1);
}

void SdlTextureStore::destroy(TextureHandle texture) {
    if (texture == 0 || texture >= _entries.size()) return;
    Entry& entry = _entries[texture];
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry = Entry{};
}

void SdlTextureStore::destroyAll() {
    for (Entry& entry : _entries) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
}

SDL_Texture* SdlTextureStore::get(TextureHandle texture) const {
    return texture < _entries.size() ? _entries[texture].texture : nullptr;
}

TextureHandle SdlTextureStore::createTexture(int width, int height) {
    _entries.push_back({_renderer ? makeAtlasTexture(width, height) : nullptr, width, height, true});
    return static_cast<TextureHandle>(_entries.size() - 1);
}

void SdlTextureStore::updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width,
                                    int height, int pitch) {
    if (texture == 0 || texture >= _entries.size() || !_entries[texture].live) return;
    Entry& entry = _entries[texture];
    if (!entry.texture && _renderer) entry.texture = makeAtlasTexture(entry.width, entry.height);
    if (!entry.texture) return;
    const SDL_Rect rect{x, y, width, height};
    if (SDL_UpdateTexture(entry.texture, &rect, rgba, pitch) != 0) {
        logError("glyph atlas upload failed: %s", SDL_GetError());
    }
}

SDL_Texture* SdlTextureStore::makeAtlasTexture(int width, int height) {
    // RGBA32 is R, G, B, A in memory on every machine, the atlas's own layout.
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        logError("cannot make a %dx%d glyph atlas texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace engine
