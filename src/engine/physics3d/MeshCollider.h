#pragma once
#include "engine/physics3d/Collider3D.h"

#include <vector>

namespace fb {

/// The convex hull of a set of points in local units (a unit's model). Concave meshes are wrapped by
/// their hull.
class MeshCollider : public Collider3D {
    FB_COMPONENT(MeshCollider)
public:
    const std::vector<Vec3>& points() const { return points_; }
    /// At least four finite points that span a volume; anything else is rejected with a warning.
    void setPoints(std::vector<Vec3> pts);

    /// The points of a cylinder's rim (`segments` round each end) along `axis` (0 = x, 1 = y, 2 = z).
    static std::vector<Vec3> cylinderPoints(float radius, float height, int segments = 16, int axis = 2);

    std::string sizeProblem(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

protected:
    void reflect(Reflection& r) override;

private:
    std::vector<Vec3> points_{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                              {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                              {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
};

} // namespace fb
