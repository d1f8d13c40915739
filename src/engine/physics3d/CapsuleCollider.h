#pragma once
#include "engine/physics3d/AxialCollider.h"

namespace fb {

/// A capsule: a cylinder with round ends along one of the object's axes. Its height is the total length
/// end to end (at least twice the radius, or it is a sphere).
class CapsuleCollider : public AxialCollider {
    FB_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() : AxialCollider(2, true) {}

    std::string sizeProblem(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

} // namespace fb
