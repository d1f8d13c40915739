#include "engine/physics3d/CapsuleCollider.h"

#include "engine/log/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

void CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0) {
        Log::warn(who() + ": radius " + std::to_string(r) + " rejected (must be above zero); keeping " +
                  std::to_string(radius_));
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h) || h < 0) {
        Log::warn(who() + ": height " + std::to_string(h) + " rejected (must be 0 or more); keeping " +
                  std::to_string(height_));
        return;
    }
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::warn(who() + ": direction " + std::to_string(axis) + " rejected (0 = x, 1 = y, 2 = z)");
        return;
    }
    direction_ = axis;
    shapeChanged();
}

namespace {
/// Radius and total height of a capsule or cylinder along `axis` under `scale`.
std::pair<float, float> scaled(float radius, float height, int axis, Vec3 scale) {
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return {radius * across, height * s[axis]};
}
} // namespace

std::string CapsuleCollider::sizeProblem(Vec3 scale) const {
    auto [r, h] = scaled(radius_, height_, direction_, scale);
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 1e-4f)
        return "radius " + std::to_string(r) + " after scale";
    return {};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    auto [r, h] = scaled(radius_, height_, direction_, scale);
    float straight = std::max(0.0f, h - 2 * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("radius", radius_);
    r.field("height", height_);
    r.field("direction", direction_);
}

} // namespace fb
