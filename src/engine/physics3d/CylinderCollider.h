#pragma once
#include "engine/physics3d/Collider3D.h"

namespace fb {

/// A flat-ended cylinder along one of the object's axes: a soccer unit is a disc-like cylinder along z.
class CylinderCollider : public Collider3D {
    FB_COMPONENT(CylinderCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Length end to end.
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
    float height_ = 1;
    int direction_ = 1;
};

} // namespace fb
