// What nodes and textures draw with: the view and the platform's textures and fonts. The director fills
// it in when it gets a backend and a view, so that nothing it drives has to reach up to it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/View.h"

namespace engine {

class FontProvider;
class TextureDevice;

class RenderContext {
  public:
    static RenderContext& getInstance();

    /** The view of the run (retained); null before the application sets one. */
    void setView(View* view) { _view = view; }
    View* getView() const { return _view.get(); }
    /** Frame size a view gets when the application creates it without one (pixels). */
    void setDefaultFrameSize(const Size& pixels) { _defaultFrameSize = pixels; }
    const Size& getDefaultFrameSize() const { return _defaultFrameSize; }

    /** The platform's textures and fonts (not owned); null when no backend is attached. */
    void setDevices(TextureDevice* textures, FontProvider* fonts) {
        _textures = textures;
        _fonts = fonts;
    }
    TextureDevice* getTextures() const { return _textures; }
    FontProvider* getFonts() const { return _fonts; }

    /** The design resolution, and the visible part of it (design units); 320 × 480 without a view. */
    Size getDesignSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    /** Forgets the view and the devices (the backend is about to go). */
    void detach();

  private:
    RefPtr<View> _view;
    Size _defaultFrameSize{480, 720};
    TextureDevice* _textures = nullptr;
    FontProvider* _fonts = nullptr;
};

}  // namespace engine
