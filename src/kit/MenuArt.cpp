/*
 * Draws the menu pictures in code and hands them out as shared sprites. A request for a larger
 * picture asks the in-memory shelf first and then the PictureCache, and its drawing function runs
 * when neither has it; the coin, gem and gift icons skip both and stay in function-local statics.
 * Drawings paint back to front into an Image, so the order of the calls decides what covers what.
 * Scattered details come from fixed seeds, so a redraw repeats the same pixels. carrom() serves
 * both its emblem and the location cards, so an edit there changes both.
 */
#include "kit/MenuArt.h"

#include "engine/image/Image.h"
#include "engine/image/PictureCache.h"
#include "engine/render/Palette.h"
#include "kit/PictureShelf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kit::art {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

constexpr float Pi = 3.14159265f;

/// The version of these drawings (bump it when a picture changes: cached copies are then redrawn).
constexpr uint32_t Version = 1;

std::shared_ptr<fb::Sprite> sprite(Image img, const std::string& name) {
    return fb::Sprite::fromImage(std::move(img), 100, {0.5f, 0.5f}, name);
}

/// A picture kept in the PictureCache between runs (the ones that take milliseconds to draw).
std::shared_ptr<fb::Sprite> cachedSprite(const std::string& name, const std::function<Image()>& draw) {
    // The cache key has a "Menu" prefix while the sprite keeps the bare name: "Avatar3" is stored
    // under "MenuAvatar3". Two pictures must not share a name, or one would be served the other's
    // pixels.
    return sprite(fb::PictureCache::get("Menu" + name, Version, draw), name);
}

/// The menus' larger pictures, kept until a match lets them go (see PictureShelf).
kit::PictureShelf<std::string> shelf;

/// The kept picture `name` of the PictureCache, drawn by `draw` the first time.
template <class F> std::shared_ptr<fb::Sprite> kept(const char* name, F draw) {
    // The shelf is shared with oneOf(), so a name used here must not equal one of its
    // prefix-plus-number keys. The lambda borrows `name` and `draw` by reference, so it must run
    // before this call returns.
    return shelf.get(std::string_view(name), [&] { return cachedSprite(name, draw); });
}

/// Picture `index` (wrapping around) of a set of `n` named `prefix` + index, each made on its first request
/// (a scene that shows one portrait draws one) and kept on the shelf.
std::shared_ptr<fb::Sprite> oneOf(const char* prefix, int n, int index,
                                  const std::function<std::shared_ptr<fb::Sprite>(size_t)>& make) {
    // The second % brings negative indices into range, since C++ keeps the sign of the left
    // operand: with n = 12, -1 gives -1, then 11, and 12 gives 0. n must be above zero.
    auto i = static_cast<size_t>(((index % n) + n) % n);
    return shelf.get(prefix + std::to_string(i), [&] { return make(i); });
}

/// Keeps only the disc of the picture (a soft edge of one pixel), for round portraits.
void circleMask(Image& img) {
    // The radius stops one pixel short of the nearer edge, which leaves room for the soft rim: a
    // 128 pixel portrait gets r = 63, with full cover up to a distance of 62.5 and none from 63.5
    // on.
    float cx = img.width() * 0.5f, cy = img.height() * 0.5f, r = std::min(cx, cy) - 1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            Color c = img.pixel(x, y);
            // Multiplying keeps transparency that was already in the picture; assigning `cover`
            // would make clear pixels inside the disc opaque.
            c.a *= cover;
            img.setPixel(x, y, c);
        }
}

/// A five-pointed star centred on `c`.
void star(Image& img, Vec2 c, float outer, float inner, Color col) {
    // Ten corners 36 degrees apart alternate between the outer and inner radius. y grows downwards
    // in an Image, so the start at -90 degrees puts the first tip straight up.
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -Pi / 2 + static_cast<float>(i) * Pi / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    img.fillPolygon(pts, col);
}

