#pragma once
#include "engine/physics2d/Collider2D.h"

namespace fb {

/// A circle (the discs, the striker, the pockets). Its radius scales with the larger of the object's x and
/// y scale.
class CircleCollider2D : public Collider2D {
    FB_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    /// Local units, above zero; anything else is rejected with a warning.
    void setRadius(float r);

protected:
    std::string sizeProblem(Vec2 scale) const override;
    void makeShapes(const Placement& at, ShapeSink& out) const override;
    void reflect(Reflection& r) override;

private:
    float radius_ = 0.5f;
};

} // namespace fb
