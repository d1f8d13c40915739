/*
 * Stateless axis check and size scaling for round shapes; scaled() indexes by axis unchecked, so
 * the axis must pass acceptDirection() first.
 */
#include "engine/physics3d/AxialShape.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace fb {

bool AxialShape::acceptDirection(const std::string& who, int axis) {
    if (axis >= 0 && axis <= 2) return true;
    Log::warn(who + ": direction " + std::to_string(axis) + " rejected (0 = x, 1 = y, 2 = z)");
    return false;
}

std::pair<float, float> AxialShape::scaled(float radius, float height, int axis, Vec3 scale) {
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The modulo picks the other two axes: for axis 0 and scale (2, 1, 3) the radius grows by 3
    // and the height by 2.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return {radius * across, height * s[axis]};
}

} // namespace fb
