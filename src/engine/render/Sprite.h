#pragma once
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

#include <memory>

namespace fb {

/// A region of a texture drawn as a picture: in the world by a SpriteRenderer (its size in world units is
/// the region's pixel size divided by pixelsPerUnit) or in the UI by an Image. Share with shared_ptr.
struct Sprite {
    std::shared_ptr<Texture> texture;
    /// Region in texture pixels, from the texture's top-left corner. Empty (w or h 0) means the whole
    /// texture.
    Rect rect;
    /// Point of the region placed at the object's position: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Nine-slice borders in pixels (left, bottom, right, top) used by sliced UI images: the corners keep
    /// their size and the edges and centre stretch.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    /// A sprite over the whole texture.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                          Vec2 pivot = {0.5f, 0.5f});
    /// A sprite over a whole picture (a texture is made for it).
    static std::shared_ptr<Sprite> fromImage(Image image, float pixelsPerUnit = 100,
                                             Vec2 pivot = {0.5f, 0.5f}, std::string name = {});
    /// A nine-slice sprite with the same border on every side.
    static std::shared_ptr<Sprite> sliced(Image image, float border, std::string name = {});

    /// The region actually used (the whole texture when `rect` is empty).
    Rect pixelRect() const;
    /// Size in world units.
    Vec2 worldSize() const;
    /// UV corners of the region (u0, v0 at the region's top-left; v runs down).
    Rect uvRect() const;
    bool sliced() const { return borderLeft > 0 || borderRight > 0 || borderTop > 0 || borderBottom > 0; }
};

} // namespace fb
