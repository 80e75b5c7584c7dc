// Design units become pixels with the origin at the top-left, as SDL counts them.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlTextureStore.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextureStore& textures)
    : _renderer(renderer), _textures(textures) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::draw(const RenderList& list, const AffineTransform& t) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    const float flipHeight = static_cast<float>(outputHeight);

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
    _hasFrame = true;
    drawKept();
}

void SdlRenderer::redraw() {
    if (_hasFrame) drawKept();
}

void SdlRenderer::drawKept() {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    for (const DrawBatch& batch : _batches) {
        if (batch.count < 3) continue;
        const SDL_BlendMode mode = toSdl(batch.blend);
        SDL_Texture* texture = nullptr;
        if (batch.texture != 0) {
            texture = _textures.get(batch.texture);
            // A texture that is gone is skipped rather than drawn as a solid block.
            if (!texture) continue;
            SDL_SetTextureBlendMode(texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, mode);
        }
        if (SDL_RenderGeometry(_renderer, texture, &_vertices[batch.first], batch.count, nullptr, 0) != 0 &&
            !_reportedDrawError) {
            _reportedDrawError = true;  // once: it would fail the same way every frame
            logError("drawing a batch failed: %s", SDL_GetError());
        }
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
