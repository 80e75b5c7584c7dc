// 2-D value types in design units: point, size, rectangle and affine transform.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance: two points reached by different arithmetic can compare
    // unequal. A zero and a negative zero are equal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    static const Vec2 ZERO;
};
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.0f, 0.0f};

// The origin is the corner with the smallest coordinates, which holds only while width and height
// are not negative. With a negative width the maximum lies below the minimum and containsPoint
// accepts no point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMidY() const { return origin.y + size.height / 2.0f; }

    /** Edges included. */
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless a gap separates the two on one axis. The comparisons are strict, so shared edges
    // count: x ranges 0 to 10 and 10 to 20 intersect if the y ranges meet too.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /** Whether the circle around center overlaps this rectangle (touching counts). */
    bool intersectsCircle(const Vec2& center, float radius) const {
        // Clamping the centre to the rectangle gives the rectangle's nearest point, which is the
        // centre itself when it lies inside. For a 10 by 10 rectangle at the origin and a centre
        // of (13, 14), that is (10, 10), leaving distances of 3 and 4; a radius of 5 just touches.
        float nx = std::fmax(getMinX(), std::fmin(center.x, getMaxX()));
        float ny = std::fmax(getMinY(), std::fmin(center.y, getMaxY()));
        float dx = center.x - nx;
        float dy = center.y - ny;
        // Comparing squares avoids the square root. The sign of the radius is lost by this, so it
        // should not be negative.
        return dx * dx + dy * dy <= radius * radius;
    }
};

/** x' = a·x + c·y + tx, y' = b·x + d·y + ty. */
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /** This transform applied after `first` (first, then this). */
    AffineTransform after(const AffineTransform& first) const {
        // The order matters: translation(10, 0).after(scale(2, 2)) takes x = 3 to 16, while
        // scale(2, 2).after(translation(10, 0)) takes it to 26.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the identity is returned instead, so
        // callers cannot tell this case from the result alone.
        if (det == 0.0f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The new offset is the old one taken through the inverted linear part and negated.
        // Scaling by 2 with tx = 10 inverts to a scale of 0.5 with tx = -5, which takes 16 back to
        // 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

}  // namespace engine
