#pragma once
#include "engine/physics3d/Collider3D.h"

namespace fb {

/// A sphere (the ball). Its radius scales with the largest of the object's scales.
class SphereCollider : public Collider3D {
    FB_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    /// Local units, above zero; anything else is rejected with a warning.
    void setRadius(float r);

    std::string sizeProblem(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

protected:
    void reflect(Reflection& r) override;

private:
    float radius_ = 0.5f;
};

} // namespace fb
