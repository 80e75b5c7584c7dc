// Textures held by the backend, and the cache that loads each image file once.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/RenderList.h"

namespace engine {

class Texture : public Ref {
  public:
    /** Wraps a backend handle; the texture frees it when the last reference goes. */
    static Texture* create(TextureHandle handle, int pixelWidth, int pixelHeight, const std::string& path);
    bool init(TextureHandle handle, int pixelWidth, int pixelHeight, const std::string& path);
    ~Texture() override;

    TextureHandle getHandle() const { return _handle; }
    int getPixelWidth() const { return _pixelWidth; }
    int getPixelHeight() const { return _pixelHeight; }
    const std::string& getPath() const { return _path; }

  private:
    TextureHandle _handle = 0;
    int _pixelWidth = 0, _pixelHeight = 0;
    std::string _path;
};

class TextureCache {
  public:
    static TextureCache& getInstance();
    /** Loads an image by asset path once; null (with an error naming it) when it cannot. */
    Texture* addImage(const std::string& assetPath);
    /** Drops every texture that nothing but the cache refers to. */
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return _textures.size(); }
    void reset();

  private:
    std::map<std::string, RefPtr<Texture>> _textures;
};

}  // namespace engine