/// A regular polygon (pentagons of the ball).
void regular(Image& img, Vec2 c, float r, int n, float startDeg, Color col) {
    // Corners run clockwise on the picture from `startDeg`; -90 puts the first one at the top. The
    // soccer ball relies on this to line its patches up with its seams.
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * Pi / 180;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    img.fillPolygon(pts, col);
}

/// Soft discs of the game's pieces scattered over a background, barely visible.
void discPattern(Image& img, uint32_t seed, float alpha) {
    // A small linear congruential generator whose unsigned overflow wraps by definition, so a seed
    // gives the same layout on every platform. Each disc takes its numbers in the order x, y,
    // radius; adding or swapping a call to next() moves all the discs after it.
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 26; ++i) {
        float x = next() * img.width(), y = next() * img.height();
        float r = 6 + next() * 16;
        img.ring({x, y}, r, 2.5f, pal::withAlpha(pal::TealLight, alpha));
        // Discs 0, 3, 6 and so on to 24 get a gold centre, 9 of the 26. It is fainter than the
        // ring: an alpha of 0.10 becomes 0.07.
        if (i % 3 == 0) img.fillCircle({x, y}, r * 0.45f, pal::withAlpha(pal::Gold, alpha * 0.7f));
    }
}

Image background(uint32_t seed, Color top, Color bottom) {
    // The gradient is opaque ground for the glow, whose centre sits above the middle (170 of 480).
    // The vignette comes last so that it also acts on the scattered discs.
    Image img(270, 480);
    img.linearGradient({0, 0}, {0, 480}, top, bottom);
    img.radialGradient({135, 170}, 260, pal::withAlpha(pal::TealLight, 0.35f),
                       pal::withAlpha(pal::TealLight, 0));
    discPattern(img, seed, 0.10f);
    img.vignette(0.45f);
    return img;
}

} // namespace

std::shared_ptr<fb::Sprite> splashBackground() {
    return kept("SplashBackground", [] { return background(7u, pal::shade(pal::Navy, 0.7f), pal::Teal); });
}

std::shared_ptr<fb::Sprite> menuBackground() {
    return kept("MenuBackground", [] { return background(31u, pal::Navy, pal::shade(pal::Teal, 0.75f)); });
}

