#pragma once
#include "engine/math/Vec3.h"

#include <string>
#include <utility>

namespace fb {

/// Checks and scaling shared by the colliders that are round around one of the object's axes (capsule,
/// cylinder): a radius across the axis and a length along it.
class AxialShape {
public:
    /// Whether `axis` names one of the object's axes (0 = x, 1 = y, 2 = z); a wrong one is logged under
    /// `who`.
    static bool acceptDirection(const std::string& who, int axis);
    /// Radius and total length along `axis` under `scale`: the radius follows the larger of the two
    /// scales across the axis, so the shape stays round.
    static std::pair<float, float> scaled(float radius, float height, int axis, Vec3 scale);
};

} // namespace fb
