#pragma once
#include "engine/image/Image.h"
#include "engine/math/Color.h"

#include <algorithm>

/// Small drawing helpers shared by the soccer pictures (pitch, ball, team emblems and discs).
namespace soccer::art {

inline constexpr float Pi = 3.14159265358979f;

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// Hermite smoothstep of x between e0 and e1.
inline float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

/// Blends `src` over `dst` where `mask` (same size) is opaque, weighted by the mask's alpha.
inline void blitMasked(fb::Image& dst, const fb::Image& src, const fb::Image& mask) {
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            float a = mask.data()[(static_cast<size_t>(y) * mask.width() + x) * 4 + 3] / 255.0f;
            if (a <= 0) continue;
            fb::Color c = src.pixel(x, y);
            c.a *= a;
            dst.blendPixel(x, y, c);
        }
}

} // namespace soccer::art
