#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace fb {

void TrailRenderer::onEnable() {
    points_.clear();
}

void TrailRenderer::lateUpdate() {
    double now = time().time();
    auto firstKept = points_.begin();
    while (firstKept != points_.end() && now - firstKept->time > lifetime)
        ++firstKept;
    points_.erase(points_.begin(), firstKept);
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
