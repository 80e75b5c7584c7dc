/*
 * Turns sheet property lists into named rectangles of a texture and keeps them for lookup by name.
 * A sheet is read, parsed and checked and its texture fetched before the first frame is added, so
 * a failed load leaves the cache as it was and can be tried again. Frames store pixel rectangles;
 * design sizes and texture coordinates are worked out from them on request. Both maps last until
 * reset, after which sheets load afresh.
 */
#include "engine/scene/SpriteFrame.h"

#include <plist/plist.h>

#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistValues.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect, float pixelsPerUnit) {
    return createAutoreleased<SpriteFrame>(texture, pixelRect, pixelsPerUnit);
}

bool SpriteFrame::init(Texture* texture, const Rect& pixelRect, float pixelsPerUnit) {
    _texture = texture;
    _pixelRect = pixelRect;
    // Zero, which a sheet without "pixelsPerUnit" gives, as well as negative values and NaN become
    // 1, so getContentSize never divides by zero.
    _pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return true;
}

Size SpriteFrame::getContentSize() const {
    return _pixelRect.size / _pixelsPerUnit;
}

void SpriteFrame::getUV(float& u0, float& v0, float& u1, float& v1) const {
    if (!_texture || _texture->getPixelWidth() == 0 || _texture->getPixelHeight() == 0) {
        u0 = v0 = 0.0f;
        u1 = v1 = 1.0f;
        return;
    }
    const float w = static_cast<float>(_texture->getPixelWidth());
    const float h = static_cast<float>(_texture->getPixelHeight());
    // A rectangle at x 32 and 64 wide in a texture 256 wide gives u0 = 0.125 and u1 = 0.375.
    u0 = _pixelRect.origin.x / w;
    v0 = _pixelRect.origin.y / h;
    u1 = (_pixelRect.origin.x + _pixelRect.size.width) / w;
    v1 = (_pixelRect.origin.y + _pixelRect.size.height) / h;
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

namespace {
// Accepts a number written as an integer, a real or text. A missing node or another type gives 0,
// so a frame entry without "w" gets zero width instead of failing the sheet.
double numberOf(plist_t node) {
    if (!node) return 0.0;
    switch (plist_get_node_type(node)) {
        case PLIST_UINT:
            return static_cast<double>(plistIntegerValue(node));
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return v;
        }
        case PLIST_STRING:
            return std::atof(plistText(node).c_str());
        default:
            return 0.0;
    }
}
}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistAssetPath, std::string* failedFile) {
    if (_loadedSheets.count(plistAssetPath)) return true;
    const std::string full = FileUtils::getInstance().fullPathForAsset(plistAssetPath);
    // Set ahead of the work, so the failures of reading and parsing already name the sheet; a
    // texture failure overwrites it and success clears it.
    if (failedFile) *failedFile = full;
    std::string bytes;
    if (!FileUtils::getInstance().readFile(full, bytes)) {
        logError("sprite sheet %s is missing or unreadable", full.c_str());
        return false;
    }
    plist_t root = nullptr;
    FileUtils::getInstance().parsePlist(bytes, full, &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        logError("sprite sheet %s is not a property-list dictionary", full.c_str());
        if (root) plist_free(root);
        return false;
    }
    const std::string textureName = plistText(plist_dict_get_item(root, "texture"));
    const float ppu = static_cast<float>(numberOf(plist_dict_get_item(root, "pixelsPerUnit")));
    plist_t frames = plist_dict_get_item(root, "frames");
    if (textureName.empty() || !frames || plist_get_node_type(frames) != PLIST_DICT) {
        logError("sprite sheet %s lacks its texture or frames", full.c_str());
        plist_free(root);
        return false;
    }
    const auto slash = plistAssetPath.rfind('/');
    // The slash is kept: "sheets/ui.plist" gives "sheets/", and a path without a slash gives an
    // empty prefix.
    const std::string dir = slash == std::string::npos ? "" : plistAssetPath.substr(0, slash + 1);
    Texture* texture = TextureCache::getInstance().addImage(dir + textureName);
    if (!texture) {
        if (failedFile) *failedFile = FileUtils::getInstance().fullPathForAsset(dir + textureName);
        plist_free(root);
        return false;
    }
    std::vector<Rect> regions;
    forEachDictEntry(frames, [&](const char* key, plist_t value) {
        if (plist_get_node_type(value) != PLIST_DICT) return;
        Rect rect(static_cast<float>(numberOf(plist_dict_get_item(value, "x"))),
                  static_cast<float>(numberOf(plist_dict_get_item(value, "y"))),
                  static_cast<float>(numberOf(plist_dict_get_item(value, "w"))),
                  static_cast<float>(numberOf(plist_dict_get_item(value, "h"))));
        addSpriteFrame(SpriteFrame::create(texture, rect, ppu), key);
        regions.push_back(rect);
    });
    // The nodes under `frames` belong to `root`, so it can be freed only after the walk; the
    // rectangles and names kept are copies.
    plist_free(root);
    _loadedSheets[plistAssetPath] = true;
    if (failedFile) failedFile->clear();
    // The sheet's frames are scaled to the window's density while the rest of the start goes on.
    const RenderContext& context = RenderContext::getInstance();
    const View* view = context.getView();
    TextureDevice* textures = context.getTextures();
    // Without a view, a texture device or a positive density the sheet still counts as loaded;
    // only the scaling is skipped.
    if (view && textures && ppu > 0.0f) {
        textures->prepareTextureRegions(texture->getHandle(), regions, ppu, view->getPixelDensity());
    }
    return true;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        logError("sprite frame \"%s\" is not in any loaded sheet", name.c_str());
        return nullptr;
    }
    // The map keeps its own reference, so a caller needing the frame beyond a reset or a
    // replacement must hold one too.
    return it->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A name already present is replaced, so the sheet loaded last wins; a null frame is ignored.
    if (frame) _frames[name] = frame;
}

void SpriteFrameCache::reset() {
    _frames.clear();
    _loadedSheets.clear();
}

}  // namespace engine
