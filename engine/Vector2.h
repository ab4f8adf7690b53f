/*
 * Plain float arithmetic on an x/y pair, usable in constant expressions except where a square root
 * is taken; the compound operators and Distance are built on + and -, so a change to those reaches
 * them too.
 */
#pragma once
// A 2D vector of floats: anchored positions, sizes, pivots, screen points.
#include <cmath>

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    // Compares the floats exactly, with no tolerance: results that differ by rounding are unequal.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // `t` is not clamped: from x = 0 to x = 10, 0.5 gives 5 and 1.5 overshoots to 15.
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    static float Distance(const Vector2& a, const Vector2& b) { return (b - a).Magnitude(); }
};