namespace {
Image carrom(int size) {
    // Coordinates are written for a 256 unit square and scaled by k, so one layout serves the
    // emblem at 256 (k = 1) and the location card at 150 (k about 0.59). A new shape needs * k on
    // its positions, sizes and line widths.
    float k = static_cast<float>(size) / 256.0f;
    Image img(size, size);
    // Only a strip of this shadow stays visible: it ends at y = 254 while the tile drawn over it
    // ends at 252, and its sides lie inside the tile's.
    img.fillRoundedRect(6 * k, 10 * k, 244 * k, 244 * k, 34 * k, pal::withAlpha(Color::black(), 0.35f));
    img.gradientRoundedRect(4 * k, 4 * k, 248 * k, 248 * k, 34 * k, pal::WoodFrame, pal::WoodFrameDark);
    img.woodGrain(26 * k, 26 * k, 204 * k, 204 * k, pal::WoodLight, pal::Wood, 9 * k, 5u);
    img.strokeRoundedRect(26 * k, 26 * k, 204 * k, 204 * k, 6 * k, 3 * k, pal::BoardLine);
    for (Vec2 p : {Vec2{40, 40}, Vec2{216, 40}, Vec2{40, 216}, Vec2{216, 216}}) {
        img.fillCircle(p * k, 14 * k, pal::Pocket);
        img.ring(p * k, 14 * k, 2 * k, pal::WoodDark);
    }
    // Base lines of the four sides.
    for (float off : {58.0f, 198.0f}) {
        // 58 and 198 lie equally far from the centre at 128, so the two passes of the loop draw a
        // top and a bottom line, then a left and a right one.
        img.line(Vec2{74, off} * k, Vec2{182, off} * k, 2.5f * k, pal::BoardLine);
        img.line(Vec2{off, 74} * k, Vec2{off, 182} * k, 2.5f * k, pal::BoardLine);
    }
    img.ring(Vec2{128, 128} * k, 46 * k, 3 * k, pal::BoardLine);
    img.ring(Vec2{128, 128} * k, 40 * k, 2 * k, pal::BoardRed);
    // Six places about 24 units from the centre. With radius 11 the discs clear each other and the
    // middle one by about 2 units, and their outer edge at 35 stays inside the red ring at 40. The
    // even count lets the two colours alternate all the way round.
    const std::array<Vec2, 6> ring{Vec2{128, 104}, Vec2{149, 116}, Vec2{149, 140},
                                   Vec2{128, 152}, Vec2{107, 140}, Vec2{107, 116}};
    for (size_t i = 0; i < ring.size(); ++i)
        img.shadedDisc(ring[i] * k, 11 * k, i % 2 == 0 ? pal::DiscWhite : pal::DiscBlack, 0.35f);
    img.shadedDisc(Vec2{128, 128} * k, 11 * k, pal::Queen, 0.35f);
    // Placed at y = 198, the height of the bottom base line, and drawn after it so that the disc
    // covers the line.
    img.shadedDisc(Vec2{128, 198} * k, 15 * k, pal::Striker, 0.4f);
    img.ring(Vec2{128, 198} * k, 9 * k, 2 * k, pal::withAlpha(Color::white(), 0.6f));
    return img;
}

Image soccer(int size) {
    float k = static_cast<float>(size) / 256.0f;
    Image img(size, size);
    img.fillRoundedRect(6 * k, 10 * k, 244 * k, 244 * k, 34 * k, pal::withAlpha(Color::black(), 0.35f));
    img.gradientRoundedRect(4 * k, 4 * k, 248 * k, 248 * k, 34 * k, pal::shade(pal::Grass, 1.1f),
                            pal::GrassDark);
    // Rows 0, 2 and 4 are darkened, starting at y = 24, 94 and 164; the rows between keep the
    // tile's own gradient. The pitch lines follow so that the stripes don't tint them.
    for (int i = 0; i < 6; ++i)
        if (i % 2 == 0)
            img.fillRect(20 * k, (24 + i * 35) * k, 216 * k, 35 * k, pal::withAlpha(pal::GrassDark, 0.55f));
    img.strokeRoundedRect(20 * k, 20 * k, 216 * k, 216 * k, 4 * k, 3 * k, pal::GrassLine);
    img.line(Vec2{20, 128} * k, Vec2{236, 128} * k, 3 * k, pal::GrassLine);
    img.ring(Vec2{128, 128} * k, 34 * k, 3 * k, pal::GrassLine);
    // The two boxes share an edge with the outer line: 20 to 54 at the top and 202 to 236 at the
    // bottom.
    img.strokeRoundedRect(84 * k, 20 * k, 88 * k, 34 * k, 1, 3 * k, pal::GrassLine);
    img.strokeRoundedRect(84 * k, 202 * k, 88 * k, 34 * k, 1, 3 * k, pal::GrassLine);
    // The ball: a white sphere with a centre pentagon and the edges of its neighbours.
    Vec2 c = Vec2{128, 128} * k;
    // The ball covers the centre circle of the pitch, whose radius is 34 against 44 here, so only
    // the halfway line shows beside it.
    float r = 44 * k;
    img.fillCircle(c + Vec2{4, 7} * k, r, pal::withAlpha(Color::black(), 0.3f));
    img.shadedDisc(c, r, Color::hex(0xF7F7F2), 0);
    regular(img, c, 15 * k, 5, -90, pal::DiscBlack);
    for (int i = 0; i < 5; ++i) {
        float a = (-90 + 36 + 72 * i) * Pi / 180;
        Vec2 p{c.x + std::cos(a) * 36 * k, c.y + std::sin(a) * 36 * k};
        // Each outer patch sits 36 units out, opposite an edge of the centre pentagon (-54 degrees
        // for i = 0). Adding 180 to its own direction turns one corner back towards the centre.
        regular(img, p, 12 * k, 5, -90 + 36 + 72.0f * static_cast<float>(i) + 180, pal::DiscBlack);
        float b = (-90 + 72 * i) * Pi / 180;
        // Seams leave from the corners of the centre pentagon, hence the start at 15, its radius,
        // and angles without the 36 degree shift of the patches.
        img.line(c + Vec2{std::cos(b), std::sin(b)} * 15 * k, c + Vec2{std::cos(b), std::sin(b)} * 30 * k,
                 2.5f * k, pal::DiscBlack);
    }
    img.ring(c, r, 2 * k, pal::withAlpha(pal::DiscBlack, 0.6f));
    img.fillCircle(c - Vec2{16, 18} * k, 8 * k, pal::withAlpha(Color::white(), 0.5f));
    return img;
}

Image course(int size) {
    float k = static_cast<float>(size) / 256.0f;
    Image img(size, size);
    img.gradientRoundedRect(4 * k, 4 * k, 248 * k, 248 * k, 34 * k, pal::Sky, pal::shade(pal::Sky, 0.8f));
    // Rolling green and the fairway.
    std::vector<Vec2> hill;
    // 25 points trace a wavy top edge between y = 108 and 132; the two bottom corners pushed
    // afterwards close the shape. They must come right then left, or the outline would cross
    // itself.
    for (int i = 0; i <= 24; ++i) {
        float x = 4 + 248.0f * static_cast<float>(i) / 24;
        hill.push_back(Vec2{x, 120 + std::sin(static_cast<float>(i) * 0.45f) * 12} * k);
    }
    hill.push_back(Vec2{252, 252} * k);
    hill.push_back(Vec2{4, 252} * k);
    img.fillPolygon(hill, pal::Grass);
    img.fillRoundedRect(4 * k, 196 * k, 248 * k, 56 * k, 30 * k, pal::GrassDark);
    // Sand bunker and a pond.
    std::vector<Vec2> bunker, pond;
    // Circles squashed in height are built as 20-sided polygons, here 38 by 14 units for the
    // bunker and 34 by 13 for the pond.
    for (int i = 0; i < 20; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / 20;
        bunker.push_back(Vec2{70 + std::cos(a) * 38, 178 + std::sin(a) * 14} * k);
        pond.push_back(Vec2{196 + std::cos(a) * 34, 206 + std::sin(a) * 13} * k);
    }
    img.fillPolygon(bunker, pal::Sand);
    img.fillPolygon(pond, pal::Water);
    // The hole with its flag.
    std::vector<Vec2> hole;
    for (int i = 0; i < 20; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / 20;
        hole.push_back(Vec2{150 + std::cos(a) * 16, 150 + std::sin(a) * 6} * k);
    }
    img.fillPolygon(hole, pal::Pocket);
    img.line(Vec2{150, 150} * k, Vec2{150, 46} * k, 5 * k, Color::hex(0xF2F2F2));
    img.fillPolygon({Vec2{152, 46} * k, Vec2{206, 62} * k, Vec2{152, 80} * k}, pal::Coral);
    img.shadedDisc(Vec2{96, 208} * k, 11 * k, Color::white(), 0.4f);
    // Clip the scene to the tile's rounded square, frame it and lay it on its shadow.
    Image mask(size, size);
    // The hill polygon has square bottom corners that reach outside the rounded tile. The mask's
    // alpha is 1 inside the tile and 0 outside, so multiplying by it trims them and keeps a smooth
    // edge.
    mask.fillRoundedRect(4 * k, 4 * k, 248 * k, 248 * k, 34 * k, Color::white());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = img.pixel(x, y);
            c.a *= mask.pixel(x, y).a;
            img.setPixel(x, y, c);
        }
    // Framed after the clip, so the mask doesn't trim the stroke.
    img.strokeRoundedRect(4 * k, 4 * k, 248 * k, 248 * k, 34 * k, 6 * k, pal::shade(pal::GrassDark, 0.7f));
    // The shadow needs a picture of its own: drawn into `img` before the clip, the part below the
    // tile would have been masked away.
    Image out(size, size);
    out.fillRoundedRect(6 * k, 10 * k, 244 * k, 244 * k, 34 * k, pal::withAlpha(Color::black(), 0.35f));
    out.blit(img, 0, 0);
    return out;
}
} // namespace

