#pragma once
#include "engine/math/Quat.h"

#include <cmath>

namespace fb::pose2d {

/// The turn of a rotation about world z, in radians: the angle of the rotated x axis in the XY plane.
inline float angleAboutZ(const Quat& q) {
    Vec3 x = q * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

/// A rotation of `radians` about z.
inline Quat rotationAboutZ(float radians) {
    float h = radians * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
}

constexpr float RadToDeg = 57.29577951308232f;
constexpr float DegToRad = 0.017453292519943295f;

} // namespace fb::pose2d
