// Design units become pixels with the origin at the top-left, as SDL counts them.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/backend/sdl/SdlTextureStore.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool near(float a, float b) {
    return a - b < 0.001f && b - a < 0.001f;
}

// The six vertices of a quad as the engine emits it (bottom-left, bottom-right, top-right, then
// bottom-left, top-right, top-left), upright, unmirrored, in one colour, with the texture laid straight
// on it. Anything else (rotation, the scene flip, a shape of a draw node) stays a triangle pair.
bool uprightRectangle(const SDL_Vertex* v, SDL_FRect& dst, float& u0, float& v0, float& u1, float& v1) {
    const SDL_Vertex &bl = v[0], &br = v[1], &tr = v[2], &tl = v[5];
    if (!near(v[3].position.x, bl.position.x) || !near(v[3].position.y, bl.position.y)) return false;
    if (!near(v[4].position.x, tr.position.x) || !near(v[4].position.y, tr.position.y)) return false;
    if (!near(bl.position.y, br.position.y) || !near(tl.position.y, tr.position.y)) return false;
    if (!near(bl.position.x, tl.position.x) || !near(br.position.x, tr.position.x)) return false;
    if (!(br.position.x > bl.position.x) || !(bl.position.y > tl.position.y)) return false;
    for (int i = 1; i < 6; ++i) {
        if (!same(v[i].color, bl.color)) return false;
    }
    if (!near(bl.tex_coord.x, tl.tex_coord.x) || !near(br.tex_coord.x, tr.tex_coord.x)) return false;
    if (!near(bl.tex_coord.y, br.tex_coord.y) || !near(tl.tex_coord.y, tr.tex_coord.y)) return false;
    if (!(br.tex_coord.x > bl.tex_coord.x) || !(bl.tex_coord.y > tl.tex_coord.y)) return false;
    dst =
        SDL_FRect{tl.position.x, tl.position.y, br.position.x - bl.position.x, bl.position.y - tl.position.y};
    u0 = tl.tex_coord.x;
    v0 = tl.tex_coord.y;
    u1 = br.tex_coord.x;
    v1 = br.tex_coord.y;
    return true;
}
// Walks a batch of `count` vertices from `first`: `rectangle(vertex, dst, u0, v0, u1, v1)` for each upright
// rectangle, `triangles(first, count)` for the runs of other triangles between them, in order.
template <class Rectangle, class Triangles>
void walkBatch(const SDL_Vertex* vertices, int first, int count, Rectangle&& rectangle,
               Triangles&& triangles) {
    const int end = first + count;
    int runStart = first;
    int i = first;
    while (i + 6 <= end) {
        SDL_FRect dst;
        float u0, v0, u1, v1;
        if (!uprightRectangle(&vertices[i], dst, u0, v0, u1, v1)) {
            i += 3;
            continue;
        }
        triangles(runStart, i - runStart);
        rectangle(vertices[i], dst, u0, v0, u1, v1);
        i += 6;
        runStart = i;
    }
    triangles(runStart, end - runStart);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextureStore& textures)
    : _renderer(renderer), _textures(textures) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) {
        _blitRectangles = std::string(info.name) == "software";
    }
    // SDL's own filler stays at hand, to compare the look with.
    const char* filler = std::getenv("ZANTIC_SHAPE_FILLER");
    _fillsShapes = !(filler && std::string(filler) == "sdl");
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::draw(const RenderList& list, const AffineTransform& t) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    const float flipHeight = static_cast<float>(outputHeight);

    _density = std::sqrt(t.a * t.a + t.b * t.b);
    _vertices.swap(_previousVertices);
    _pieces.swap(_previousPieces);
    _pieceKeys.swap(_previousPieceKeys);
    const std::vector<Vertex>& source = list.getVertices();
    _vertices.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        SDL_Vertex& out = _vertices[i];
        out.position.x = t.a * v.x + t.c * v.y + t.tx;
        out.position.y = flipHeight - (t.b * v.x + t.d * v.y + t.ty);
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.u;
        out.tex_coord.y = v.v;
    }
    _batches.clear();
    for (const Batch& batch : list.getBatches()) {
        _batches.push_back({batch.texture, batch.blend, static_cast<int>(batch.firstVertex),
                            static_cast<int>(batch.vertexCount)});
    }
    const Rect& clip = list.getClipRect();
    _hasClip = clip.size.width > 0.0f && clip.size.height > 0.0f;
    if (_hasClip) {
        const float x0 = t.a * clip.getMinX() + t.c * clip.getMinY() + t.tx;
        const float x1 = t.a * clip.getMaxX() + t.c * clip.getMaxY() + t.tx;
        const float yBottom = flipHeight - (t.b * clip.getMinX() + t.d * clip.getMinY() + t.ty);
        const float yTop = flipHeight - (t.b * clip.getMaxX() + t.d * clip.getMaxY() + t.ty);
        const int left = static_cast<int>(std::floor(std::min(x0, x1)));
        const int top = static_cast<int>(std::floor(std::min(yTop, yBottom)));
        _clipX = left;
        _clipY = top;
        _clipW = static_cast<int>(std::ceil(std::max(x0, x1))) - left;
        _clipH = static_cast<int>(std::ceil(std::max(yTop, yBottom))) - top;
    }
    _hasFrame = true;
    _pieces.clear();
    _pieceKeys.clear();
    if (_blitRectangles) buildPieces();
    drawKept(true);
}

