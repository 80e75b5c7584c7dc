// The desktop backend's textures by handle: images loaded from files and glyph atlas pages.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/text/AtlasUploader.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureStore : public AtlasUploader {
  public:
    SdlTextureStore() = default;
    ~SdlTextureStore() override;
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    /** The renderer textures are made for; atlas pages asked for before it exists are made on upload. */
    void setRenderer(SDL_Renderer* renderer);
    /** Decodes an image file into a linearly filtered texture; 0 (and a log line) when it cannot. */
    TextureHandle load(const std::string& path, int& pixelWidth, int& pixelHeight);
    void destroy(TextureHandle texture);
    /** Frees every texture (before the renderer goes); handles stay reserved. */
    void destroyAll();
    /** The texture behind a handle; null for 0, a destroyed handle or a page never uploaded. */
    SDL_Texture* get(TextureHandle texture) const;

    TextureHandle createTexture(int width, int height) override;
    void updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width, int height,
                       int pitch) override;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool live = false;
    };
    SDL_Texture* makeAtlasTexture(int width, int height);

    SDL_Renderer* _renderer = nullptr;
    std::vector<Entry> _entries{Entry{}};  // indexed by handle; handle 0 is never given out
};

}  // namespace engine
