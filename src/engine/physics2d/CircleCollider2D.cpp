/*
 * Keeps a circle's radius and turns it, with the collider's offset, into one circle in the body's
 * frame.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace fb {

void CircleCollider2D::setRadius(float r) {
    if (!PhysicsShared::accept(who(), "radius", r, radius_, false)) return;
    radius_ = r;
    shapeChanged();
}

std::string CircleCollider2D::sizeProblem(Vec2 scale) const {
    float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Judges the scaled radius: 0.5 under a scale of 0.0001 is 0.00005 and counts as unusable.
    if (!std::isfinite(r) || r <= 1e-4f) return "radius " + std::to_string(r) + " after scale";
    return {};
}

void CircleCollider2D::makeShapes(const Placement& at, ShapeSink& out) const {
    out.circle(at.apply(offset()), radius_ * at.radiusScale);
}

void CircleCollider2D::reflect(Reflection& r) {
    Collider2D::reflect(r);
    r.field("radius", radius_);
}

} // namespace fb
