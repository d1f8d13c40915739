/*
 * Paints the economy icons with shape and pixel calls and hands them out as shared sprites. The
 * public methods pass cached() a name and a drawing lambda; it asks the in-memory shelf, then the
 * PictureCache, and the lambda runs only when neither has the picture. A changed drawing therefore
 * stays unseen until Version goes up. Coordinates are pixels with y pointing down, and later calls
 * paint over earlier ones, so the order inside a lambda is its depth order.
 */
#include "kit/EconomyArt.h"

#include "engine/image/Image.h"
#include "engine/image/PictureCache.h"
#include "engine/render/Palette.h"
#include "kit/PictureShelf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kit {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

constexpr float Pi = 3.14159265358979f;
/// The version of these drawings (bump it when a picture changes: cached copies are then redrawn).
constexpr uint32_t Version = 1;

/// Kept until a match lets them go (see PictureShelf).
kit::PictureShelf<std::string> shelf;

// The name is the key on both levels, so two pictures, or two levels of one picture, must not
// share it. The "economy-" prefix keeps these apart from other pictures in the PictureCache. A
// border above 0 gives a sliced sprite; otherwise it is centred at 100 pixels a unit, so a 128
// pixel icon is 1.28 units wide.
std::shared_ptr<fb::Sprite> cached(const std::string& name, const std::function<Image()>& draw,
                                   float border = 0) {
    return shelf.get(name, [&] {
        Image img = fb::PictureCache::get("economy-" + name, Version, draw);
        return border > 0 ? fb::Sprite::sliced(std::move(img), border, "economy-" + name)
                          : fb::Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, "economy-" + name);
    });
}

// Ten corners in outline order, 36 degrees apart, outer and inner in turn. With y down, the start
// angle of -90 degrees puts the first outer corner straight up; k = 1 is an inner corner at -54
// degrees.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 10; ++k) {
        float a = -Pi / 2 + k * Pi / 5;
        float r = k % 2 ? inner : outer;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

void drawCoin(Image& img, Vec2 c, float r) {
    img.shadedDisc(c, r, pal::Gold, 0.3f);
    img.ring(c, r * 0.78f, r * 0.08f, pal::GoldDark);
    img.fillPolygon(starPoints(c, r * 0.5f, r * 0.22f), pal::GoldLight);
    img.fillPolygon(starPoints(c + Vec2{r * 0.03f, r * 0.05f}, r * 0.5f, r * 0.22f),
                    pal::withAlpha(pal::GoldDark, 0.35f));
    // Filled again over the shadow, so only a thin edge of it shows at the lower right: for r = 56
    // it is shifted by about 1.7 and 2.8 pixels.
    img.fillPolygon(starPoints(c, r * 0.5f, r * 0.22f), pal::GoldLight);
}

/// A coin seen from the side, lying flat: an ellipse with an edge.
void drawFlatCoin(Image& img, Vec2 c, float r) {
    const float squash = 0.45f;
    // The lower limit leaves room for the coin's edge layer: its centre is 0.22 r down and its
    // half height 0.45 r, so it ends at 0.67 r, inside the 0.70 r scanned.
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r * squash + r * 0.25f); ++y)
        for (int x = static_cast<int>(c.x - r - 1); x <= static_cast<int>(c.x + r + 1); ++x) {
            float dx = (x + 0.5f - c.x) / r;
            for (int layer = 0; layer < 2; ++layer) {
                float cy = c.y + (layer == 0 ? r * 0.22f : 0);
                float dy = (y + 0.5f - cy) / (r * squash);
                float d = std::sqrt(dx * dx + dy * dy);
                // Turns the ellipse distance into roughly pixels along the short axis, for a soft
                // border: on the outline d is 1 and the cover 0.5, half a pixel further in it is
                // 1.
                float cover = std::clamp((1 - d) * r * squash + 0.5f, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color col = layer == 0 ? pal::GoldDark
                                       : Color::lerp(pal::GoldLight, pal::Gold,
                                                     std::clamp(dy * 0.5f + 0.5f, 0.0f, 1.0f));
                img.blendPixel(x, y, col, cover);
            }
        }
    // The embossed rim on top.
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y)
        for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x) {
            float dx = (x + 0.5f - c.x) / (r * 0.75f), dy = (y + 0.5f - c.y) / (r * squash * 0.75f);
            float d = std::sqrt(dx * dx + dy * dy);
            // Strongest where d is 1 and gone once d is 2.5 / r away from it, so the line stays
            // about equally thick on small and large coins.
            float line = 1 - std::clamp(std::fabs(d - 1) * r * 0.4f, 0.0f, 1.0f);
            if (line > 0) img.blendPixel(x, y, pal::GoldDark, line * 0.6f);
        }
}

