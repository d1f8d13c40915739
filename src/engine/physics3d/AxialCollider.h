#pragma once
#include "engine/physics3d/Collider3D.h"

#include <utility>

namespace fb {

/// Base of the colliders that are round around one of the object's axes (capsule, cylinder): a radius
/// across the axis and a length along it.
class AxialCollider : public Collider3D {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Total length end to end.
    float height() const { return height_; }
    void setHeight(float h);
    /// 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    /// `heightMayBeZero`: whether a height of 0 is accepted (a capsule of height 0 is a sphere).
    AxialCollider(float height, bool heightMayBeZero) : height_(height), heightMayBeZero_(heightMayBeZero) {}

    /// Radius and length along the axis (`lengthFactor` times the height) under `scale`: the radius
    /// follows the larger of the two scales across the axis, so the shape stays round.
    std::pair<float, float> scaled(Vec3 scale, float lengthFactor = 1) const;

    /// Subclasses call this first from their own reflect().
    void reflect(Reflection& r) override;

    float radius_ = 0.5f;
    float height_;
    int direction_ = 1;

private:
    bool heightMayBeZero_;
};

} // namespace fb
