/*
 * Checks a capsule's scaled size and builds the matching Bullet shape for its axis.
 */
#include "engine/physics3d/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

std::string CapsuleCollider::sizeProblem(Vec3 scale) const {
    auto [r, h] = scaled(scale);
    // Height is checked only for being finite, because a short or zero one still gives a valid
    // sphere.
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 1e-4f)
        return "radius " + std::to_string(r) + " after scale";
    return {};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    auto [r, h] = scaled(scale);
    // Bullet's capsule height leaves out the round ends: radius 0.5 and height 2 give 1, while
    // height 0.6 would give -0.4 and is clamped to 0.
    float straight = std::max(0.0f, h - 2 * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

} // namespace fb
