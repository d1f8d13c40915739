#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fb {

/// Screen-space triangles drawn over the world: the UI's output for one frame. Positions are screen
/// pixels (origin bottom-left, y up); UVs follow the texture convention (v = 0 at the top row). Batches
/// are drawn in order, each with its texture (none: plain colour) and an optional clip rectangle.
class DrawList2D {
public:
    struct Vertex {
        Vec2 pos;
        Vec2 uv;
        Color color;
    };
    struct Batch {
        std::shared_ptr<Texture> texture;
        bool clipped = false;
        Rect clip; ///< screen pixels, when clipped
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void clear();
    /// Starts (or continues, when the state is unchanged) a batch for the following triangles.
    void setState(const std::shared_ptr<Texture>& texture, const Rect* clip);
    /// The clip rectangle for what follows (nullptr: none); kept by setTexture.
    void setClip(const Rect* clip);
    /// Changes the texture, keeping the current clip.
    void setTexture(const std::shared_ptr<Texture>& texture);
    /// An axis-aligned quad; `uv` is the texture rectangle (u0, v0 at the quad's top-left).
    void addQuad(const Rect& screen, const Rect& uv, Color color);
    /// A quad from four corners in order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color);
    /// A convex polygon as a fan from its first vertex.
    void addConvex(const std::vector<Vertex>& polygon);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    bool clipOn_ = false;
    Rect clip_;
};

} // namespace fb
