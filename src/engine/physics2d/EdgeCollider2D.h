#pragma once
#include "engine/physics2d/Collider2D.h"

#include <vector>

namespace fb {

/// A chain of line segments through its points (local units, the offset added), solid from both sides.
/// Good for walls and open outlines. Segments shorter than 0.005 units are skipped.
class EdgeCollider2D : public Collider2D {
    FB_COMPONENT(EdgeCollider2D)
public:
    const std::vector<Vec2>& points() const { return points_; }
    /// At least two points, all finite; anything else is rejected with a warning.
    void setPoints(std::vector<Vec2> pts);

protected:
    std::string sizeProblem(Vec2 scale) const override;
    void makeShapes(const Placement& at, ShapeSink& out) const override;
    void reflect(Reflection& r) override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace fb