std::shared_ptr<fb::Sprite> carromEmblem() {
    return kept("CarromEmblem", [] { return carrom(256); });
}

std::shared_ptr<fb::Sprite> soccerEmblem() {
    return kept("SoccerEmblem", [] { return soccer(256); });
}

std::shared_ptr<fb::Sprite> courseEmblem() {
    return kept("CourseEmblem", [] { return course(256); });
}

std::shared_ptr<fb::Sprite> coinIcon() {
    // The static is initialised once, even when several threads ask together, and is then held
    // until the process ends.
    static auto s = [] {
        Image img(96, 96);
        img.fillCircle({50, 53}, 42, pal::withAlpha(Color::black(), 0.3f));
        img.fillCircle({48, 48}, 42, pal::GoldDark);
        // The face sits 3 pixels higher than the rim disc and is 2 smaller, which leaves 5 pixels
        // of dark rim at the bottom (90 against 85) as the coin's thickness.
        img.fillCircle({48, 45}, 40, pal::Gold);
        img.ring({48, 45}, 31, 4, pal::GoldDark);
        star(img, {48, 45}, 19, 8, pal::GoldLight);
        img.fillCircle({34, 30}, 7, pal::withAlpha(Color::white(), 0.45f));
        return sprite(std::move(img), "Coin");
    }();
    return s;
}

