/*
 * Keeps a time-ordered queue of positions: a late update drops expired points from the front, then
 * may append the current position at the back.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace fb {

void TrailRenderer::onEnable() {
    // Old points would otherwise be joined to wherever the object is now.
    points_.clear();
}

void TrailRenderer::lateUpdate() {
    double now = time().time();
    while (!points_.empty() && now - points_.front().time > lifetime)
        points_.pop_front();
    if (!emitting) return;
    Vec3 p = transform().position();
    if (points_.empty() || Vec3::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::reflect(Reflection& r) {
    Renderer::reflect(r);
    r.field("emitting", emitting);
    r.field("lifetime", lifetime);
}

} // namespace fb
