// Textures held by the backend, and the cache that loads each image file once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderList.h"

namespace engine {

/** Where textures live: the platform's part that loads image files and frees them. */
class TextureDevice {
  public:
    virtual ~TextureDevice() = default;

    /** Loads an image file; returns 0 (and logs) when it cannot. */
    virtual TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    /** Says that these regions of a texture (texel rectangles, origin top-left) will be drawn at
        `pixelsPerUnit` frame pixels per design unit, `texelsPerUnit` texels making one unit, so that the
        backend may scale them ahead, off the first frame's path. */
    virtual void prepareTextureRegions(TextureHandle texture, const std::vector<Rect>& regions,
                                       float texelsPerUnit, float pixelsPerUnit) {
        (void)texture, (void)regions, (void)texelsPerUnit, (void)pixelsPerUnit;
    }
};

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
