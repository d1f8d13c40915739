#include "engine/render/DrawList2D.h"

namespace fb {

void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clipOn_ = false;
}

void DrawList2D::setState(const std::shared_ptr<Texture>& texture, const Rect* clip) {
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        bool sameClip = (clip == nullptr) == !b.clipped && (!clip || *clip == b.clip);
        if (b.texture == texture && sameClip) return;
        if (b.indexCount == 0) {
            b.texture = texture;
            b.clipped = clip != nullptr;
            if (clip) b.clip = *clip;
            return;
        }
    }
    Batch b;
    b.texture = texture;
    b.clipped = clip != nullptr;
    if (clip) b.clip = *clip;
    b.firstIndex = static_cast<uint32_t>(indices_.size());
    batches_.push_back(b);
}

void DrawList2D::setClip(const Rect* clip) {
    clipOn_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void DrawList2D::setTexture(const std::shared_ptr<Texture>& texture) {
    setState(texture, clipOn_ ? &clip_ : nullptr);
}

void DrawList2D::addQuad(const Rect& s, const Rect& uv, Color color) {
    Vec2 c[4] = {{s.x, s.y}, {s.xMax(), s.y}, {s.xMax(), s.yMax()}, {s.x, s.yMax()}};
    Vec2 u[4] = {{uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}, {uv.x, uv.y}};
    addQuad(c, u, color);
}

void DrawList2D::addQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    if (batches_.empty()) setTexture(nullptr);
    auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    batches_.back().indexCount += 6;
}

void DrawList2D::addConvex(const std::vector<Vertex>& poly) {
    if (poly.size() < 3) return;
    if (batches_.empty()) setTexture(nullptr);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), poly.begin(), poly.end());
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    batches_.back().indexCount += static_cast<uint32_t>((poly.size() - 2) * 3);
}

} // namespace fb
