// Design units become pixels with the origin at the top-left, as SDL counts them.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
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
    _batches.swap(_previousBatches);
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
PixelRect boundsOf(const SDL_Vertex* v) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 3; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    // A pixel of margin beyond the corners, for the rounding of the blits and the fillers.
    const float kLimit = 1.0e6f;
    if (!(x0 > -kLimit && x1 < kLimit && y0 > -kLimit && y1 < kLimit))
        return {-1000000, -1000000, 2000000, 2000000};
    const int left = static_cast<int>(std::floor(x0)) - 2, top = static_cast<int>(std::floor(y0)) - 2;
    return {left, top, static_cast<int>(std::ceil(x1)) + 2 - left, static_cast<int>(std::ceil(y1)) + 2 - top};
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0,
            std::max(a.y + a.height, b.y + b.height) - y0};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::max(0, std::min(a.x + a.width, b.x + b.width) - x0),
            std::max(0, std::min(a.y + a.height, b.y + b.height) - y0)};
}
}  // namespace

bool SdlRenderer::findDamage(const FrameTarget& target) {
    if (!_surfaceHoldsLast || _lastSurface != target.pixels || _lastWidth != target.width ||
        _lastHeight != target.height || _lastTextureChanges != _textures.getChangeCount() ||
        _lastClip[0] != _clipX || _lastClip[1] != _clipY || _lastClip[2] != _clipW ||
        _lastClip[3] != _clipH || _lastHasClip != _hasClip || _previousVertices.size() != _vertices.size() ||
        _previousBatches.size() != _batches.size())
        return false;
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const DrawBatch &a = _batches[i], &b = _previousBatches[i];
        if (a.texture != b.texture || a.blend != b.blend || a.first != b.first || a.count != b.count)
            return false;
    }
    _damage.clear();
    const auto add = [&](PixelRect rect) {
        // Merged with every rectangle it meets, so that no pixel is drawn twice.
        for (std::size_t i = 0; i < _damage.size();) {
            if (overlap(_damage[i], rect)) {
                rect = unite(_damage[i], rect);
                _damage[i] = _damage.back();
                _damage.pop_back();
                i = 0;
            } else {
                ++i;
            }
        }
        _damage.push_back(rect);
    };
    const std::size_t triangles = _vertices.size() / 3;
    for (std::size_t k = 0; k < triangles; ++k) {
        const SDL_Vertex* now = &_vertices[3 * k];
        const SDL_Vertex* before = &_previousVertices[3 * k];
        if (std::memcmp(now, before, 3 * sizeof(SDL_Vertex)) == 0) continue;
        add(boundsOf(before));
        add(boundsOf(now));
        if (_damage.size() > kMostDamageRectangles) return false;
    }
    long long area = 0;
    for (PixelRect& rect : _damage) {
        rect = intersect(rect, PixelRect{0, 0, target.width, target.height});
        area += static_cast<long long>(rect.width) * rect.height;
    }
    // Most of the frame changed: drawing it whole costs no more.
    return area * 2 < static_cast<long long>(target.width) * target.height;
}

