/*
 * Represents rotations as quaternions and converts them to and from axis-angle, Euler and
 * look-direction forms. Products compose like matrices, with the right operand applied first, and
 * multiplying by a Vec3 rotates that vector. Rotation and inverse() use shortcuts that hold only
 * at unit length; normalized() restores it when rounding has built up.
 */
#pragma once
#include "engine/math/Vec3.h"

#include <cmath>

namespace fb {

/// A unit quaternion for rotations. Euler angles are in degrees, applied Z, then X, then Y (the usual
/// order for a Y-up world), so a 2D rotation is simply the Z angle.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {}; }
    static Quat axisAngle(const Vec3& axis, float degrees) {
        Vec3 a = axis.normalized();
        // A quaternion stores half the turn. For 90 degrees about Z, h is 45 degrees and the
        // result is about (0, 0, 0.707, 0.707).
        float h = degrees * 0.5f * 3.14159265358979f / 180.0f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
    }
    static Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }
    /// Euler angles in degrees (0..360) that euler() turns back into this rotation.
    Vec3 eulerAngles() const {
        auto wrap = [](float d) {
            // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next
            // line.
            d = std::fmod(d, 360.0f);
            return d < 0 ? d + 360.0f : d;
        };
        const float rad = 180.0f / 3.14159265358979f;
        float sinx = 2 * (w * x - y * z);
        // Rounding can push the sine slightly past 1, where asin would return NaN; the pitch is
        // then pinned to 90 degrees with the matching sign.
        float ex = std::fabs(sinx) >= 1 ? std::copysign(90.0f, sinx) : std::asin(sinx) * rad;
        float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * rad;
        float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * rad;
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v using two cross products, which equals q * v * inverse(q) for a unit quaternion
    // without the full products.
    constexpr Vec3 operator*(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at unit length.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // An all-zero quaternion has no direction to keep, so it becomes the identity.
        return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    /// A rotation that turns +Z towards `forward` with `up` kept as close to up as possible.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
    static Quat slerp(const Quat& a, const Quat& b, float t);
};

inline Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() == 0) return {};
    Vec3 r = Vec3::cross(up, f).normalized();
    // Forward is parallel to up, so the cross product vanished. With the default up, X is still
    // perpendicular to forward and completes the basis.
    if (r.sqrLength() == 0) r = {1, 0, 0};
    Vec3 u = Vec3::cross(f, r);
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Converts the basis (columns r, u, f) to a quaternion. Each branch makes s four times a
    // component known to be large, which keeps the divisions away from zero. Facing -Z gives a
    // trace of -1 and m11 = 1, so the third branch runs with s = 4 and yields (0, 1, 0, 0), a half
    // turn about Y.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

inline Quat Quat::slerp(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one end makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal ends sin(th) approaches zero and the weights below would lose precision or
    // divide by zero. A straight blend, normalised, is practically the same over so small an arc.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

} // namespace fb