// c is not the middle of the height: the gem reaches 0.55 r above it and 0.95 r below. The whole
// outline is filled before the facets, so the base colour shows if neighbours leave a gap. The
// shades put the light on the left: 1.2 against 0.85 on the crown, 1.1 against 0.7 below.
void drawGem(Image& img, Vec2 c, float r, Color base) {
    // A brilliant seen from the side: a flat table on top, a crown and a pointed pavilion.
    const Vec2 tl{c.x - r * 0.55f, c.y - r * 0.55f}, tr{c.x + r * 0.55f, c.y - r * 0.55f};
    const Vec2 ml{c.x - r, c.y - r * 0.15f}, mr{c.x + r, c.y - r * 0.15f};
    const Vec2 bottom{c.x, c.y + r * 0.95f};
    img.fillPolygon({tl + Vec2{r * 0.05f, r * 0.1f}, tr + Vec2{r * 0.05f, r * 0.1f},
                     mr + Vec2{r * 0.05f, r * 0.1f}, bottom + Vec2{r * 0.05f, r * 0.1f},
                     ml + Vec2{r * 0.05f, r * 0.1f}},
                    Color(0, 0, 0, 0.3f));
    img.fillPolygon({tl, tr, mr, bottom, ml}, base);
    const Vec2 m1{c.x - r * 0.35f, c.y - r * 0.15f}, m2{c.x + r * 0.35f, c.y - r * 0.15f};
    img.fillPolygon({tl, tr, m2, m1}, pal::shade(base, 1.45f));
    img.fillPolygon({tl, m1, ml}, pal::shade(base, 1.2f));
    img.fillPolygon({tr, mr, m2}, pal::shade(base, 0.85f));
    img.fillPolygon({ml, m1, bottom}, pal::shade(base, 1.1f));
    img.fillPolygon({m1, m2, bottom}, base);
    img.fillPolygon({m2, mr, bottom}, pal::shade(base, 0.7f));
    img.fillPolygon(
        {tl + Vec2{r * 0.12f, r * 0.06f}, tl + Vec2{r * 0.42f, r * 0.06f}, m1 + Vec2{r * 0.05f, -r * 0.08f}},
        Color(1, 1, 1, 0.55f));
}

} // namespace

