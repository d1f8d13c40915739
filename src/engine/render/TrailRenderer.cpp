#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace fb {

void TrailRenderer::onEnable() {
    points_.clear();
    // At most one point a frame lives for `lifetime`: room for that now keeps play frames off the heap.
    points_.reserve(static_cast<size_t>(std::clamp(lifetime, 0.0f, 4.0f) * 60.0f) + 2);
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
