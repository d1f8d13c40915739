#pragma once
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace fb {

/// Draws a sprite at its object's transform (position, Z rotation, scale), tinted by `color`. The sprite
/// lies in the object's local XY plane. A renderer with no sprite draws nothing. `sharedMaterial` is not
/// used (sprites are unlit and take their texture from the sprite).
class SpriteRenderer : public Renderer {
    FB_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    /// When non-zero, the sprite is stretched to this size in world units instead of its natural size.
    Vec2 size{0, 0};

    /// Size drawn in local units (before the transform's scale).
    Vec2 drawSize() const;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb
