/*
 * Turns a local width, height and offset into a four-point polygon for the physics world. A size
 * change is validated, stored and then reported through shapeChanged(), so the shape is rebuilt
 * from the new value.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/log/Log.h"

#include <cmath>

namespace fb {

void BoxCollider2D::setSize(Vec2 s) {
    // The finite test is needed for NaN, which would pass both comparisons with zero.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || s.x <= 0 || s.y <= 0) {
        Log::warn(who() + ": size (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                  ") rejected (both sides must be above zero); keeping the previous size");
        return;
    }
    size_ = s;
    shapeChanged();
}

std::string BoxCollider2D::sizeProblem(Vec2 scale) const {
    // Absolute values let a mirrored object keep its collider. A side of 1 under scale 0.005 comes
    // to 0.005 and is refused.
    float w = size_.x * std::fabs(scale.x), h = size_.y * std::fabs(scale.y);
    // Box2D welds polygon points closer than half its linear slop; keep well clear of that.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.01f || h <= 0.01f)
        return "size (" + std::to_string(w) + ", " + std::to_string(h) + ") after scale";
    return {};
}

void BoxCollider2D::makeShapes(const Placement& at, ShapeSink& out) const {
    // Corners run counter-clockwise from the lower left in local space, each mapped separately so
    // that rotation and uneven scale carry over.
    Vec2 c = offset(), h = size_ * 0.5f;
    Vec2 pts[4] = {at.apply({c.x - h.x, c.y - h.y}), at.apply({c.x + h.x, c.y - h.y}),
                   at.apply({c.x + h.x, c.y + h.y}), at.apply({c.x - h.x, c.y + h.y})};
    out.polygon(pts, 4);
}

void BoxCollider2D::reflect(Reflection& r) {
    Collider2D::reflect(r);
    r.field("size", size_);
}

} // namespace fb
