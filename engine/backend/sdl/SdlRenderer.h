// Draws render lists with SDL's geometry calls and keeps the last frame's geometry for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/FrameDiff.h"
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
    /** One thing the software renderer draws: an upright rectangle (blitted or filled), a triangle of one
        colour (filled here), two such triangles that make an upright rectangle of whole pixels (a block,
        filled as one), or triangles that SDL draws. */
    struct Piece {
        enum class Kind : std::uint8_t { Rectangle, Triangle, Block, Geometry };
        Kind kind = Kind::Geometry;
        BlendMode blend = BlendMode::Alpha;
        TextureHandle texture = 0;
        int first = 0, count = 0;              // its vertices
        PixelRect to;                          // a rectangle's or a block's pixels,
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // and the part of its texture it shows
    };
    /** Draws the kept frame; when `mayKeepUnchanged`, on the software renderer, only where it differs
        from the frame the window's surface still holds. */
    void drawKept(bool mayKeepUnchanged);
    /** Splits the frame into the pieces the software renderer draws, each with its key and bounds. */
    void buildPieces();
    void addPiece(const Piece& piece);
    bool samePiece(std::size_t before, std::size_t now) const;
    /** Whether the frame is drawn at the size, density, textures and clip of the last one. */
    bool drawnAlike(const FrameTarget& target) const;
    /** Whether little of the frame changed since the last one, as `pairPieces` left the flags; the places
        to draw again are then in _damage. */
    bool collectDamage(const PixelRect& within);
    /** Follows how many leading pieces stay alike from frame to frame (`head`, or none when the frame is
        not comparable with the last); once they have for a while, they are drawn once into the base. */
    void followSteadyPieces(bool comparable, std::size_t head, const FrameTarget& target,
                            const PixelRect& frameClip);
    /** Puts into `rect` of the surface what lies under the pieces drawn over the base: the base, or black. */
    void fillFromBase(FrameTarget& target, const PixelRect& rect);
    void rememberSurface(const FrameTarget& target);
    /** Draws one batch; on the software renderer axis-aligned rectangles go through the blitter. */
    void drawBatch(const DrawBatch& batch, SDL_Texture* texture);
    void drawGeometry(SDL_Texture* texture, int first, int count);
    /** The window surface when the blitter can write into it (a software renderer, 32-bit pixels). */
    bool frameTarget(FrameTarget& target);
    /** Draws one piece into the surface, cut to `clip`. */
    void drawPiece(const Piece& piece, FrameTarget& target, const PixelRect& clip);
    /** Lets SDL draw what follows only within `clip`. */
    void clipSdlTo(const PixelRect& clip);

    SDL_Renderer* _renderer;
    SdlTextureStore& _textures;
    std::vector<SDL_Vertex> _vertices;  // pixels, origin top-left
    std::vector<DrawBatch> _batches;
    // The software renderer's pieces of this frame and the one before, and what the window's surface
    // held after it was drawn.
    std::vector<Piece> _pieces, _previousPieces;
    std::vector<FramePiece> _pieceKeys, _previousPieceKeys;
    std::vector<SDL_Vertex> _previousVertices;
    std::vector<bool> _unpairedBefore, _unpairedNow;
    DamageList _damage;
    // The frame's first pieces drawn once over black, when they have not changed for a while: a place
    // drawn again starts from them instead of drawing them again.
    struct Base {
        std::vector<std::uint32_t> pixels;  // width × height of the surface, rows packed
        std::size_t pieces = 0;             // how many leading pieces of the frame it holds
        bool valid = false;
    };
    Base _base;
    // Frames in a row that began with at least _steadyHead pieces alike.
    int _steadyFrames = 0;
    std::size_t _steadyHead = 0;
    bool _surfaceHoldsLast = false;
    bool _drewOnlyChanges = false;
    const std::uint32_t* _lastSurface = nullptr;
    int _lastWidth = 0, _lastHeight = 0;
    float _lastDensity = 0.0f;
    std::uint64_t _lastTextureChanges = 0;
    bool _lastHasClip = false;
    int _lastClip[4] = {0, 0, 0, 0};
    bool _sdlClipSet = false;  // whether _sdlClip is the clip SDL draws within
    PixelRect _sdlClip;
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
