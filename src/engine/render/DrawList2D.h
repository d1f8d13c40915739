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
    /// Marks the quad just added as an opaque cover: it writes every pixel it touches with an opaque
    /// result (colour alpha 1, untextured or over a texture region opaqueIn() vouches for), so nothing
    /// drawn before it shows there. Only an axis-aligned addQuad (corners in order, u along x and v along
    /// y) may be marked; marking anything else is a programmer's mistake.
    void markLastOpaque();
    /// Drops what later opaque covers hide, leaving every pixel as it was: a quad wholly under a cover is
    /// dropped and one partly under it is cut to the strips that show (a textured one is drawn whole once
    /// per strip of whole pixels, each strip its batch's scissor, so its uvs stay exactly as they were);
    /// any other shape is dropped only
    /// when it lies strictly inside a cover. Covers in clipped batches are not used (the scissor rounds
    /// the clip to whole pixels). Call it once the list is complete.
    void removeHidden();

    /// Whether an opaque cover outside any clip holds all of `area` (nothing drawn before the list
    /// shows there), before or after removeHidden().
    bool coversWholly(const Rect& area) const;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    /// One addQuad or addConvex call, as removeHidden() needs it.
    struct Shape {
        uint32_t batch, firstVertex, vertexCount, firstIndex, indexCount;
        bool axisQuad; ///< four vertices bl, br, tr, tl of an axis-aligned rectangle, uv affine per axis
        bool opaque;
    };
    void addShape(uint32_t vertexCount, uint32_t indexCount, bool axisQuad);
    /// Copies one shape of another list into the current batch.
    void appendShape(const DrawList2D& from, const Shape& sh);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<Shape> shapes_;
    std::vector<Rect> covers_; ///< the opaque covers removeHidden() found
    bool clipOn_ = false;
    Rect clip_;
};

} // namespace fb
