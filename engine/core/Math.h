/*
 * Plain float value types and the 2D affine map that places them. Vectors, colours and rectangles
 * are passed and returned by value, and their arithmetic works component by component.
 * Affine2D::TRS builds a map from position, angle and scale, operator* chains maps from child to
 * parent, and Inverse takes points back. Depth is only ever added or negated, so rotation and
 * scale leave it alone.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles. Included
// nearly everywhere, so it keeps to <cmath>: the few bounds it needs are written out.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_)
        : x(x_)
        , y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Exact comparison of both components; for computed values, math::Approximately allows for
    // rounding.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0)
        : x(x_)
        , y(y_)
        , z(z_) {}
    constexpr Vector3(Vector2 v)
        : x(v.x)
        , y(v.y)
        , z(0) {} // NOLINT: implicit like the 2D engines do
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

/// Linear RGBA in 0..1.
struct Color {
    // The default is opaque white, which leaves a colour unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        // Clamping t keeps the result between a and b: t = 1.5 gives b, and t = 0.5 between r =
        // 0.2 and r = 0.6 gives 0.4.
        t = t < 0 ? 0.f : t > 1 ? 1.f : t;
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 p) const {
        // All four edges count as inside, so two rectangles that touch both contain a point on the
        // shared edge. A negative width or height contains nothing.
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

namespace math {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
inline bool Approximately(float a, float b) {
    const float fa = std::fabs(a), fb = std::fabs(b);
    // The tolerance grows with the larger operand but never drops below 1e-5, so the relative part
    // takes over above a magnitude of 10. At 1000 it is 0.001, so 1000 and 1000.0005 count as
    // equal.
    const float relative = 1e-6f * (fa < fb ? fb : fa);
    return std::fabs(a - b) <= (relative < 1e-5f ? 1e-5f : relative);
}
} // namespace math

/// A 2D affine map (rotation about z, scale, translation) with z carried along;
/// enough for a side-view game where depth only orders drawing.
struct Affine2D {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    static Affine2D TRS(Vector3 t, float degreesZ, Vector3 s) {
        float r = degreesZ * math::Deg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        // Scale acts first, then rotation, then translation. With 90 degrees and scale (2, 1) the
        // x axis lands on about (0, 2). The z of the scale is not used.
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
    }
    // The right-hand map is applied first, so a parent goes on the left. A parent with scale 2 at
    // x = 10 times a child at x = 3 gives tx = 2 * 3 + 10 = 16.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, o.tz + tz};
    }
    Vector3 TransformPoint(Vector3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
    }
    // Directions and sizes take rotation and scale but no translation.
    Vector3 TransformVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, v.z}; }
    // Area factor of the map: negative when it mirrors, zero when a scale axis is zero.
    float Determinant() const { return a * d - b * c; }
    /// Inverse; a degenerate map (zero scale) inverts to identity rather than to infinities.
    Affine2D Inverse() const {
        float det = Determinant();
        // Only the 2x2 part falls back to identity; the translation is still undone.
        if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty, -tz};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset has to pass through the inverted 2x2 part before it is negated. Scale 2 with
        // tx = 10 gives ia = 0.5 and tx = -5, so 16 maps back to 8 - 5 = 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
};

} // namespace engine
