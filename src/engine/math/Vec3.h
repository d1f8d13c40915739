/*
 * Provides the vector arithmetic, products, distances and interpolation that the quaternion and
 * matrix types build on. Everything works on plain values without shared state; only the compound
 * assignments change their object. Functions that divide by a length handle a zero one explicitly,
 * whereas operator/ leaves the divisor to its caller.
 */
#pragma once
#include "engine/math/Vec2.h"

#include <cmath>

namespace fb {

/// A 3D vector of floats.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never turns into a Vec3 unnoticed.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Exact comparison of components; use approxEqual for the "vector equality" of positions.
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; enough for comparing lengths or testing for zero.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Vectors no longer than 0.00001 become zero instead of being blown up or turning into NaN.
    // Quat::lookRotation tests for that zero result.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : Vec3{};
    }
    static constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the operands negates the result: X cross Y is +Z, Y cross X is
    // -Z.
    static constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    /// The unsigned angle between two directions, in degrees (0 to 180); 0 when either is zero.
    static float angle(const Vec3& a, const Vec3& b) {
        float la = a.length(), lb = b.length();
        if (la <= 0 || lb <= 0) return 0;
        float c = dot(a, b) / (la * lb);
        // Rounding can take the cosine of parallel vectors just outside -1..1, where acos returns
        // NaN, hence the clamp. The factor is 180 / pi.
        return std::acos(c < -1 ? -1 : (c > 1 ? 1 : c)) * 57.29577951f;
    }
    /// Unclamped linear interpolation.
    static constexpr Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    /// Positions count as equal when closer than 0.00001 (the game's "vector equality").
    static bool approxEqual(const Vec3& a, const Vec3& b) { return distance(a, b) < 1e-5f; }
    static Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
        Vec3 d = to - from;
        float l = d.length();
        // Returns the target itself when it is within reach, so repeated calls arrive exactly and
        // never overshoot: from 0 to 10 in steps of 3 gives 3, 6, 9, 10. A negative maxStep moves
        // away, and the zero test then prevents a division by zero.
        return (l <= maxStep || l == 0) ? to : from + d / l * maxStep;
    }
};

} // namespace fb
