/*
 * Draws small shapes into images and wraps them as mipmapped textures through make. The fixed
 * pictures each sit behind a once_flag of their own, so the first caller draws while others wait,
 * and later calls return the same pointer. roundFace keeps a map by texture id under a mutex
 * instead, since its input varies.
 */
#include "soccer/art/AimArt.h"

#include "engine/image/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

namespace soccer {

namespace {

std::shared_ptr<fb::Texture> make(fb::Image image, const char* name) {
    auto t = fb::Texture::create(std::move(image), name);
    t->mipmaps = true;
    return t;
}

} // namespace

std::shared_ptr<fb::Texture> AimArt::powerPlate() {
    static std::once_flag once;
    static std::shared_ptr<fb::Texture> tex;
    std::call_once(once, [] {
        const int n = 256;
        fb::Image img(n, n);
        const float c = n / 2.0f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f - c) / c,
                      dy = (static_cast<float>(y) + 0.5f - c) / c;
                if (dx <= 0.08f || dx > 1) continue;
                float half = 0.05f + 0.3f * dx;
                if (std::fabs(dy) > half) continue;
                float edge = 1 - std::fabs(dy) / half;
                // Three fades multiplied: the sides soften over the outer third of the half width,
                // the strength grows with dx, and the wide end fades over the last twelfth. On the
                // axis at dx 0.5 that gives 1 x 0.55 x 1 = 0.55.
                float a = std::min(1.0f, edge * 3) * (0.25f + 0.6f * dx) * std::min(1.0f, (1 - dx) * 12);
                img.setPixel(x, y, fb::Color(1, 0.93f - 0.5f * dx, 0.35f - 0.3f * dx, a));
            }
        tex = make(std::move(img), "PowerPlate");
    });
    return tex;
}

std::shared_ptr<fb::Texture> AimArt::ring() {
    static std::once_flag once;
    static std::shared_ptr<fb::Texture> tex;
    std::call_once(once, [] {
        const int n = 256;
        fb::Image img(n, n);
        img.ring({n / 2.0f, n / 2.0f}, n / 2.0f - 8, 10, fb::Color::white());
        tex = make(std::move(img), "Ring");
    });
    return tex;
}

std::shared_ptr<fb::Texture> AimArt::arrow() {
    static std::once_flag once;
    static std::shared_ptr<fb::Texture> tex;
    std::call_once(once, [] {
        fb::Image img(256, 64);
        img.fillRoundedRect(60, 24, 190, 16, 8, fb::Color::white());
        img.fillPolygon({{4, 32}, {72, 4}, {72, 60}}, fb::Color::white());
        tex = make(std::move(img), "AimArrow");
    });
    return tex;
}

std::shared_ptr<fb::Texture> AimArt::marker() {
    static std::once_flag once;
    static std::shared_ptr<fb::Texture> tex;
    std::call_once(once, [] {
        fb::Image img(128, 128);
        // Image rows run down: the chevron's tip at the top row points along +Y on a plane.
        img.fillPolygon({{64, 10}, {112, 78}, {64, 58}, {16, 78}}, fb::Color(1, 1, 1, 0.95f));
        tex = make(std::move(img), "UnitMarker");
    });
    return tex;
}

std::shared_ptr<fb::Texture> AimArt::roundFace(const std::shared_ptr<fb::Texture>& square) {
    static std::mutex lock;
    static std::map<uint64_t, std::shared_ptr<fb::Texture>> made;
    if (!square) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // The lock is held through the drawing, so two threads asking for one texture cannot both draw
    // it. An empty slot means not made yet; filled ones stay for the life of the process.
    auto& slot = made[square->id()];
    if (slot) return slot;
    fb::Image img = square->image();
    const float cx = img.width() / 2.0f, cy = img.height() / 2.0f, r = std::min(cx, cy);
    // Well inside the edge a pixel keeps all of its alpha and well outside none, so only the pixels within
    // a margin of the one-pixel edge are worked out in full (the bytes are those the full pass gives).
    const float inner2 = (r - 1.01f) * (r - 1.01f), outer2 = (r + 0.01f) * (r + 0.01f);
    uint8_t* px = img.data();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float d2 = dx * dx + dy * dy;
            // The test on r matters for tiny pictures, where r - 1.01 is negative but its square
            // is not: in a 1 x 1 picture r is 0.5, and the centre pixel would be skipped although
            // it keeps only half of its alpha.
            if (r > 1.01f && d2 < inner2) continue;
            if (d2 > outer2) {
                px[(static_cast<size_t>(y) * static_cast<size_t>(img.width()) + static_cast<size_t>(x)) * 4 +
                   3] = 0;
                continue;
            }
            float keep = std::clamp(r - std::hypot(dx, dy), 0.0f, 1.0f);
            fb::Color c = img.pixel(x, y);
            c.a *= keep;
            img.setPixel(x, y, c);
        }
    slot = make(std::move(img), "RoundFace");
    return slot;
}

} // namespace soccer