std::shared_ptr<fb::Sprite> kit::EconomyArt::coin() {
    return cached("coin", [] {
        Image img(128, 128);
        drawCoin(img, {64, 62}, 56);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::coinPile(int level) {
    // Clamped before the name is built, so level 0 shares the picture of level 1, and level 9 that
    // of level 4, instead of adding cache entries.
    level = std::clamp(level, 1, 4);
    return cached("coin-pile-" + std::to_string(level), [level] {
        Image img(256, 256);
        // Stacks of flat coins, more and taller with the level, and a standing coin in front.
        const int stacks = level + 1;
        for (int s = 0; s < stacks; ++s) {
            float x = 128 + (s - (stacks - 1) * 0.5f) * (150.0f / stacks);
            // Even stacks get two more coins than odd ones, and the two outer stacks lose two.
            // Level 4 gives 7, 7, 9, 7 and 7 coins; level 1 gives 4 and 2.
            int height = 2 + level + (s % 2 ? 1 : 3) - (s == 0 || s == stacks - 1 ? 2 : 0);
            for (int k = 0; k < height; ++k)
                drawFlatCoin(img, {x, 200 - k * 14.0f}, 150.0f / stacks * 0.55f + 8);
        }
        drawCoin(img, {128 + 40, 176}, 46);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::gem() {
    return cached("gem", [] {
        Image img(128, 128);
        drawGem(img, {64, 60}, 54, pal::Sky);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::gemPile(int level) {
    level = std::clamp(level, 1, 4);
    return cached("gem-pile-" + std::to_string(level), [level] {
        Image img(256, 256);
        const Color colours[] = {pal::Sky, pal::Purple, Color::hex(0x39C48A), pal::Coral};
        struct Spot {
            float x, y, r;
        };
        // Spots are taken from the front of the list, so a higher level adds gems without moving
        // or recolouring those of the level below.
        const std::vector<Spot> spots = {{128, 172, 50}, {78, 150, 40}, {178, 150, 40}, {104, 104, 36},
                                         {152, 104, 36}, {52, 196, 32}, {204, 196, 32}, {128, 62, 36}};
        // Levels 1 to 3 give 3, 5 and 7 gems. The formula would give 9 at level 4, but the list
        // has only eight spots.
        const size_t count = level == 4 ? 8 : static_cast<size_t>(1 + level * 2);
        std::vector<size_t> order;
        for (size_t i = 0; i < count; ++i)
            order.push_back(i);
        // Back to front: the higher a gem sits, the further away it is.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spots[a].y < spots[b].y; });
        for (size_t i : order)
            drawGem(img, {spots[i].x, spots[i].y}, spots[i].r, colours[i % 4]);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::lock() {
    return cached("lock", [] {
        Image img(128, 128);
        // The shackle is a whole ring; the body, painted later from y = 52 down, hides its lower
        // half.
        img.ring({64, 50}, 26, 12, pal::TextMuted);
        img.fillRect(32, 50, 64, 10, Color::clear());
        img.gradientRoundedRect(26, 52, 76, 60, 12, pal::GoldLight, pal::GoldDark);
        img.fillCircle({64, 76}, 8, pal::WoodFrameDark);
        img.fillRoundedRect(60, 78, 8, 20, 3, pal::WoodFrameDark);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::gift() {
    return cached("gift", [] {
        Image img(256, 256);
        img.fillRoundedRect(46, 112, 164, 124, 14, Color(0, 0, 0, 0.25f));
        img.gradientRoundedRect(40, 104, 176, 124, 14, pal::Coral, pal::shade(pal::Coral, 0.75f));
        img.gradientRoundedRect(28, 78, 200, 44, 12, pal::shade(pal::Coral, 1.2f), pal::Coral);
        // The ribbon runs from the lid's top at 78 to the box's bottom at 228, so it must come
        // after both.
        img.fillRect(112, 78, 32, 150, pal::GoldLight);
        img.fillRect(112, 78, 8, 150, pal::withAlpha(Color::white(), 0.35f));
        // The bow.
        img.fillPolygon({{128, 78}, {70, 34}, {64, 72}}, pal::Gold);
        img.fillPolygon({{128, 78}, {186, 34}, {192, 72}}, pal::Gold);
        img.fillCircle({128, 74}, 14, pal::GoldLight);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::star() {
    return cached("star", [] {
        Image img(128, 128);
        img.fillPolygon(starPoints({66, 70}, 58, 25), Color(0, 0, 0, 0.25f));
        img.fillPolygon(starPoints({64, 66}, 58, 25), pal::Gold);
        img.fillPolygon(starPoints({64, 66}, 40, 17), pal::GoldLight);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::noAds() {
    return cached("no-ads", [] {
        Image img(256, 256);
        img.gradientRoundedRect(40, 60, 176, 124, 18, pal::Sky, pal::shade(pal::Sky, 0.7f));
        img.fillRoundedRect(56, 76, 144, 92, 10, pal::withAlpha(Color::white(), 0.85f));
        img.fillRect(76, 96, 60, 14, pal::TextMuted);
        img.fillRect(76, 120, 100, 10, pal::TextMuted);
        img.fillRect(76, 140, 80, 10, pal::TextMuted);
        img.ring({128, 124}, 96, 20, pal::Coral);
        // The bar's midpoint is the ring's centre (128, 124) and its half length about 96, the
        // ring's radius, so both ends land on the ring.
        img.line({60, 56}, {196, 192}, 20, pal::Coral);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::chest() {
    return cached("chest", [] {
        Image img(256, 256);
        img.fillRoundedRect(36, 124, 192, 110, 16, Color(0, 0, 0, 0.3f));
        img.woodGrain(30, 116, 196, 108, pal::Wood, pal::WoodDark, 6, 5);
        img.strokeRoundedRect(30, 116, 196, 108, 12, 8, pal::GoldDark);
        img.gradientRoundedRect(24, 60, 208, 66, 30, pal::WoodLight, pal::Wood);
        img.strokeRoundedRect(24, 60, 208, 66, 30, 8, pal::GoldDark);
        // The bands run from the lid's top at 60 to the body's bottom at 224, so they are painted
        // after both; the lock plate then covers the seam.
        img.fillRect(62, 60, 18, 164, pal::Gold);
        img.fillRect(176, 60, 18, 164, pal::Gold);
        img.gradientRoundedRect(108, 104, 40, 48, 8, pal::GoldLight, pal::GoldDark);
        img.fillCircle({128, 124}, 6, pal::WoodFrameDark);
        // Coins and a gem spilling over the lid.
        drawCoin(img, {96, 54}, 22);
        drawCoin(img, {150, 48}, 20);
        drawGem(img, {124, 40}, 20, pal::Purple);
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::rays() {
    return cached("rays", [] {
        Image img(256, 256);
        for (int k = 0; k < 12; ++k) {
            float a = k * 30.0f;
            img.fillSector({128, 128}, 126, a - 7, a + 7, Color(1, 1, 1, 0.55f));
        }
        // Fade the rays out towards their ends.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                fb::Color p = img.pixel(x, y);
                float d = Vec2::distance({x + 0.5f, y + 0.5f}, {128, 128}) / 128;
                // Full strength up to d = 0.2, about 26 pixels from the centre; at the tips, d
                // near 0.98, about a fifth is left. The pixel is written back because blending
                // over it could not lower its alpha.
                p.a *= std::clamp(1.2f - d, 0.0f, 1.0f);
                img.setPixel(x, y, p);
            }
        return img;
    });
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::outline() {
    // The border of 34 has to hold the whole corner, here inset 2 plus radius 30. With a smaller
    // one, stretching the middle would distort the curve. The card below relies on the same
    // margin.
    return cached(
        "outline",
        [] {
            Image img(96, 96);
            img.strokeRoundedRect(2, 2, 92, 92, 30, 8, Color::white());
            return img;
        },
        34);
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::card() {
    return cached(
        "card",
        [] {
            Image img(96, 96);
            img.gradientRoundedRect(1, 1, 94, 94, 30, Color::white(), Color(0.86f, 0.86f, 0.86f, 1));
            img.strokeRoundedRect(1, 1, 94, 94, 30, 3, Color(1, 1, 1, 0.6f));
            return img;
        },
        34);
}

std::shared_ptr<fb::Sprite> kit::EconomyArt::checkBadge() {
    return cached("check-badge", [] {
        Image img(128, 128);
        img.shadedDisc({64, 62}, 54, pal::Green, 0.3f);
        img.line({38, 64}, {56, 82}, 13, Color::white());
        img.line({56, 82}, {90, 44}, 13, Color::white());
        return img;
    });
}

} // namespace kit
