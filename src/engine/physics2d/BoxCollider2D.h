#pragma once
#include "engine/physics2d/Collider2D.h"

namespace fb {

/// A rectangle (walls, the board's edges), turned with its object.
class BoxCollider2D : public Collider2D {
    FB_COMPONENT(BoxCollider2D)
public:
    /// Full width and height in local units.
    Vec2 size() const { return size_; }
    /// Both sides above zero; anything else is rejected with a warning.
    void setSize(Vec2 s);

protected:
    std::string sizeProblem(Vec2 scale) const override;
    void makeShapes(const Placement& at, ShapeSink& out) const override;
    void reflect(Reflection& r) override;

private:
    Vec2 size_{1, 1};
};

} // namespace fb
