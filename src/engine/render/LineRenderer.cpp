/*
 * Holds the points and widths of a line, hands the points out in world space whichever space they
 * are stored in, and exposes its settings for reflection.
 */
#include "engine/render/LineRenderer.h"

#include "engine/base/Assert.h"
#include "engine/core/Transform.h"

namespace fb {

LineRenderer::LineRenderer() : positions_(2) {}

void LineRenderer::setPositionCount(int n) {
    // Points below the new count keep their values when the list grows or shrinks.
    positions_.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

void LineRenderer::setPosition(int i, const Vec3& p) {
    FB_ASSERT(i >= 0 && i < positionCount(),
              "LineRenderer::setPosition index out of range; call setPositionCount first");
    positions_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    FB_ASSERT(i >= 0 && i < positionCount(), "LineRenderer::getPosition index out of range");
    return positions_[static_cast<size_t>(i)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    // World points are returned as a copy, untouched by the object's transform.
    if (useWorldSpace) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    // The matrix is fetched once and applied to every point, in order.
    Mat4 m = transform().localToWorld();
    for (auto& p : positions_)
        out.push_back(m.transformPoint(p));
    return out;
}

void LineRenderer::reflect(Reflection& r) {
    Renderer::reflect(r);
    r.field("positions", positions_);
    r.field("startWidth", startWidth);
    r.field("endWidth", endWidth);
    r.field("useWorldSpace", useWorldSpace);
}

} // namespace fb
