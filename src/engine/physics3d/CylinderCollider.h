#pragma once
#include "engine/physics3d/AxialCollider.h"

namespace fb {

/// A flat-ended cylinder along one of the object's axes: a soccer unit is a disc-like cylinder along z.
class CylinderCollider : public AxialCollider {
    FB_COMPONENT(CylinderCollider)
public:
    CylinderCollider() : AxialCollider(1, false) {}

    std::string sizeProblem(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

} // namespace fb
