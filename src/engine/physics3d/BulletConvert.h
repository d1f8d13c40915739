/*
 * Converts vectors and quaternions component by component in both directions, keeping the x, y, z,
 * w order that both sides use.
 */
#pragma once
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <btBulletDynamicsCommon.h>

namespace fb {

/// Vectors and rotations between the engine and Bullet.
inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
    // Bullet's scalar is double in double-precision builds, hence the explicit narrowing.
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat toQuat(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

} // namespace fb
