// Draws render lists with SDL's geometry calls and keeps the last frame's geometry for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlTextureStore;

class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextureStore& textures);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /** Clears to black and draws the list, one geometry call per batch (on the software renderer, runs
        of axis-aligned rectangles are blitted instead); does not present. */
    void draw(const RenderList& list, const AffineTransform& designToPixels);
    /** Draws the last frame again, from the geometry kept by draw(). */
    void redraw();
    /** Whether draw() has been called at least once. */
    bool hasFrame() const { return _hasFrame; }
    /** Reads the whole output as packed RGB rows (width × 3 bytes each); false on failure. */
    bool readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height);
    /** Whether the last draw() drew only the places where its frame differed from the one before. */
    bool drewOnlyTheChanges() const { return _drewOnlyChanges; }
    /** Whether sprites, glyphs and particles go through the blitter (SDL's software renderer). */
    bool blitsRectangles() const { return _blitRectangles; }

  private:
    struct DrawBatch {
        TextureHandle texture = 0;
        BlendMode blend = BlendMode::Alpha;
        int first = 0, count = 0;
    };
    /** Draws the kept frame; when `mayKeepUnchanged`, on the software renderer, only where it differs
        from the frame the window's surface still holds. */
    void drawKept(bool mayKeepUnchanged);
    /** Whether the surface holds the last frame and little of it changed; the changed places, merged
        into rectangles that do not meet, are then in _damage. */
    bool findDamage(const FrameTarget& target);
    void rememberSurface(const FrameTarget& target);
    /** Draws one batch; on the software renderer axis-aligned rectangles go through the blitter. */
    void drawBatch(const DrawBatch& batch, SDL_Texture* texture);
    void drawGeometry(SDL_Texture* texture, int first, int count);
    /** The window surface when the blitter can write into it (a software renderer, 32-bit pixels). */
    bool frameTarget(FrameTarget& target);
    /** Draws one batch into the surface: rectangles through the blitter, the rest through SDL. */
    void drawBatchDirect(const DrawBatch& batch, FrameTarget& target, const PixelRect& clip);
    /** Fills untextured triangles of one colour each into the surface; others go to SDL. */
    void fillTriangles(int first, int count, FrameTarget& target, const PixelRect& clip, bool additive);

    SDL_Renderer* _renderer;
    SdlTextureStore& _textures;
    std::vector<SDL_Vertex> _vertices;  // pixels, origin top-left
    std::vector<DrawBatch> _batches;
    // The frame before, and what the window's surface held after it was drawn.
    static constexpr std::size_t kMostDamageRectangles = 48;
    std::vector<SDL_Vertex> _previousVertices;
    std::vector<DrawBatch> _previousBatches;
    std::vector<PixelRect> _damage;
    bool _surfaceHoldsLast = false;
    bool _drewOnlyChanges = false;
    const std::uint32_t* _lastSurface = nullptr;
    int _lastWidth = 0, _lastHeight = 0;
    std::uint64_t _lastTextureChanges = 0;
    bool _lastHasClip = false;
    int _lastClip[4] = {0, 0, 0, 0};
    bool _hasFrame = false;
    // The visible area in pixels; nothing is drawn outside it.
    bool _hasClip = false;
    int _clipX = 0, _clipY = 0, _clipW = 0, _clipH = 0;
    bool _reportedDrawError = false;
    // SDL's software renderer rasterises triangles pixel by pixel, several times slower than its
    // rectangle blitter: sprites, glyphs and particles are rectangles, so they take the blitter there.
    bool _blitRectangles = false;
    bool _fillsShapes = true;  // untextured triangles filled here rather than by SDL
    bool _queued = false;      // SDL has drawing queued that the surface does not show yet
    float _density = 1.0f;     // frame pixels per design unit
};

}  // namespace engine
