/*
 * Gathers a frame's vertices in one array and describes them by batches, each a contiguous range
 * of it. Both add methods get the current batch from batchFor, append their vertices and then
 * raise its count.
 */
#include "engine/render/RenderList.h"

namespace engine {

Batch& RenderList::batchFor(TextureHandle texture, BlendMode blend) {
    // Only the last batch is compared, which keeps drawing in call order: textures A, A, B, A give
    // three batches.
    if (_batches.empty() || _batches.back().texture != texture || _batches.back().blend != blend) {
        Batch batch;
        batch.texture = texture;
        batch.blend = blend;
        batch.firstVertex = static_cast<std::uint32_t>(_vertices.size());
        _batches.push_back(batch);
    }
    return _batches.back();
}

void RenderList::addTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                              std::uint32_t count, const AffineTransform& t) {
    if (count == 0) return;
    // The reference stays valid through the loop because only _vertices grows there, not _batches.
    Batch& batch = batchFor(texture, blend);
    for (std::uint32_t i = 0; i < count; ++i) {
        Vertex v = vertices[i];
        Vec2 p = t.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        _vertices.push_back(v);
    }
    batch.vertexCount += count;
}

void RenderList::addQuad(TextureHandle texture, BlendMode blend, const Vec2 corners[4], float u0, float v0,
                         float u1, float v1, Color4B color, const AffineTransform& t) {
    Batch& batch = batchFor(texture, blend);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = t.apply(corners[i]);
    const float us[4] = {u0, u1, u1, u0};
    // Corners start at the bottom left while v0 is the top edge, so the first two take v1.
    const float vs[4] = {v1, v1, v0, v0};
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) _vertices.push_back(Vertex{p[i].x, p[i].y, color, us[i], vs[i]});
    batch.vertexCount += 6;
}

void RenderList::clear() {
    _vertices.clear();
    _batches.clear();
}

}  // namespace engine
