#pragma once
#include "engine/image/Image.h"
#include "engine/image/PictureCache.h"
#include "engine/math/Color.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

/// Small drawing helpers shared by the soccer pictures (pitch, ball, team emblems and discs).
namespace soccer::art {

inline constexpr float Pi = 3.14159265358979f;

/// The version of the soccer drawings (SoccerArt, TeamArt and these helpers): bump it whenever one of
/// their pictures changes, so that the copies kept in the PictureCache are drawn anew.
inline constexpr uint32_t Version = 1;

/// The picture `name` (which tells apart its kind, variant and size) read from the PictureCache, or drawn by
/// `draw` and kept there for the next run.
inline fb::Image cached(const std::string& name, const std::function<fb::Image()>& draw) {
    return fb::PictureCache::get(name, Version, draw);
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// Hermite smoothstep of x between e0 and e1.
inline float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

/// Runs `body(begin, end)` over [0, count) split into a few bands on threads of their own, for the large
/// pictures' per-pixel passes. `body` must write only within its band (reading shared input is fine), so
/// the bytes are those of one pass over the whole range. A pass of under `pixels` 65536 (the pixels it
/// works out in all) runs on the calling thread, where a thread would cost more than it saves.
template <class F> void inBands(int count, int64_t pixels, const F& body) {
    const int bands = pixels < 65536 || count < 4
                          ? 1
                          : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (bands == 1) {
        body(0, count);
        return;
    }
    std::vector<std::thread> helpers;
    int started = 1;
    try {
        for (; started < bands; ++started)
            helpers.emplace_back([&, b = started] { body(count * b / bands, count * (b + 1) / bands); });
    } catch (const std::system_error&) {
        // No thread to be had: the bands not handed out are drawn here, to the same bytes.
    }
    body(0, count / bands);
    for (int b = started; b < bands; ++b)
        body(count * b / bands, count * (b + 1) / bands);
    for (std::thread& t : helpers)
        t.join();
}

/// A w x h picture drawn by `draw(img, from, to)` in bands of rows on a few threads (inBands): each band is
/// drawn into a picture of its own under the row clip [from, to), and the bands' rows are put together.
/// Hazard: `draw` gives the bytes of one whole pass only if its own loops keep to rows [from, to) and every
/// picture it makes and reads back row for row carries the same clip (Image's calls keep to it already).
template <class F> fb::Image drawnInBands(int w, int h, const F& draw) {
    fb::Image out(w, h);
    if (out.empty()) return out;
    const size_t row = static_cast<size_t>(w) * 4;
    inBands(h, int64_t{w} * h * 4, [&](int from, int to) {
        if (from == 0 && to == h) {
            draw(out, from, to);
            return;
        }
        fb::Image band(w, h);
        band.setRowClip(from, to);
        draw(band, from, to);
        std::memcpy(out.data() + row * static_cast<size_t>(from),
                    band.data() + row * static_cast<size_t>(from), row * static_cast<size_t>(to - from));
    });
    return out;
}

/// Blends `src` over `dst` where `mask` (same size) is opaque, weighted by the mask's alpha, in rows
/// [from, to).
inline void blitMasked(fb::Image& dst, const fb::Image& src, const fb::Image& mask, int from = 0,
                       int to = INT_MAX) {
    for (int y = std::max(from, 0); y < std::min(to, dst.height()); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            float a = mask.data()[(static_cast<size_t>(y) * mask.width() + x) * 4 + 3] / 255.0f;
            if (a <= 0) continue;
            fb::Color c = src.pixel(x, y);
            c.a *= a;
            dst.blendPixel(x, y, c);
        }
}

} // namespace soccer::art