std::shared_ptr<fb::Sprite> gemIcon() {
    static auto s = [] {
        Image img(96, 96);
        std::vector<Vec2> outline{{20, 36}, {34, 16}, {62, 16}, {76, 36}, {48, 84}};
        // The outline moved by (2, 4); move both lists together when the shape changes.
        img.fillPolygon({{22, 40}, {36, 20}, {64, 20}, {78, 40}, {50, 88}},
                        pal::withAlpha(Color::black(), 0.3f));
        img.fillPolygon(outline, pal::Purple);
        // The five triangles from here on tile the outline exactly. Their shades run from 1.5 on
        // the top facet to 0.65 at the lower right, which makes the light seem to come from the
        // upper left.
        img.fillPolygon({{20, 36}, {34, 16}, {48, 36}}, pal::shade(pal::Purple, 1.35f));
        img.fillPolygon({{48, 36}, {62, 16}, {76, 36}}, pal::shade(pal::Purple, 1.2f));
        img.fillPolygon({{34, 16}, {62, 16}, {48, 36}}, pal::shade(pal::Purple, 1.5f));
        img.fillPolygon({{20, 36}, {48, 36}, {48, 84}}, pal::shade(pal::Purple, 0.8f));
        img.fillPolygon({{48, 36}, {76, 36}, {48, 84}}, pal::shade(pal::Purple, 0.65f));
        img.line({30, 26}, {38, 20}, 3, pal::withAlpha(Color::white(), 0.7f));
        return sprite(std::move(img), "Gem");
    }();
    return s;
}

std::shared_ptr<fb::Sprite> giftIcon() {
    static auto s = [] {
        Image img(96, 96);
        img.fillRoundedRect(14, 42, 68, 46, 6, pal::Coral);
        img.fillRoundedRect(10, 30, 76, 18, 5, pal::shade(pal::Coral, 1.2f));
        img.fillRect(42, 30, 12, 58, pal::Gold);
        img.fillCircle({38, 24}, 11, pal::Gold);
        img.fillCircle({58, 24}, 11, pal::Gold);
        // The holes of the bow are painted in the box colour, not cut out, so they stay coral on
        // any background.
        img.fillCircle({38, 24}, 5, pal::Coral);
        img.fillCircle({58, 24}, 5, pal::Coral);
        return sprite(std::move(img), "Gift");
    }();
    return s;
}

