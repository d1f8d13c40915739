/*
 * Checks the points of a chain of segments and hands each neighbouring pair to the sink as one
 * edge. A segment shorter than the minimum after placement is skipped, and the size check passes
 * as soon as one scaled segment is long enough.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/log/Log.h"

#include <cmath>

namespace fb {

namespace {
constexpr float MinSegment = 0.005f;
}

void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
    bool ok = pts.size() >= 2;
    for (Vec2 p : pts)
        ok = ok && std::isfinite(p.x) && std::isfinite(p.y);
    if (!ok) {
        Log::warn(who() +
                  ": points rejected (at least two finite points are needed); keeping the previous ones");
        return;
    }
    points_ = std::move(pts);
    shapeChanged();
}

std::string EdgeCollider2D::sizeProblem(Vec2 scale) const {
    for (size_t i = 1; i < points_.size(); ++i) {
        Vec2 d = points_[i] - points_[i - 1];
        // Each axis is scaled before measuring: a segment (1, 0) at x scale 0.001 is 0.001 long,
        // too short to count.
        if (Vec2{d.x * scale.x, d.y * scale.y}.length() >= MinSegment) return {};
    }
    return "no segment of length " + std::to_string(MinSegment) + " or more after scale";
}

void EdgeCollider2D::makeShapes(const Placement& at, ShapeSink& out) const {
    for (size_t i = 1; i < points_.size(); ++i) {
        Vec2 a = at.apply(points_[i - 1] + offset()), b = at.apply(points_[i] + offset());
        if ((b - a).length() >= MinSegment) out.edge(a, b);
    }
}

void EdgeCollider2D::reflect(Reflection& r) {
    Collider2D::reflect(r);
    r.field("points", points_);
}

} // namespace fb
