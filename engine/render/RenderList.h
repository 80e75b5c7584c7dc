// The frame's triangle list: every visible node appends coloured, optionally textured triangles to it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

/** Backend texture handle; 0 means untextured (solid colour). */
using TextureHandle = std::uint32_t;

enum class BlendMode : std::uint8_t { Alpha, Additive };

/** One vertex in design units of the scene, with a byte colour and texture coordinates in [0, 1]. */
struct Vertex {
    float x = 0.0f, y = 0.0f;
    Color4B color;
    float u = 0.0f, v = 0.0f;
};

/** A run of triangles sharing one texture and blend mode. */
struct Batch {
    TextureHandle texture = 0;
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

class RenderList {
  public:
    /** Appends count vertices (a multiple of 3) transformed by `transform`; merges into the last batch
        when texture and blend mode match. */
    void addTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices, std::uint32_t count,
                      const AffineTransform& transform);
    /** Appends a textured quad given by its four corners in local space (bottom-left, bottom-right,
        top-right, top-left) with UV rectangle (u0, v0) top-left to (u1, v1) bottom-right. */
    void addQuad(TextureHandle texture, BlendMode blend, const Vec2 corners[4], float u0, float v0, float u1,
                 float v1, Color4B color, const AffineTransform& transform);
    void clear();
    /** Limits drawing to a rectangle in design units (the visible area); an empty one draws everywhere. */
    void setClipRect(const Rect& clip) { _clip = clip; }
    const Rect& getClipRect() const { return _clip; }

    const std::vector<Vertex>& getVertices() const { return _vertices; }
    const std::vector<Batch>& getBatches() const { return _batches; }
    std::size_t getTriangleCount() const { return _vertices.size() / 3; }

  private:
    Batch& batchFor(TextureHandle texture, BlendMode blend);
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    Rect _clip;
};

}  // namespace engine
