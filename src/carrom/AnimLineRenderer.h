#pragma once
#include "engine/core/Component.h"

namespace carrom {

/// Plays a texture sheet on the renderer of its own object (the dotted aim guide): a sheet of
/// `uvAnimationTileX` x `uvAnimationTileY` frames, row by row from the top, at `framesPerSecond`, by
/// setting the scale and offset of the material's "_MainTex" every frame. The frame follows the scaled
/// time since the scene opened, so a paused game holds its frame.
///
/// Tile counts below 1 are bad design data: they are logged once and taken as 1.
class AnimLineRenderer : public fb::Component {
    FB_COMPONENT_AS(AnimLineRenderer, "_Anim_Line_Rendrr")
public:
    int32_t uvAnimationTileX = 4;
    int32_t uvAnimationTileY = 16;
    float framesPerSecond = 30;

    void start() override;
    void update() override;

    /// The sheet frame shown `seconds` after the scene opened.
    int32_t frameAt(double seconds) const;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
