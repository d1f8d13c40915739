#pragma once
#include "engine/physics3d/Collider3D.h"

namespace fb {

/// A box, turned with its object (walls, goal triggers, scene buttons).
class BoxCollider : public Collider3D {
    FB_COMPONENT(BoxCollider)
public:
    /// Full sizes along the object's x, y and z, in local units.
    Vec3 size() const { return size_; }
    /// All above zero; anything else is rejected with a warning.
    void setSize(Vec3 s);

    std::string sizeProblem(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

protected:
    void reflect(Reflection& r) override;

private:
    Vec3 size_{1, 1, 1};
};

} // namespace fb
