/*
 * Turns scene time into a frame number, and that number into a window on the material's texture.
 * The tile counts must be at least 1 before the first update, which divides by both; start sees to
 * that. No frame counter is kept, so the picture depends on time alone.
 */
#include "carrom/AnimLineRenderer.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace carrom {

void AnimLineRenderer::start() {
    if (uvAnimationTileX < 1 || uvAnimationTileY < 1) {
        fb::Log::warn("_Anim_Line_Rendrr on " + gameObject().path() + ": a sheet of " +
                      std::to_string(uvAnimationTileX) + " x " + std::to_string(uvAnimationTileY) +
                      " frames cannot be played; a tile count below 1 is taken as 1");
        if (uvAnimationTileX < 1) uvAnimationTileX = 1;
        if (uvAnimationTileY < 1) uvAnimationTileY = 1;
    }
}

// The remainder makes the sheet loop: 4 x 16 tiles at 30 frames a second after 2.5 s give 75 % 64
// = frame 11. Negative or non-finite products show frame 0.
int32_t AnimLineRenderer::frameAt(double seconds) const {
    int64_t n = static_cast<int64_t>(uvAnimationTileX) * uvAnimationTileY;
    double f = seconds * framesPerSecond;
    if (n < 1 || !std::isfinite(f) || f < 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(std::floor(f)) % n);
}

void AnimLineRenderer::update() {
    auto* renderer = gameObject().getComponent<fb::Renderer>();
    if (!renderer) return;
    const int32_t x = uvAnimationTileX, y = uvAnimationTileY;
    int32_t i = frameAt(time().timeSinceLevelLoad());
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    fb::Material& m = renderer->material();
    m.setTextureScale("_MainTex", {1 / fx, 1 / fy});
    // Rows count from the top but v grows upwards, hence the 1 - 1 / fy. Frame 11 of 4 x 16 is
    // column 3, row 2, so the offset is (0.75, 0.8125).
    m.setTextureOffset("_MainTex",
                       {static_cast<float>(i % x) / fx, 1 - 1 / fy - static_cast<float>(i / x) / fy});
}

void AnimLineRenderer::reflect(fb::Reflection& r) {
    r.field("uvAnimationTileX", uvAnimationTileX);
    r.field("uvAnimationTileY", uvAnimationTileY);
    r.field("framesPerSecond", framesPerSecond);
}

} // namespace carrom
