#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace fb {

/// How a renderer shades what it draws: a colour multiplied with a main texture (if any), whose
/// coordinates are scaled then offset (uv * scale + offset). Scale and offset work with v running up
/// from the texture's bottom row, so sheet offsets written for bottom-origin textures pick the frames
/// they mean (1 - 1/rows selects the top row). A scrolling dotted aim line animates the scale and
/// offset of "_MainTex" over a texture sheet with Repeat wrapping.
class Material {
public:
    enum class Blend { Opaque, Alpha, Additive };

    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    /// Meshes with lit materials receive the scene light; lines, trails and sprites are never lit.
    bool lit = true;
    Blend blend = Blend::Alpha;

    static std::shared_ptr<Material> create(Color color = Color::white(),
                                            std::shared_ptr<Texture> tex = nullptr);

    /// Texture property setters by name; "_MainTex" is the one property. Another name is logged and ignored.
    void setTextureScale(const std::string& property, Vec2 scale);
    void setTextureOffset(const std::string& property, Vec2 offset);
    Vec2 textureScale(const std::string& property) const;
    Vec2 textureOffset(const std::string& property) const;
};

} // namespace fb