void SdlRenderer::redraw() {
    if (_hasFrame) drawKept(false);
}

bool SdlRenderer::frameTarget(FrameTarget& target) {
    // The software renderer draws into the window's surface: the blitter writes there directly.
    SDL_Window* window = _blitRectangles ? SDL_RenderGetWindow(_renderer) : nullptr;
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *surface->format;
    if (f.Gmask != 0x0000FF00u) return false;
    if (f.Rmask == 0x00FF0000u && f.Bmask == 0x000000FFu) {
        target.redShift = 16;
    } else if (f.Rmask == 0x000000FFu && f.Bmask == 0x00FF0000u) {
        target.redShift = 0;
    } else {
        return false;
    }
    target.pixels = static_cast<std::uint32_t*>(surface->pixels);
    target.width = surface->w;
    target.height = surface->h;
    target.pitch = surface->pitch / 4;
    return true;
}

namespace {
PixelRect boundsOf(const SDL_Vertex* v, int count, int margin) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    const float kLimit = 1.0e6f;
    if (!(x0 > -kLimit && x1 < kLimit && y0 > -kLimit && y1 < kLimit))
        return {-1000000, -1000000, 2000000, 2000000};
    const int left = static_cast<int>(std::floor(x0)) - margin,
              top = static_cast<int>(std::floor(y0)) - margin;
    return {left, top, static_cast<int>(std::ceil(x1)) + margin - left,
            static_cast<int>(std::ceil(y1)) + margin - top};
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The corners as the triangle filler takes them: SDL's filler drops their fractions first, and so does
// ours, so that shapes keep the pixels they had.
float whole(float coordinate) {
    return std::trunc(coordinate);
}

// Whether two triangles of one colour make an upright rectangle, sharing its diagonal; `to` is then the
// pixels the filler gives them together: with whole corners, every pixel centre within, each pixel once.
bool makeBlock(const SDL_Vertex* v, PixelRect& to) {
    for (int i = 1; i < 6; ++i) {
        if (!same(v[i].color, v[0].color)) return false;
    }
    float x[6], y[6];
    for (int i = 0; i < 6; ++i) x[i] = whole(v[i].position.x), y[i] = whole(v[i].position.y);
    const float x0 = *std::min_element(x, x + 6), x1 = *std::max_element(x, x + 6);
    const float y0 = *std::min_element(y, y + 6), y1 = *std::max_element(y, y + 6);
    if (!(x0 < x1 && y0 < y1) || x0 < -1.0e6f || x1 > 1.0e6f || y0 < -1.0e6f || y1 > 1.0e6f) return false;
    // Each corner as a bit: left or right, top or bottom.
    int corners[6];
    for (int i = 0; i < 6; ++i) {
        if ((x[i] != x0 && x[i] != x1) || (y[i] != y0 && y[i] != y1)) return false;
        corners[i] = (x[i] == x1 ? 1 : 0) | (y[i] == y1 ? 2 : 0);
    }
    const auto mask = [&](int from) {
        return (1 << corners[from]) | (1 << corners[from + 1]) | (1 << corners[from + 2]);
    };
    const int first = mask(0), second = mask(3);
    // Three corners each, all four between them, the two they share opposite each other.
    const int shared = first & second;
    if (std::popcount(static_cast<unsigned>(first)) != 3 ||
        std::popcount(static_cast<unsigned>(second)) != 3 || (first | second) != 0xF ||
        (shared != 0x9 && shared != 0x6))
        return false;
    to = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

std::uint64_t keyOf(std::uint64_t kind, const SDL_Vertex* v, int count) {
    // Word by word: equal pieces must share a key, and a collision only costs a comparison.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ kind;
    for (int i = 0; i < count; ++i) {
        std::uint32_t words[sizeof(SDL_Vertex) / 4];
        std::memcpy(words, &v[i], sizeof words);
        for (std::uint32_t w : words) h = (h ^ w) * 0x100000001B3ull;
    }
    return h ^ (h >> 31);
}
}  // namespace

void SdlRenderer::buildPieces() {
    for (const DrawBatch& batch : _batches) {
        if (batch.count < 3) continue;
        Piece piece;
        piece.blend = batch.blend;
        piece.texture = batch.texture;
        walkBatch(
            _vertices.data(), batch.first, batch.count,
            [&](const SDL_Vertex& corner, const SDL_FRect& dst, float u0, float v0, float u1, float v1) {
                piece.kind = Piece::Kind::Rectangle;
                piece.first = static_cast<int>(&corner - _vertices.data());
                piece.count = 6;
                // Whole pixels, the size rounded once, so a sprite keeps its size wherever it stands.
                piece.to = {static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                            static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
                piece.u0 = u0, piece.v0 = v0, piece.u1 = u1, piece.v1 = v1;
                addPiece(piece);
            },
            [&](int first, int count) {
                if (count < 3) return;
                piece.kind = Piece::Kind::Geometry;
                // Textured triangles that are no rectangle go to SDL as they come.
                if (batch.texture != 0 || !_fillsShapes) {
                    piece.first = first, piece.count = count;
                    addPiece(piece);
                    return;
                }
                // Shapes of one colour are filled here (SDL's own filler costs several times as much per
                // pixel); a blend of colours across a triangle is left to SDL's filler.
                for (int i = first; i + 3 <= first + count;) {
                    const SDL_Vertex* v = &_vertices[i];
                    if (i + 6 <= first + count && makeBlock(v, piece.to)) {
                        piece.kind = Piece::Kind::Block;
                        piece.first = i, piece.count = 6;
                        addPiece(piece);
                        i += 6;
                        continue;
                    }
                    const bool oneColour = same(v[0].color, v[1].color) && same(v[0].color, v[2].color);
                    piece.kind = oneColour ? Piece::Kind::Triangle : Piece::Kind::Geometry;
                    piece.first = i, piece.count = 3;
                    addPiece(piece);
                    i += 3;
                }
            });
    }
}

void SdlRenderer::addPiece(const Piece& piece) {
    _pieces.push_back(piece);
    const std::uint64_t kind = static_cast<std::uint64_t>(piece.kind) |
                               static_cast<std::uint64_t>(piece.blend) << 8 |
                               static_cast<std::uint64_t>(piece.texture) << 16;
    const SDL_Vertex* v = &_vertices[static_cast<std::size_t>(piece.first)];
    // Beyond the corners: a pixel for the rounding of our blits and fills, two for SDL's filler.
    const int margin = piece.kind == Piece::Kind::Geometry ? 2 : 1;
    _pieceKeys.push_back({keyOf(kind, v, piece.count), boundsOf(v, piece.count, margin)});
}

bool SdlRenderer::samePiece(std::size_t before, std::size_t now) const {
    const Piece &a = _previousPieces[before], &b = _pieces[now];
    // The rest of a piece follows from its vertices.
    return a.kind == b.kind && a.blend == b.blend && a.texture == b.texture && a.count == b.count &&
           std::memcmp(&_previousVertices[static_cast<std::size_t>(a.first)],
                       &_vertices[static_cast<std::size_t>(b.first)],
                       static_cast<std::size_t>(a.count) * sizeof(SDL_Vertex)) == 0;
}

bool SdlRenderer::drawnAlike(const FrameTarget& target) const {
    return _lastWidth == target.width && _lastHeight == target.height && _lastDensity == _density &&
           _lastTextureChanges == _textures.getChangeCount() && _lastHasClip == _hasClip &&
           _lastClip[0] == _clipX && _lastClip[1] == _clipY && _lastClip[2] == _clipW &&
           _lastClip[3] == _clipH;
}

bool SdlRenderer::collectDamage(const PixelRect& within) {
    // Where a piece went and where one came: each pixel there is drawn again from all that covers it.
    _damage.clear();
    for (std::size_t i = 0; i < _previousPieceKeys.size(); ++i) {
        if (!_unpairedBefore[i]) continue;
        _damage.add(_previousPieceKeys[i].bounds, within);
        if (_damage.isTooScattered()) return false;
    }
    for (std::size_t i = 0; i < _pieceKeys.size(); ++i) {
        if (!_unpairedNow[i]) continue;
        _damage.add(_pieceKeys[i].bounds, within);
        if (_damage.isTooScattered()) return false;
    }
    // Most of the frame changed: drawing it whole costs no more.
    return _damage.area() * 2 < static_cast<long long>(within.width) * within.height;
}

void SdlRenderer::followSteadyPieces(bool comparable, std::size_t head, const FrameTarget& target,
                                     const PixelRect& frameClip) {
    // A second of frames, so that a base is drawn at most once a second whatever changes.
    constexpr int kSteadyFrames = 60;
    if (!comparable || head < _base.pieces) _base.valid = false;
    if (!comparable || head == 0) {
        _steadyFrames = 0;
        return;
    }
    _steadyHead = _steadyFrames == 0 ? head : std::min(_steadyHead, head);
    if (++_steadyFrames < kSteadyFrames) return;
    _steadyFrames = 0;
    // SDL draws only into the surface: the base ends before the first piece it would draw.
    std::size_t pieces = 0;
    while (pieces < _steadyHead && _pieces[pieces].kind != Piece::Kind::Geometry) ++pieces;
    if (pieces == 0 || (_base.valid && pieces <= _base.pieces)) return;
    _base.pixels.assign(static_cast<std::size_t>(target.width) * target.height, 0xFF000000u);
    FrameTarget base{_base.pixels.data(), target.width, target.height, target.width, target.redShift};
    for (std::size_t i = 0; i < pieces; ++i) drawPiece(_pieces[i], base, frameClip);
    _base.pieces = pieces;
    // A sprite sampled roughly while its scaled copy waits must not stay in the base.
    _base.valid = !_textures.deferredScaledCopies();
}

void SdlRenderer::fillFromBase(FrameTarget& target, const PixelRect& rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch + rect.x;
        if (_base.valid) {
            std::memcpy(row, _base.pixels.data() + static_cast<std::size_t>(y) * target.width + rect.x,
                        static_cast<std::size_t>(rect.width) * 4);
        } else {
            std::fill_n(row, rect.width, 0xFF000000u);
        }
    }
}

void SdlRenderer::drawKept(bool mayKeepUnchanged) {
    FrameTarget target;
    const bool direct = frameTarget(target);
    _textures.beginFrame(_density);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _sdlClipSet = false;
    _queued = false;
    _drewOnlyChanges = false;
    if (!direct) {
        _surfaceHoldsLast = false;
        _base.valid = false;
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        if (_hasClip) {
            const SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
            SDL_RenderSetClipRect(_renderer, &clip);
        }
        for (const DrawBatch& batch : _batches) {
            if (batch.count < 3) continue;
            SDL_Texture* texture = nullptr;
            if (batch.texture != 0) {
                texture = _textures.get(batch.texture);
                // A texture that is gone is skipped rather than drawn as a solid block.
                if (!texture) continue;
                SDL_SetTextureBlendMode(texture, toSdl(batch.blend));
            } else {
                SDL_SetRenderDrawBlendMode(_renderer, toSdl(batch.blend));
            }
            drawBatch(batch, texture);
        }
        return;
    }
    SDL_RenderFlush(_renderer);
    const PixelRect frameClip =
        _hasClip ? PixelRect{_clipX, _clipY, _clipW, _clipH} : PixelRect{0, 0, target.width, target.height};
    const PixelRect whole{0, 0, target.width, target.height};
    const bool comparable = drawnAlike(target);
    if (mayKeepUnchanged) {
        const std::size_t head = comparable
                                     ? pairPieces(
                                           _previousPieceKeys, _pieceKeys,
                                           [this](std::size_t b, std::size_t a) { return samePiece(b, a); },
                                           _unpairedBefore, _unpairedNow)
                                     : 0;
        // The window's surface still holds the last frame: only the places where pieces came or went
        // are drawn again, all of what lies there, in order.
        _drewOnlyChanges = comparable && _surfaceHoldsLast && _lastSurface == target.pixels &&
                           collectDamage(intersect(frameClip, whole));
        followSteadyPieces(comparable, head, target, frameClip);
    } else if (!comparable) {
        _base.valid = false;  // the same frame again, but what it is drawn with changed
    }
    const std::size_t from = _base.valid ? _base.pieces : 0;
    if (_drewOnlyChanges) {
        for (const PixelRect& rect : _damage.rects()) {
            fillFromBase(target, rect);
            for (std::size_t i = from; i < _pieces.size(); ++i) {
                if (overlap(_pieceKeys[i].bounds, rect)) drawPiece(_pieces[i], target, rect);
            }
        }
    } else {
        fillFromBase(target, whole);
        for (std::size_t i = from; i < _pieces.size(); ++i) drawPiece(_pieces[i], target, frameClip);
    }
    if (_queued) {
        SDL_RenderFlush(_renderer);
        _queued = false;
    }
    rememberSurface(target);
    // A sprite sampled roughly because its scaled copy could not be made in time is drawn again whole.
    if (_textures.deferredScaledCopies()) _surfaceHoldsLast = false;
}

void SdlRenderer::rememberSurface(const FrameTarget& target) {
    _surfaceHoldsLast = true;
    _lastSurface = target.pixels;
    _lastWidth = target.width;
    _lastHeight = target.height;
    _lastDensity = _density;
    _lastTextureChanges = _textures.getChangeCount();
    _lastHasClip = _hasClip;
    _lastClip[0] = _clipX, _lastClip[1] = _clipY, _lastClip[2] = _clipW, _lastClip[3] = _clipH;
}

void SdlRenderer::drawGeometry(SDL_Texture* texture, int first, int count) {
    if (count < 3) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (SDL_RenderGeometry(_renderer, texture, &_vertices[first], count, nullptr, 0) != 0 &&
        !_reportedDrawError) {
        _reportedDrawError = true;  // once: it would fail the same way every frame
        logError("drawing a batch failed: %s", SDL_GetError());
    }
    _queued = true;
}

void SdlRenderer::drawBatch(const DrawBatch& batch, SDL_Texture* texture) {
    if (!_blitRectangles) {
        drawGeometry(texture, batch.first, batch.count);
        return;
    }
    int textureWidth = 0, textureHeight = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    walkBatch(
        _vertices.data(), batch.first, batch.count,
        [&](const SDL_Vertex& corner, const SDL_FRect& dst, float u0, float v0, float u1, float v1) {
            const SDL_Color& c = corner.color;
            if (texture) {
                SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(texture, c.a);
                const SDL_Rect src{static_cast<int>(u0 * textureWidth + 0.5f),
                                   static_cast<int>(v0 * textureHeight + 0.5f),
                                   static_cast<int>((u1 - u0) * textureWidth + 0.5f),
                                   static_cast<int>((v1 - v0) * textureHeight + 0.5f)};
                SDL_RenderCopyF(_renderer, texture, &src, &dst);
            } else {
                SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(_renderer, &dst);
            }
        },
        [&](int first, int count) { drawGeometry(texture, first, count); });
}

void SdlRenderer::clipSdlTo(const PixelRect& clip) {
    if (_sdlClipSet && _sdlClip.x == clip.x && _sdlClip.y == clip.y && _sdlClip.width == clip.width &&
        _sdlClip.height == clip.height)
        return;
    const SDL_Rect sdlClip{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(_renderer, &sdlClip);
    _sdlClip = clip;
    _sdlClipSet = true;
}

void SdlRenderer::drawPiece(const Piece& piece, FrameTarget& target, const PixelRect& clip) {
    const bool additive = piece.blend == BlendMode::Additive;
    const SDL_Vertex* v = &_vertices[static_cast<std::size_t>(piece.first)];
    if (piece.kind == Piece::Kind::Geometry) {
        // SDL draws in order with the blits around it: what it has queued is flushed before they write.
        SDL_Texture* texture = nullptr;
        if (piece.texture != 0) {
            texture = _textures.get(piece.texture);
            if (!texture) return;  // gone: skipped, as on the other path
            SDL_SetTextureBlendMode(texture, toSdl(piece.blend));
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, toSdl(piece.blend));
        }
        clipSdlTo(clip);
        drawGeometry(texture, piece.first, piece.count);
        return;
    }
    if (_queued) {
        SDL_RenderFlush(_renderer);
        _queued = false;
    }
    const Tint tint{v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
    if (piece.kind == Piece::Kind::Triangle) {
        const float x[3] = {whole(v[0].position.x), whole(v[1].position.x), whole(v[2].position.x)};
        const float y[3] = {whole(v[0].position.y), whole(v[1].position.y), whole(v[2].position.y)};
        SoftwareBlitter::fillTriangle(target, x, y, clip, tint, additive);
        return;
    }
    if (piece.kind == Piece::Kind::Block) {
        SoftwareBlitter::fill(target, piece.to, clip, tint, additive);
        return;
    }
    const PixelRect& to = piece.to;
    // Outside the clip (most of a frame, when only a changed place is drawn): nothing to look up.
    if (to.x >= clip.x + clip.width || to.x + to.width <= clip.x || to.y >= clip.y + clip.height ||
        to.y + to.height <= clip.y)
        return;
    if (piece.texture == 0) {
        SoftwareBlitter::fill(target, to, clip, tint, additive);
        return;
    }
    const PixelImage* image = _textures.getPixels(piece.texture);
    if (!image) return;  // gone: skipped, as on the other path
    const PixelRect from{static_cast<int>(piece.u0 * image->width + 0.5f),
                         static_cast<int>(piece.v0 * image->height + 0.5f),
                         static_cast<int>((piece.u1 - piece.u0) * image->width + 0.5f),
                         static_cast<int>((piece.v1 - piece.v0) * image->height + 0.5f)};
    const PixelImage* copy = (from.width == to.width && from.height == to.height)
                                 ? nullptr
                                 : _textures.getScaled(piece.texture, from, to.width, to.height);
    if (copy) {
        SoftwareBlitter::blit(*copy, {0, 0, to.width, to.height}, target, to, clip, tint, additive);
    } else {
        SoftwareBlitter::blit(*image, from, target, to, clip, tint, additive);
    }
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0) {
        logError("reading the frame back failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
