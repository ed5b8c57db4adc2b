/*
 * Plain value types for positions, colours and rectangles; vector arithmetic works component by
 * component.
 */
#pragma once
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    // Exact float comparison with no tolerance: values that differ only by rounding are unequal,
    // and a NaN component equals nothing.
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle in fractions of a sprite (clip rectangles) or in pixels (viewports).
struct Rect {
    // Read as fractions, the default is the whole sprite: origin 0, 0 and size 1 by 1.
    float x = 0, y = 0, w = 1, h = 1;
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
