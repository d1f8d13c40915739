/*
 * Keeps a box's local sizes and builds a Bullet box from them under the object's scale. setSize
 * refuses bad sides before it stores them, then reports the change through shapeChanged.
 * sizeProblem and makeShape share extents, so the size that is checked is the size that is built.
 */
#include "engine/physics3d/BoxCollider.h"

#include "engine/log/Log.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

void BoxCollider::setSize(Vec3 s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) || s.x <= 0 || s.y <= 0 ||
        s.z <= 0) {
        Log::warn(who() + ": size (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
                  std::to_string(s.z) +
                  ") rejected (every side must be above zero); keeping the previous size");
        return;
    }
    size_ = s;
    shapeChanged();
}

namespace {
Vec3 extents(Vec3 size, Vec3 scale) {
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y), size.z * std::fabs(scale.z)};
}
} // namespace

// An empty string means the size is usable. A size that setSize accepted can still fail here: side
// 1 under scale 0 gives 0, below the 1e-4 limit.
std::string BoxCollider::sizeProblem(Vec3 scale) const {
    Vec3 e = extents(size_, scale);
    bool ok = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z) && e.x > 1e-4f && e.y > 1e-4f &&
              e.z > 1e-4f;
    if (ok) return {};
    return "size (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " + std::to_string(e.z) +
           ") after scale";
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    // btBoxShape takes half extents: side 2 under scale -3 gives 6, then 3.
    Vec3 e = extents(size_, scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(e.x, e.y, e.z));
}

void BoxCollider::reflect(Reflection& r) {
    Collider3D::reflect(r);
    r.field("size", size_);
}

} // namespace fb
