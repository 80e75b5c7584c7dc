/*
 * Turns shapes into plain triangles as they are asked for and keeps them in one vertex list until
 * clear(). Discs and segment caps share addFan(), and every shape ends in addTriangle(). draw()
 * hands the whole list over in one call, going through a tinted copy when the node has a colour or
 * opacity of its own.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Trigonometry.h"

namespace engine {

namespace {
Color4B toBytes(const Color4F& c) {
    // Half is added because the cast drops the fraction: 0.5 gives 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
int segmentsFor(float radius, float sweep) {
    // Clamped as a float: a huge radius does not fit an int.
    const int full = static_cast<int>(std::clamp(radius * 3.0f, 12.0f, 48.0f));
    // The full circle's count is scaled by the share swept: radius 10 gives 30, so a half disc
    // gets 15. The radius must not be NaN, which the clamp lets through to the cast.
    return std::max(3, static_cast<int>(std::ceil(full * sweep / 6.2831855f)));
}
}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    return createAutoreleased<DrawNode>(defaultLineWidth);
}

bool DrawNode::init(float defaultLineWidth) {
    setAnchorPoint(Vec2::ZERO);
    _lineWidth = defaultLineWidth;
    return true;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    _vertices.push_back({a.x, a.y, color, 0, 0});
    _vertices.push_back({b.x, b.y, color, 0, 0});
    _vertices.push_back({c.x, c.y, color, 0, 0});
}

void DrawNode::addFan(const Vec2& centre, float radius, float startAngle, float sweep, const Color4B& color) {
    // A radius computed from a degenerate pull can be NaN or infinite: no disc has that size.
    if (!std::isfinite(radius)) return;
    const int n = segmentsFor(radius, sweep);
    Vec2 prev(centre.x + radius * cosine(startAngle), centre.y + radius * sine(startAngle));
    for (int i = 1; i <= n; ++i) {
        // Each angle is worked out from the start rather than by adding steps, so rounding errors
        // do not pile up along the arc.
        const float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(n);
        Vec2 next(centre.x + radius * cosine(a), centre.y + radius * sine(a));
        addTriangle(centre, prev, next, color);
        prev = next;
    }
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    addFan(position, radius, 0.0f, 6.2831855f, toBytes(color));
    ++_shapeCount;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!std::isfinite(radius)) return;
    const Color4B c = toBytes(color);
    const Vec2 d = to - from;
    const float len = d.length();
    // atan2 from the engine's arc cosine, so that a shape has the same vertices on every platform.
    const float angle = len > 0.0f ? std::copysign(arcCosine(std::clamp(d.x / len, -1.0f, 1.0f)), d.y) : 0.0f;
    // Points to the left of the direction of travel and is as long as the half-width: for a
    // segment along +x it is (0, radius).
    const Vec2 n(-sine(angle) * radius, cosine(angle) * radius);
    if (len > 0.0f) {
        addTriangle(from + n, from - n, to - n, c);
        addTriangle(from + n, to - n, to + n, c);
    }
    // Round caps: half discs facing away from the segment.
    addFan(from, radius, angle + 1.5707964f, 3.1415927f, c);
    // With no length the angle is 0 and the two halves meet as one full disc, so a single point
    // still shows as a dot.
    addFan(to, radius, angle - 1.5707964f, 3.1415927f, c);
    ++_shapeCount;
}

void DrawNode::drawPolygon(const Vec2* v, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!v || count < 3) return;
    const Color4B f = toBytes(fill);
    if (f.a > 0) {
        // A fan around the first corner: four corners give triangles 0-1-2 and 0-2-3, which is why
        // the outline has to be convex.
        for (int i = 1; i + 1 < count; ++i) addTriangle(v[0], v[i], v[i + 1], f);
    }
    const Color4B b = toBytes(border);
    if (borderWidth > 0.0f && b.a > 0) {
        const float half = borderWidth / 2.0f;
        for (int i = 0; i < count; ++i) {
            const Vec2& p = v[i];
            const Vec2& q = v[(i + 1) % count];
            const Vec2 d = q - p;
            const float len = d.length();
            // A repeated point makes an edge without direction, and the lines below would divide
            // by zero.
            if (len <= 0.0f) continue;
            const Vec2 n(-d.y / len * half, d.x / len * half);
            // Half the border lies on each side of the edge: from (0, 0) to (10, 0) with width 2,
            // the strip runs from (-1, -1) to (11, 1).
            const Vec2 e(d.x / len * half, d.y / len * half);
            // Each edge is extended by half the width so that corners close.
            addTriangle(p - e + n, p - e - n, q + e - n, b);
            addTriangle(p - e + n, q + e - n, q + e + n, b);
        }
    }
    ++_shapeCount;
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, toBytes(color));
    ++_shapeCount;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Color4B c = toBytes(color);
    const Vec2 a = origin, b(destination.x, origin.y), d(origin.x, destination.y), e = destination;
    addTriangle(a, b, e, c);
    addTriangle(a, e, d, c);
    ++_shapeCount;
}

void DrawNode::clear() {
    _vertices.clear();
    _shapeCount = 0;
}

void DrawNode::draw(RenderList& list, const AffineTransform& transform) {
    if (_vertices.empty()) return;
    const std::uint8_t opacity = getOpacity();
    const Color3B& color = getColor();
    if (opacity == 255 && color == Color3B::WHITE) {
        list.addTriangles(0, BlendMode::Alpha, _vertices.data(), static_cast<std::uint32_t>(_vertices.size()),
                          transform);
        return;
    }
    // The stored colours must stay as given: tinted in place, they would be tinted again at every
    // draw.
    _scratch = _vertices;
    for (Vertex& v : _scratch) v.color = tint(v.color, color, opacity);
    list.addTriangles(0, BlendMode::Alpha, _scratch.data(), static_cast<std::uint32_t>(_scratch.size()),
                      transform);
}

}  // namespace engine