namespace {
struct Look {
    Color background, shirt, skin, hair;
    int hairStyle;
    bool glasses;
};

Image portrait(const Look& l) {
    Image img(128, 128, l.background);
    img.radialGradient({64, 40}, 90, pal::withAlpha(Color::white(), 0.22f),
                       pal::withAlpha(Color::white(), 0));
    // Only the top of this large circle is in the picture: it starts at y = 94, just where the
    // neck ends, and forms the shoulders.
    img.fillCircle({64, 150}, 56, l.shirt);
    img.fillRect(56, 74, 16, 20, pal::shade(l.skin, 0.85f));
    // Long hair has to go down before the head, or it would cover the face; the switch below adds
    // the part over the forehead.
    if (l.hairStyle == 1) img.fillRoundedRect(34, 34, 60, 62, 26, l.hair); // long hair behind the head
    img.fillCircle({64, 56}, 26, l.skin);
    switch (l.hairStyle) {
    case 0:
        img.fillSector({64, 52}, 28, 0, 180, l.hair);
        break; // short, on top
    case 1:
        img.fillSector({64, 50}, 28, 10, 170, l.hair);
        break;
    case 2: // a cap with a peak
        img.fillSector({64, 50}, 29, 0, 180, l.hair);
        img.fillRoundedRect(60, 44, 40, 9, 4, pal::shade(l.hair, 0.8f));
        break;
    case 3: // spikes
        img.fillSector({64, 52}, 27, 0, 180, l.hair);
        for (int i = 0; i < 5; ++i) {
            float x = 42 + 11.0f * static_cast<float>(i);
            // Spikes are 14 wide but 11 apart, so neighbours overlap by 3 and leave no gaps at the
            // base.
            img.fillPolygon({{x - 6, 34}, {x + 2, 18}, {x + 8, 34}}, l.hair);
        }
        break;
    default: // a bun
        img.fillSector({64, 52}, 27, 0, 180, l.hair);
        img.fillCircle({64, 22}, 11, l.hair);
        break;
    }
    img.fillCircle({55, 58}, 3.2f, pal::TextDark);
    img.fillCircle({73, 58}, 3.2f, pal::TextDark);
    img.line({57, 68}, {64, 71}, 2.4f, pal::shade(l.skin, 0.55f));
    img.line({64, 71}, {71, 68}, 2.4f, pal::shade(l.skin, 0.55f));
    if (l.glasses) {
        // The rings share the eyes' centres. With radius 7 their inner sides are at x = 62 and 66,
        // which is where the bridge starts and ends.
        img.ring({55, 58}, 7, 2.4f, pal::TextDark);
        img.ring({73, 58}, 7, 2.4f, pal::TextDark);
        img.line({62, 58}, {66, 58}, 2.4f, pal::TextDark);
    }
    // Must stay last, because the background and shoulders fill the square up to its edges.
    circleMask(img);
    return img;
}

// avatar() picks a row by an index below avatarCount(), so the table needs at least that many
// rows. The row number is part of the cached name: reordering rows changes pictures and calls for
// a new Version.
const std::array<Look, 12>& looks() {
    static const std::array<Look, 12> l{{
        {pal::Coral, pal::Navy, Color::hex(0xF1C9A5), Color::hex(0x3B2A1E), 0, false},
        {pal::Sky, pal::Coral, Color::hex(0xC68B5E), Color::hex(0x1E1410), 1, false},
        {pal::Green, pal::Gold, Color::hex(0x8D5B3A), Color::hex(0x141010), 3, false},
        {pal::Purple, pal::Teal, Color::hex(0xF3D3B8), Color::hex(0xC9862E), 4, true},
        {pal::GoldDark, pal::Sky, Color::hex(0xE0AC7E), Color::hex(0x2B1B12), 2, false},
        {pal::TealLight, pal::Purple, Color::hex(0x6B4226), Color::hex(0x0E0A08), 0, true},
        {pal::BoardRed, pal::GrassLine, Color::hex(0xF5D7C0), Color::hex(0x8E3B1E), 1, false},
        {pal::NavyLight, pal::Green, Color::hex(0xD9A074), Color::hex(0x4A3222), 3, false},
        {pal::Wood, pal::NavyLight, Color::hex(0xB07850), Color::hex(0x201612), 4, false},
        {pal::Grass, pal::Coral, Color::hex(0xF0C29C), Color::hex(0xE2C06A), 0, false},
        {pal::Sky, pal::GoldDark, Color::hex(0x9A6440), Color::hex(0x1A1210), 2, true},
        {pal::Coral, pal::Teal, Color::hex(0xEBBE98), Color::hex(0x5A3A24), 1, true},
    }};
    return l;
}
} // namespace

