// Geometry and colour types shared by the whole engine.
// Design space: origin bottom left, y up, units are design points.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pn {

// Supplies small value types for points, boxes, affine transforms, colours and blend factors, with
// the arithmetic inline. Points and boxes pass through Affine, which composes, inverts and applies
// transforms; a rectangle comes back as the upright box around its moved corners. Colours are held
// as bytes or as floats, and the conversions between the two use 255 as full scale. Nothing here
// keeps shared state, so the one order that matters is testing a transform for invertibility
// before inverting it.
constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) {
    return d * kPi / 180.0f;
}
inline float radToDeg(float r) {
    return r * 180.0f / kPi;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so two results that differ only by rounding
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    // Sizes are stored as given; a negative width is not normalised and puts maxX() left of
    // minX().
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Inclusive on every edge. An empty box (a node at scale 0, an image-less sprite) contains nothing.
    bool containsPoint(Vec2 p) const {
        if (size.width <= 0 || size.height <= 0) return false;
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Boxes that merely touch intersect; only a box strictly beside the other does not.
    bool intersectsRect(const Rect& r) const {
        // Unlike containsPoint, this does not reject empty boxes: a 0 x 0 box at (5, 5) intersects
        // a 10 x 10 box at the origin.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    bool operator==(const Rect&) const = default;
};

// Column-vector affine transform: [a c tx; b d ty; 0 0 1].
struct Affine {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` (y up).
    static Affine rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        // A quarter turn has cs = 0 and sn = 1, so (1, 0) goes to (0, 1).
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes (1, 0) to (12, 0), while the
        // reverse product takes it to (22, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, so offsets and directions turn and scale but do not shift.
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    bool invertible() const {
        float det = determinant();
        // A uniform scale s has determinant s * s, so 0.001 passes and 0 fails; the finite test
        // also rejects NaN and infinity.
        return std::isfinite(det) && std::fabs(det) > 1e-12f;
    }
    // Caller checks invertible() first.
    Affine inverse() const {
        float det = determinant();
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone after the linear part: scale 2 with tx = 10 gives ia = 0.5 and a
        // new tx of -5, so 12 maps back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box around the transformed rectangle.
    Rect applyRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                     apply({r.maxX(), r.maxY()})};
        // All four corners are needed because rotation can make any of them extreme: a 4 x 2 box
        // at the origin turned 90 degrees becomes x -2..0, y 0..4.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color4B toBytes() const {
        // Clamping comes first because casting an out-of-range float to uint8_t is undefined;
        // adding 0.5 rounds to nearest, so 0.5 gives 128.
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
    // Multiplies per channel without clamping; opaque white leaves the other colour unchanged.
    Color4F operator*(const Color4F& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline Color4F toColor4F(Color4B c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Blend function as the GL enums that particle and skeleton files carry.
struct BlendFunc {
    uint32_t src = 770;  // GL_SRC_ALPHA
    uint32_t dst = 771;  // GL_ONE_MINUS_SRC_ALPHA
    static constexpr uint32_t kZero = 0, kOne = 1, kSrcAlpha = 770, kOneMinusSrcAlpha = 771, kDstColor = 774;
    static BlendFunc alpha() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    // The destination is kept in full, so drawing can only add light.
    static BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // For colours already multiplied by their alpha; kSrcAlpha here would apply alpha twice and
    // darken soft edges.
    static BlendFunc premultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static BlendFunc multiply() { return {kDstColor, kOneMinusSrcAlpha}; }
    bool operator==(const BlendFunc&) const = default;
};

// One vertex of a textured triangle, in whatever space the producer states.
struct Vertex {
    Vec2 pos;
    Vec2 uv;  // 0..1, v down the image
    Color4B color;
};

}  // namespace pn
