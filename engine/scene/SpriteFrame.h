// Sprite frames: rectangles of one sheet texture, and the cache that loads sheets by property list.
#pragma once

#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    /** `pixelRect` is in texture pixels with the origin at the top-left; `pixelsPerUnit` texture pixels
        make one design unit. */
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, float pixelsPerUnit);
    bool init(Texture* texture, const Rect& pixelRect, float pixelsPerUnit);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getPixelRect() const { return _pixelRect; }
    /** Size in design units. */
    Size getContentSize() const;
    /** Texture coordinates of the frame: (u0, v0) top-left, (u1, v1) bottom-right. */
    void getUV(float& u0, float& v0, float& u1, float& v1) const;

  private:
    RefPtr<Texture> _texture;
    Rect _pixelRect;
    float _pixelsPerUnit = 1.0f;
};

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();
    /** Loads a sheet: a property list with "texture" (file beside it), "pixelsPerUnit" and "frames"
        (name → x, y, w, h in pixels). False, with an error naming it, when it cannot; `failedFile`, when
        given, then receives the full path of the file at fault (the sheet or its texture). */
    bool addSpriteFramesWithFile(const std::string& plistAssetPath, std::string* failedFile = nullptr);
    /** The frame of that name, or null (with an error naming it). */
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /** Whether a loaded sheet has a frame of that name (nothing is logged). */
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    std::size_t getFrameCount() const { return _frames.size(); }
    void reset();

  private:
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::map<std::string, bool> _loadedSheets;
};

}  // namespace engine