std::shared_ptr<fb::Sprite> avatar(int index) {
    return oneOf("Avatar", avatarCount(), index, [](size_t i) {
        return cachedSprite("Avatar" + std::to_string(i), [i] { return portrait(looks()[i]); });
    });
}

std::shared_ptr<fb::Sprite> playerAvatar() {
    return kept("PlayerAvatar", [] {
        return portrait({pal::Gold, pal::TealLight, Color::hex(0xEDC19A), Color::hex(0x2A1A10), 2, false});
    });
}

std::shared_ptr<fb::Sprite> locationArt(int index) {
    return oneOf("Location", locationLooks(), index, [](size_t i) {
        // Top and bottom colour of each card. The size follows locationLooks(), but a higher count
        // without a new row still compiles and leaves that card with default colours.
        const std::array<std::array<Color, 2>, locationLooks()> sky{{
            {Color::hex(0x7FD3E8), Color::hex(0xF7E3A1)}, // beach
            {Color::hex(0xF0A45A), Color::hex(0x8A4E8C)}, // city dusk
            {Color::hex(0x3E5C9A), Color::hex(0xB58AC9)}, // palace night
            {Color::hex(0x1B2A4A), Color::hex(0x2C7C8C)}, // arena lights
            {Color::hex(0x241036), Color::hex(0xC8902E)}, // masters' hall
        }};
        // `sky` is local to the enclosing lambda and captured by reference, so the drawing has to
        // run before cachedSprite() returns.
        return cachedSprite("Location" + std::to_string(i), [&sky, i] {
            Image img(320, 220);
            img.linearGradient({0, 0}, {0, 220}, sky[i][0], sky[i][1]);
            // A skyline of rounded blocks that grows with the stake.
            uint32_t s = 17u + static_cast<uint32_t>(i) * 101u;
            for (int b = 0; b < 9; ++b) {
                s = s * 1664525u + 1013904223u;
                // Each index step adds 10 to the height: h is 30 to 79 for card 0 and 70 to 119
                // for card 4. The 40 added below cancels out at the foot, so the blocks all end at
                // y = 220.
                float h = 30 + static_cast<float>((s >> 10) % 50) + static_cast<float>(i) * 10;
                img.fillRoundedRect(static_cast<float>(b) * 36 - 4, 220 - h - 40, 34, h + 40, 6,
                                    pal::withAlpha(pal::shade(sky[i][1], 0.55f), 0.75f));
            }
            Image board = carrom(150);
            // 85 pixels on either side of the 150 pixel board centre it in the 320 pixel card.
            img.blit(board, 85, 40);
            // Card 0 gets one star and card 4 five, the last at x = 128. Their tips end by y = 35,
            // above the board's top at 40.
            for (int st = 0; st < static_cast<int>(i) + 1; ++st)
                star(img, {24.0f + static_cast<float>(st) * 26, 24}, 11, 5, pal::GoldLight);
            return img;
        });
    });
}

} // namespace kit::art