void SdlRenderer::drawKept(bool mayKeepUnchanged) {
    FrameTarget target;
    const bool direct = frameTarget(target);
    _textures.beginFrame(_density);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // On the software renderer the window's surface still holds the last frame: only the places where the
    // geometry changed are drawn again, all of what lies there, in order.
    _drewOnlyChanges = direct && mayKeepUnchanged && findDamage(target);
    if (_drewOnlyChanges) {
        SDL_RenderFlush(_renderer);
        _queued = false;
        const PixelRect frameClip = _hasClip ? PixelRect{_clipX, _clipY, _clipW, _clipH}
                                             : PixelRect{0, 0, target.width, target.height};
        for (const PixelRect& rect : _damage) {
            if (rect.width <= 0 || rect.height <= 0) continue;
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                std::fill_n(target.pixels + static_cast<std::size_t>(y) * target.pitch + rect.x, rect.width,
                            0xFF000000u);
            }
            const PixelRect clip = intersect(rect, frameClip);
            if (clip.width <= 0 || clip.height <= 0) continue;
            const SDL_Rect sdlClip{clip.x, clip.y, clip.width, clip.height};
            SDL_RenderSetClipRect(_renderer, &sdlClip);
            for (const DrawBatch& batch : _batches) {
                if (batch.count >= 3) drawBatchDirect(batch, target, clip);
            }
            if (_queued) {
                SDL_RenderFlush(_renderer);
                _queued = false;
            }
        }
        rememberSurface(target);
        return;
    }
    _surfaceHoldsLast = false;
    if (direct) {
        SDL_RenderFlush(_renderer);
        for (int y = 0; y < target.height; ++y) {
            std::fill_n(target.pixels + static_cast<std::size_t>(y) * target.pitch, target.width,
                        0xFF000000u);
        }
    } else {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    if (_hasClip) {
        const SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
        SDL_RenderSetClipRect(_renderer, &clip);
    }
    _queued = false;
    const PixelRect frameClip =
        _hasClip ? PixelRect{_clipX, _clipY, _clipW, _clipH} : PixelRect{0, 0, target.width, target.height};
    for (const DrawBatch& batch : _batches) {
        if (batch.count < 3) continue;
        if (direct) {
            drawBatchDirect(batch, target, frameClip);
            continue;
        }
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
    if (direct) {
        if (_queued) {
            SDL_RenderFlush(_renderer);
            _queued = false;
        }
        rememberSurface(target);
    }
}

void SdlRenderer::rememberSurface(const FrameTarget& target) {
    _surfaceHoldsLast = true;
    _lastSurface = target.pixels;
    _lastWidth = target.width;
    _lastHeight = target.height;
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

void SdlRenderer::drawBatchDirect(const DrawBatch& batch, FrameTarget& target, const PixelRect& clip) {
    const PixelImage* image = nullptr;
    if (batch.texture != 0) {
        image = _textures.getPixels(batch.texture);
        if (!image) return;  // gone: skipped, as on the other path
    }
    const bool additive = batch.blend == BlendMode::Additive;
    // Triangles that are no rectangle: shapes of one colour are filled here (SDL's own triangle filler
    // costs several times as much per pixel); the textured rest still goes to SDL, in order with the
    // blits around them.
    auto geometry = [&](int first, int count) {
        if (count < 3) return;
        if (!image && _fillsShapes) {
            fillTriangles(first, count, target, clip, additive);
            return;
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture != 0) {
            texture = _textures.get(batch.texture);
            if (!texture) return;
            SDL_SetTextureBlendMode(texture, toSdl(batch.blend));
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, toSdl(batch.blend));
        }
        drawGeometry(texture, first, count);
    };
    walkBatch(
        _vertices.data(), batch.first, batch.count,
        [&](const SDL_Vertex& corner, const SDL_FRect& dst, float u0, float v0, float u1, float v1) {
            // Whole pixels, the size rounded once, so a sprite keeps its size wherever it stands.
            const int width = static_cast<int>(std::lround(dst.w)),
                      height = static_cast<int>(std::lround(dst.h));
            const PixelRect to{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                               width, height};
            // Outside the clip (most of a frame, when only a changed place is drawn): nothing to look up.
            if (to.x >= clip.x + clip.width || to.x + to.width <= clip.x || to.y >= clip.y + clip.height ||
                to.y + to.height <= clip.y)
                return;
            if (_queued) {
                SDL_RenderFlush(_renderer);
                _queued = false;
            }
            const Tint tint{corner.color.r, corner.color.g, corner.color.b, corner.color.a};
            if (!image) {
                SoftwareBlitter::fill(target, to, clip, tint, additive);
                return;
            }
            const PixelRect from{static_cast<int>(u0 * image->width + 0.5f),
                                 static_cast<int>(v0 * image->height + 0.5f),
                                 static_cast<int>((u1 - u0) * image->width + 0.5f),
                                 static_cast<int>((v1 - v0) * image->height + 0.5f)};
            const PixelImage* copy = (from.width == width && from.height == height)
                                         ? nullptr
                                         : _textures.getScaled(batch.texture, from, width, height);
            if (copy) {
                SoftwareBlitter::blit(*copy, {0, 0, width, height}, target, to, clip, tint, additive);
            } else {
                SoftwareBlitter::blit(*image, from, target, to, clip, tint, additive);
            }
        },
        geometry);
}

void SdlRenderer::fillTriangles(int first, int count, FrameTarget& target, const PixelRect& clip,
                                bool additive) {
    for (int i = first; i + 3 <= first + count; i += 3) {
        const SDL_Vertex* v = &_vertices[i];
        if (!same(v[0].color, v[1].color) || !same(v[0].color, v[2].color)) {
            // A blend of colours across the triangle: SDL's filler shades it.
            SDL_SetRenderDrawBlendMode(_renderer, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            drawGeometry(nullptr, i, 3);
            continue;
        }
        if (_queued) {
            SDL_RenderFlush(_renderer);
            _queued = false;
        }
        // SDL's filler drops the corners' fractions first; so does this one, so that shapes keep the
        // pixels they had.
        const float x[3] = {std::trunc(v[0].position.x), std::trunc(v[1].position.x),
                            std::trunc(v[2].position.x)};
        const float y[3] = {std::trunc(v[0].position.y), std::trunc(v[1].position.y),
                            std::trunc(v[2].position.y)};
        SoftwareBlitter::fillTriangle(target, x, y, clip,
                                      Tint{v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a}, additive);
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
