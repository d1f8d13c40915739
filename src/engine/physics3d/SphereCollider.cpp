/*
 * Builds a Bullet sphere from a local radius times the object's largest scale; the size check uses
 * the same product, so it judges the very radius the shape gets.
 */
#include "engine/physics3d/SphereCollider.h"

#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

void SphereCollider::setRadius(float r) {
    if (!PhysicsShared::accept(who(), "radius", r, radius_, false)) return;
    radius_ = r;
    shapeChanged();
}

namespace {
float largest(Vec3 s) {
    // Signs are dropped, so a mirrored scale of (-2, 1, 1) gives 2.
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
} // namespace

std::string SphereCollider::sizeProblem(Vec3 scale) const {
    float r = radius_ * largest(scale);
    // NaN and infinity both fail the <= test, hence the separate finite check.
    if (!std::isfinite(r) || r <= 1e-4f) return "radius " + std::to_string(r) + " after scale";
    return {};
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(radius_ * largest(scale));
}

void SphereCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("radius", radius_);
}

} // namespace fb
