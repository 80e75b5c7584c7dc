// A game without its pictures or fonts would run on as blank squares and empty labels; better to stop at
// once and say which file is wanted.
#include "app/RequiredAssets.h"

#include "engine/backend/Backend.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/FileUtils.h"

using namespace engine;

namespace {
// The names in these four tables are what check() looks up, so a newly needed picture or font must
// be added here to be checked at launch.
const char* const kSheet = "res/image.plist";
const char* const kFrames[] = {"brick.png",    "circle.png", "ball.png", "bullet.png",
                               "menu_bar.png", "menu.png",   "save.png", "retry.png",
                               "destroy.png",  "skip.png",   "hand.png"};
const char* const kTextures[] = {"res/exp.png"};
const char* const kFonts[] = {"fonts/arial.ttf", "fonts/Marker Felt.ttf"};
}  // namespace

bool RequiredAssets::check(std::string& problem) {
    FileUtils& files = FileUtils::getInstance();
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // The sheet has to load before its frames can be looked up. On failure the loader fills in the
    // problem itself.
    if (!frames.addSpriteFramesWithFile(kSheet, &problem)) return false;
    for (const char* frame : kFrames) {
        if (!frames.hasSpriteFrame(frame)) {
            // A missing frame is reported as the sheet's full path followed by the frame's name,
            // since the sheet is the file to replace.
            problem = files.fullPathForAsset(kSheet) + " (it has no frame \"" + frame + "\")";
            return false;
        }
    }
    for (const char* texture : kTextures) {
        if (!TextureCache::getInstance().addImage(texture)) {
            problem = files.fullPathForAsset(texture);
            return false;
        }
    }
    Backend* backend = Director::getInstance().getBackend();
    for (const char* font : kFonts) {
        // Fonts are opened through the backend; when none is set they go unchecked and the check
        // can still succeed.
        if (backend && !backend->getFonts().getTtfFace(font, 16, false)) {
            problem = files.fullPathForAsset(font);
            return false;
        }
    }
    // Drops text the caller's string may have held before, so success leaves it empty.
    problem.clear();
    return true;
}
