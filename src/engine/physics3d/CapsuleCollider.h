#pragma once
#include "engine/physics3d/Collider3D.h"

namespace fb {

/// A capsule: a cylinder with round ends along one of the object's axes.
class CapsuleCollider : public Collider3D {
    FB_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Total length end to end (at least twice the radius, or it is a sphere).
    float height() const { return height_; }
    void setHeight(float h);
    /// 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

    std::string sizeProblem(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

protected:
    void reflect(Reflection& r) override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

} // namespace fb
