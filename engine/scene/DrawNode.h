// A node that draws shapes given in its local space: dots, round-capped segments, polygons, triangles and
// rectangles. Its opacity scales the alpha of everything it draws.
#pragma once

#include <vector>

#include "engine/render/RenderList.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
  public:
    static DrawNode* create(float defaultLineWidth = 2.0f);
    bool init(float defaultLineWidth);

    /** A filled disc of `radius` design units. */
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    /** A line of half-width `radius` with round caps. */
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /** A convex polygon filled with `fill` and outlined with a border `borderWidth` wide. */
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    /** A filled axis-aligned rectangle between two opposite corners. */
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /** Forgets every shape. */
    void clear();
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    /** Number of shapes drawn since the last clear. */
    std::size_t getShapeCount() const { return _shapeCount; }
    std::size_t getVertexCount() const { return _vertices.size(); }

    void draw(RenderList& list, const AffineTransform& transform) override;

  private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addFan(const Vec2& centre, float radius, float startAngle, float sweep, const Color4B& color);

    std::vector<Vertex> _vertices;
    std::vector<Vertex> _scratch;
    float _lineWidth = 2.0f;
    std::size_t _shapeCount = 0;
};

}  // namespace engine
