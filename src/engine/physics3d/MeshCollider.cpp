/*
 * Holds a set of local points and wraps them in a Bullet convex hull, with the object's scale
 * worked into each point. New points are tested for number and finiteness when set, and for their
 * extent under the scale when the collider is built.
 */
#include "engine/physics3d/MeshCollider.h"

#include "engine/log/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

void MeshCollider::setPoints(std::vector<Vec3> pts) {
    bool ok = pts.size() >= 4;
    // Extent is not tested here, because it depends on the scale; sizeProblem() judges it.
    for (const Vec3& p : pts)
        ok = ok && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!ok) {
        Log::warn(who() +
                  ": points rejected (at least four finite points are needed); keeping the previous ones");
        return;
    }
    points_ = std::move(pts);
    shapeChanged();
}

std::vector<Vec3> MeshCollider::cylinderPoints(float radius, float height, int segments, int axis) {
    std::vector<Vec3> out;
    segments = std::max(3, segments);
    // The axis indexes p[] below, so it must stay within 0 to 2.
    axis = std::clamp(axis, 0, 2);
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i < segments; ++i) {
            // With 4 segments, radius 1, height 2 and axis 2, i = 1 is a quarter turn and gives
            // about (0, 1, -1) on the first end.
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            float p[3];
            p[axis] = (end ? 0.5f : -0.5f) * height;
            p[(axis + 1) % 3] = radius * std::cos(a);
            p[(axis + 2) % 3] = radius * std::sin(a);
            out.push_back({p[0], p[1], p[2]});
        }
    return out;
}

std::string MeshCollider::sizeProblem(Vec3 scale) const {
    if (points_.size() < 4) return std::to_string(points_.size()) + " points";
    Vec3 lo = points_[0], hi = points_[0];
    for (const Vec3& p : points_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vec3 e = Vec3::scale(hi - lo, scale);
    // A mirroring scale is negative and would turn the extents negative.
    e = {std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)};
    // None of the extents is negative by now, so one infinite or NaN value makes the whole sum
    // non-finite.
    if (!std::isfinite(e.x + e.y + e.z) || e.x <= 1e-4f || e.y <= 1e-4f || e.z <= 1e-4f)
        return "extent (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " + std::to_string(e.z) +
               ") after scale";
    return {};
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds, which are then worked out once for all points.
    for (const Vec3& p : points_)
        hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    hull->recalcLocalAabb();
    // The hull grows outward by its margin; keep it thin so the unit is the size of its mesh.
    hull->setMargin(0.01f);
    return hull;
}

void MeshCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("points", points_);
}

} // namespace fb
