/*
 * Holds the radius, height and axis shared by round colliders and turns them into world sizes.
 * Each setter validates first, then stores, then calls shapeChanged(), so a rejected value neither
 * alters the collider nor triggers a rebuild.
 */
#include "engine/physics3d/AxialCollider.h"

#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fb {

void AxialCollider::setRadius(float r) {
    if (!PhysicsShared::accept(who(), "radius", r, radius_, false)) return;
    radius_ = r;
    shapeChanged();
}

void AxialCollider::setHeight(float h) {
    if (!PhysicsShared::accept(who(), "height", h, height_, heightMayBeZero_)) return;
    height_ = h;
    shapeChanged();
}

void AxialCollider::setDirection(int axis) {
    // The axis later indexes a three-element array in scaled(), so nothing outside 0 to 2 may be
    // stored.
    if (axis < 0 || axis > 2) {
        Log::warn(who() + ": direction " + std::to_string(axis) + " rejected (0 = x, 1 = y, 2 = z)");
        return;
    }
    direction_ = axis;
    shapeChanged();
}

// Mirrored (negative) scales count by their size. With direction 1, radius 0.5, height 2 and scale
// (2, 3, -1), the result is radius 0.5 * 2 = 1 and length 2 * 3 = 6.
std::pair<float, float> AxialCollider::scaled(Vec3 scale, float lengthFactor) const {
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    return {radius_ * across, height_ * lengthFactor * s[direction_]};
}

void AxialCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("radius", radius_);
    r.field("height", height_);
    r.field("direction", direction_);
}

} // namespace fb
