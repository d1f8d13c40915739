/*
 * Turns a team number into its emblem, its colours and its round disc tops for field players and
 * keepers, all drawn from one table of styles. The drawing functions look the style up once, then
 * paint it in bands of rows, so the code inside a band only reads shared data and writes to its
 * own rows. Pattern and charge go onto a separate picture, which is then copied through a mask of
 * the emblem's shape or the disc's face. The shared sprites and textures are made once per team,
 * from a picture that comes through the art cache.
 */
#include "soccer/art/TeamArt.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/render/Palette.h"
#include "soccer/art/ArtMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace soccer {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

using art::blitMasked;
using art::clamp01;
using art::Pi;
using art::smooth;

// Guards each index into the style table and the per-team arrays. A bad number is logged and
// becomes 0, so later checks of the corrected value pass without a second warning.
int checkedTeam(int team) {
    if (team >= 0 && team < TeamArt::TeamCount) return team;
    fb::Log::warn("TeamArt: team " + std::to_string(team) + " does not exist; team 0 is shown");
    return 0;
}

// --- Team emblems ------------------------------------------------------------------------------------

enum class Shape { Shield, Roundel, Badge };
// How the secondary colour is laid over the primary one; paintPattern has a case for each value,
// and a new value needs one too, or only the primary ground appears.
enum class Pattern {
    VStripes,
    Hoops,
    Sash,
    Chevron,
    Halves,
    Quarters,
    Cross,
    Saltire,
    Ring,
    Chief,
    Pinstripes,
    Bend,
    Pale,
    Fess,
    Checky,
    Plain
};
// The symbol on top of the pattern. Stars3 is the one charge that paintCharge places by the box
// instead of by the given centre.
enum class Charge { None, Star, Stars3, Ball, Crown, Bolt };

// One team's look: primary is the ground, secondary the pattern, rim the border. The mark colours
// stars, crown and bolt; a Ball charge is painted black and white and ignores it.
struct TeamStyle {
    Shape shape;
    Pattern pattern;
    Color primary, secondary, rim;
    Charge charge;
    Color mark;
};

// The table is a function-local static, so the first call builds it, even when several threads
// arrive together, and the returned reference stays valid for later use.
const std::array<TeamStyle, TeamArt::TeamCount>& teamStyles() {
    const Color royal = Color::hex(0x2F5FB8), orange = Color::hex(0xF08A24), lime = Color::hex(0xA6CF3C),
                maroon = Color::hex(0x7A1F2B), pink = Color::hex(0xE86A9A), yellow = Color::hex(0xF7D54A),
                cyan = Color::hex(0x3CC6D0), claret = Color::hex(0x6E1F3A), forest = Color::hex(0x2E6B3A),
                red = pal::Queen, silver = Color::hex(0xC9CED6), white = pal::DiscWhite,
                black = pal::DiscBlack, brown = pal::WoodDark;
    using S = Shape;
    using P = Pattern;
    using C = Charge;
    // A row's position is its team number, so moving a row changes which team gets that look. Too
    // many rows fail to compile, but missing ones are silently filled with default values.
    static const std::array<TeamStyle, TeamArt::TeamCount> styles = {{
        {S::Shield, P::VStripes, pal::Coral, pal::Cream, pal::Gold, C::Star, pal::GoldLight},
        {S::Roundel, P::Hoops, pal::Sky, white, pal::Gold, C::Ball, white},
        {S::Shield, P::Sash, white, red, pal::Gold, C::None, white},
        {S::Badge, P::Chevron, pal::Navy, pal::Gold, pal::Gold, C::Star, pal::GoldLight},
        {S::Shield, P::Halves, pal::Green, white, pal::Cream, C::Ball, white},
        {S::Roundel, P::Ring, pal::Purple, pal::GoldLight, pal::Gold, C::Star, pal::GoldLight},
        {S::Shield, P::Quarters, royal, white, pal::Gold, C::None, white},
        {S::Badge, P::Cross, red, white, pal::Cream, C::None, white},
        {S::Shield, P::Plain, black, silver, pal::Gold, C::Crown, pal::Gold},
        {S::Roundel, P::Saltire, pal::Teal, pal::Cream, pal::Cream, C::None, white},
        {S::Shield, P::Chief, orange, pal::Navy, pal::Cream, C::Stars3, white},
        {S::Badge, P::Pinstripes, maroon, pal::Gold, pal::Gold, C::Crown, pal::GoldLight},
        {S::Shield, P::Bend, yellow, pal::Green, forest, C::Ball, white},
        {S::Roundel, P::Pale, pal::Navy, pal::Coral, pal::Cream, C::Star, pal::Cream},
        {S::Shield, P::Fess, pal::Sky, pal::Navy, white, C::Bolt, pal::GoldLight},
        {S::Badge, P::Checky, red, pal::Gold, white, C::None, white},
        {S::Shield, P::Hoops, forest, pal::Cream, pal::Gold, C::Star, pal::Gold},
        {S::Roundel, P::VStripes, black, white, pal::Gold, C::Ball, white},
        {S::Shield, P::Chevron, pal::Purple, white, pal::Gold, C::Crown, pal::Gold},
        {S::Badge, P::Halves, orange, white, pal::Gold, C::Star, pal::Navy},
        {S::Shield, P::Saltire, claret, white, pal::Gold, C::None, white},
        {S::Roundel, P::Quarters, pal::Green, pal::Gold, pal::Cream, C::None, white},
        {S::Shield, P::Pale, claret, pal::Sky, pal::Gold, C::Crown, pal::Gold},
        {S::Badge, P::Sash, cyan, pal::Coral, pal::Cream, C::Bolt, white},
        {S::Shield, P::Cross, yellow, pal::Navy, white, C::None, white},
        {S::Roundel, P::Chief, pink, pal::Navy, pal::Cream, C::Stars3, white},
        {S::Shield, P::Checky, pal::TealLight, white, pal::Gold, C::None, white},
        {S::Badge, P::Fess, lime, pal::Navy, white, C::Star, white},
        {S::Shield, P::Pinstripes, royal, pal::GoldLight, pal::Gold, C::Bolt, white},
        {S::Roundel, P::Bend, white, royal, pal::Gold, C::Star, pal::GoldLight},
        {S::Shield, P::Plain, pal::Sky, pal::Gold, pal::Gold, C::Ball, white},
        {S::Badge, P::Ring, brown, pal::Cream, pal::Gold, C::Crown, pal::GoldLight},
    }};
    return styles;
}

// A rectangle in pixels with y growing downwards. Shapes and patterns are given as fractions of
// it, so they scale with any picture size. Fractions below 0 or above 1 are allowed and land
// outside the box, which the patterns use to overshoot the edges.
struct Box {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    Vec2 at(float u, float v) const { return {x0 + w() * u, y0 + h() * v}; }
    Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// Lists the corners of a shape in drawing order. The first point is not repeated at the end:
// fillPolygon gets an open list, and the last edge is the one back to the start.
std::vector<Vec2> outline(Shape shape, const Box& b) {
    std::vector<Vec2> pts;
    switch (shape) {
    case Shape::Roundel:
        // With 96 corners the polygon passes for a circle: on a 192 pixel flag the radius is about
        // 73 pixels, and the edges stray from the true circle by about 0.04 pixel.
        for (int i = 0; i < 96; ++i) {
            float a = static_cast<float>(i) / 96 * 2 * Pi;
            pts.push_back(b.at(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
        }
        break;
    case Shape::Badge: {
        // The share of each side that is cut off at a corner, leaving a straight middle of 0.6 and
        // making an octagon with four long and four shorter sides.
        const float c = 0.2f;
        for (Vec2 p : {Vec2{c, 0}, Vec2{1 - c, 0}, Vec2{1, c}, Vec2{1, 1 - c}, Vec2{1 - c, 1}, Vec2{c, 1},
                       Vec2{0, 1 - c}, Vec2{0, c}})
            pts.push_back(b.at(p.x, p.y));
        break;
    }
    case Shape::Shield: {
        // A heater shield: a gently sagging top edge, straight upper sides curving to a point.
        auto quad = [](Vec2 a, Vec2 c, Vec2 e, float t) {
            // A quadratic Bezier curve: it starts at a, ends at e and is only pulled towards c. At
            // t = 0.5 the top edge therefore sags to 0.05 of the height, half of the control
            // point's 0.1.
            return a * ((1 - t) * (1 - t)) + c * (2 * t * (1 - t)) + e * (t * t);
        };
        // Both ends are included, so this run stops at the top right corner and the straight right
        // side is simply the edge to the next run's first point at 0.4 of the height.
        for (int i = 0; i <= 12; ++i)
            pts.push_back(quad(b.at(0, 0), b.at(0.5f, 0.1f), b.at(1, 0), static_cast<float>(i) / 12));
        for (int i = 0; i <= 20; ++i)
            pts.push_back(quad(b.at(1, 0.4f), b.at(1, 0.82f), b.at(0.5f, 1), static_cast<float>(i) / 20));
        // Starts at the tip again, so that point is in the list twice with no length between. The
        // closing edge from (0, 0.4) to (0, 0) forms the straight left side.
        for (int i = 0; i <= 20; ++i)
            pts.push_back(quad(b.at(0.5f, 1), b.at(0, 0.82f), b.at(0, 0.4f), static_cast<float>(i) / 20));
        break;
    }
    }
    return pts;
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first is at -90
// degrees, which is straight up because y grows downwards, so the star stands on two points.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        float a = -Pi / 2 + static_cast<float>(i) * Pi / 5;
        float r = i % 2 ? inner : outer;
        v.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return v;
}

/// The team's pattern over the whole box (the shape's mask clips it afterwards).
void paintPattern(Image& img, const TeamStyle& t, const Box& b) {
    // The ground must come first, since the cases below add only the secondary colour.
    const Color p = t.primary, s = t.secondary;
    img.fillRect(b.x0, b.y0, b.w(), b.h(), p);
    auto poly = [&](std::initializer_list<Vec2> uv) {
        std::vector<Vec2> pts;
        for (Vec2 q : uv)
            pts.push_back(b.at(q.x, q.y));
        img.fillPolygon(pts, s);
    };
    // Takes two opposite corners, not a corner and a size.
    auto rectUV = [&](float u0, float v0, float u1, float v1) {
        poly({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    };
    switch (t.pattern) {
    case Pattern::VStripes:
        // Seven equal columns, of which 1, 3 and 5 are painted, so the primary colour shows at
        // both outer edges. Hoops does the same with rows.
        for (int i = 1; i < 7; i += 2)
            rectUV(i / 7.0f, 0, (i + 1) / 7.0f, 1);
        break;
    case Pattern::Hoops:
        for (int i = 1; i < 7; i += 2)
            rectUV(0, i / 7.0f, 1, (i + 1) / 7.0f);
        break;
    case Pattern::Sash:
        // The band's ends lie beyond the box at -0.1 and 1.1, so its slanted ends never show
        // inside the shape.
        poly({{-0.1f, 0.12f}, {0.12f, -0.1f}, {1.1f, 0.88f}, {0.88f, 1.1f}});
        break;
    case Pattern::Chevron:
        poly({{0, 0.55f}, {0.5f, 0.2f}, {1, 0.55f}, {1, 0.78f}, {0.5f, 0.43f}, {0, 0.78f}});
        break;
    case Pattern::Halves:
        rectUV(0.5f, 0, 1.1f, 1.1f);
        break;
    case Pattern::Quarters:
        rectUV(0.5f, -0.1f, 1.1f, 0.5f);
        rectUV(-0.1f, 0.5f, 0.5f, 1.1f);
        break;
    case Pattern::Cross:
        rectUV(0.4f, -0.1f, 0.6f, 1.1f);
        rectUV(-0.1f, 0.36f, 1.1f, 0.56f);
        break;
    case Pattern::Saltire:
        poly({{-0.1f, 0.02f}, {0.02f, -0.1f}, {1.1f, 0.98f}, {0.98f, 1.1f}});
        poly({{1.1f, 0.02f}, {0.98f, -0.1f}, {-0.1f, 0.98f}, {0.02f, 1.1f}});
        break;
    case Pattern::Ring:
        // Both measures come from the width alone, which keeps the ring round in a shield's box,
        // where the height is larger.
        img.ring(b.at(0.5f, 0.48f), b.w() * 0.3f, b.w() * 0.12f, s);
        break;
    case Pattern::Chief:
        rectUV(-0.1f, -0.1f, 1.1f, 0.3f);
        break;
    case Pattern::Pinstripes:
        // Nine lines centred on the tenths, each 0.03 of the width: about 4 pixels on a 192 pixel
        // shield.
        for (int i = 1; i < 10; ++i)
            rectUV(i / 10.0f - 0.015f, 0, i / 10.0f + 0.015f, 1);
        break;
    case Pattern::Bend:
        // A triangle whose long side runs along u + v = 1, so it fills the whole lower right half,
        // where Sash leaves a band.
        poly({{1.1f, -0.1f}, {1.1f, 1.1f}, {-0.1f, 1.1f}});
        break;
    case Pattern::Pale:
        rectUV(0.33f, -0.1f, 0.67f, 1.1f);
        break;
    case Pattern::Fess:
        rectUV(-0.1f, 0.34f, 1.1f, 0.6f);
        break;
    case Pattern::Checky:
        // The top left square has an even sum and stays primary; the eight squares with an odd sum
        // are painted.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if ((i + j) % 2) rectUV(i / 4.0f, j / 4.0f, (i + 1) / 4.0f, (j + 1) / 4.0f);
        break;
    case Pattern::Plain:
        // Plain is not empty: a thin, slightly transparent ring frames the charge.
        img.ring(b.at(0.5f, 0.48f), b.w() * 0.36f, b.w() * 0.025f, pal::withAlpha(s, 0.9f));
        break;
    }
}

// The outline is a larger black disc left showing round the white one. The minimum of 1 pixel
// keeps it visible when r is below 10, and the seams have the same minimum.
void paintBallIcon(Image& img, Vec2 c, float r) {
    img.fillCircle(c, r + std::max(1.0f, r * 0.1f), pal::DiscBlack);
    img.fillCircle(c, r, pal::DiscWhite);
    std::vector<Vec2> pent;
    for (int i = 0; i < 5; ++i) {
        float a = -Pi / 2 + static_cast<float>(i) * 2 * Pi / 5;
        pent.push_back(c + Vec2{std::cos(a), std::sin(a)} * (r * 0.36f));
        img.line(c + Vec2{std::cos(a), std::sin(a)} * (r * 0.36f), c + Vec2{std::cos(a), std::sin(a)} * r,
                 std::max(1.0f, r * 0.09f), pal::DiscBlack);
    }
    // Painted after the seams so that it covers their inner ends.
    img.fillPolygon(pent, pal::DiscBlack);
}

// Paints the charge with its shadow, without clipping, so the caller must mask the result. Size is
// roughly the distance from the centre to the top, not the full height.
void paintCharge(Image& img, const TeamStyle& t, const Box& b, Vec2 c, float size) {
    const Color shadow(0, 0, 0, 0.35f);
    const Vec2 off{size * 0.05f, size * 0.08f};
    // The shadow goes first, shifted right and down, so that the mark covers all but its edge.
    auto both = [&](const std::vector<Vec2>& pts) {
        std::vector<Vec2> sh;
        for (Vec2 q : pts)
            sh.push_back(q + off);
        img.fillPolygon(sh, shadow);
        img.fillPolygon(pts, t.mark);
    };
    switch (t.charge) {
    case Charge::None:
        break;
    case Charge::Star:
        both(starPoints(c, size, size * 0.42f));
        break;
    case Charge::Stars3:
        // Ignores c and lines the stars up at 0.15 of the box's height, the middle of the Chief
        // band, which ends at 0.3. Both teams with this charge use that pattern.
        for (float u : {0.3f, 0.5f, 0.7f})
            both(starPoints(b.at(u, 0.15f), size * 0.36f, size * 0.16f));
        break;
    case Charge::Ball:
        // The black outline reaches 0.88 of size, while the shifted shadow reaches about 0.94, so
        // a thin sliver stays visible at the lower right.
        img.fillCircle(c + off, size * 0.85f, shadow);
        paintBallIcon(img, c, size * 0.8f);
        break;
    case Charge::Crown: {
        float w = size * 1.1f, h = size * 0.8f;
        // Seven corners: the flat base at the sides, then outer tip, dip, taller middle tip, dip
        // and outer tip.
        both({c + Vec2{-w, h * 0.5f}, c + Vec2{-w, -h * 0.6f}, c + Vec2{-w * 0.5f, 0}, c + Vec2{0, -h},
              c + Vec2{w * 0.5f, 0}, c + Vec2{w, -h * 0.6f}, c + Vec2{w, h * 0.5f}});
        // Puts a small ball just above each tip; the middle one uses -h because that tip is
        // higher.
        for (float u : {-1.0f, 0.0f, 1.0f})
            img.fillCircle(c + Vec2{u * w, u == 0 ? -h : -h * 0.6f} + Vec2{0, -size * 0.1f}, size * 0.13f,
                           t.mark);
        break;
    }
    case Charge::Bolt:
        both({c + Vec2{size * 0.25f, -size}, c + Vec2{-size * 0.55f, size * 0.12f},
              c + Vec2{-size * 0.02f, size * 0.12f}, c + Vec2{-size * 0.3f, size},
              c + Vec2{size * 0.55f, -size * 0.2f}, c + Vec2{size * 0.05f, -size * 0.2f}});
        break;
    }
}

/// Composites `src` over `dst` through the coverage (alpha) of `mask`.

/// A glassy sheen over a masked area: lighter at the top, darker at the bottom of `b`.
/// A top light and a bottom shade over the shape of `mask`, in rows [from, to).
void gloss(Image& img, const Image& mask, const Box& b, float strength, int from, int to) {
    for (int y = from; y < to; ++y) {
        // Measured at the pixel's centre as a share of the box's height, so each band computes the
        // same shading for a row as one single pass would.
        float v = (static_cast<float>(y) + 0.5f - b.y0) / b.h();
        // The light works over 0 to 0.52 and the shade over 0.55 to 1, so they use separate parts
        // of the height.
        float lightA = strength * (1 - smooth(0.0f, 0.52f, v)),
              darkA = strength * 0.6f * smooth(0.55f, 1.0f, v);
        for (int x = 0; x < img.width(); ++x) {
            // Reads the alpha byte of a row-by-row, four-byte pixel: in a 192 wide mask, x = 10
            // and y = 2 give byte 1579. The mask must be as large as img, since the loops follow
            // img. Partial alpha weakens the sheen along smoothed edges.
            float a = mask.data()[(static_cast<size_t>(y) * mask.width() + x) * 4 + 3] / 255.0f;
            if (a <= 0) continue;
            if (lightA > 0) img.blendPixel(x, y, Color::white(), a * lightA);
            if (darkA > 0) img.blendPixel(x, y, Color::black(), a * darkA);
        }
    }
}

/// The shape's coverage in rows [from, to) (the rest stays clear).
Image shapeMask(Shape shape, const Box& b, int size, int from, int to) {
    // Full size even though only one band is filled, so that mask and picture share the same
    // coordinates.
    Image m(size, size);
    m.setRowClip(from, to);
    m.fillPolygon(outline(shape, b), Color::white());
    return m;
}

} // namespace

// --- Public -------------------------------------------------------------------------------------------

TeamArt::TeamColors TeamArt::teamColors(int team) {
    const TeamStyle& t = teamStyles()[static_cast<size_t>(checkedTeam(team))];
    return {t.primary, t.secondary, t.rim};
}

// Builds the emblem from back to front: shadow, rim, dark seam, masked pattern with charge, then
// the sheen. Changing that order would hide layers.
Image TeamArt::drawFlag(int team, int pixels) {
    const TeamStyle& t = teamStyles()[static_cast<size_t>(checkedTeam(team))];
    // Drawn in bands of rows on a few threads: every pass below keeps to the rows of its band.
    return art::drawnInBands(pixels, pixels, [&](Image& img, int from, int to) {
        // Scales by the full picture, not the band; otherwise the bands would not fit together.
        const float S = static_cast<float>(pixels);
        // The margins leave room for border and shadow. On a shield the lowest shadow point is at
        // 0.88 + 0.05 + 0.01 + 0.03 = 0.97 of the height, still inside the picture.
        Box b = t.shape == Shape::Roundel ? Box{S * 0.12f, S * 0.1f, S * 0.88f, S * 0.86f}
                : t.shape == Shape::Badge ? Box{S * 0.13f, S * 0.11f, S * 0.87f, S * 0.85f}
                                          : Box{S * 0.15f, S * 0.1f, S * 0.85f, S * 0.88f};
        const float border = S * 0.05f;
        Box outer = b.grown(border);
        std::vector<Vec2> shadow;
        for (Vec2 q : outline(t.shape, outer.grown(S * 0.01f)))
            shadow.push_back(q + Vec2{S * 0.015f, S * 0.03f});
        img.fillPolygon(shadow, Color(0, 0, 0, 0.3f));
        img.fillPolygon(outline(t.shape, outer), t.rim);
        // Slightly larger than the pattern's shape, so about 2.7 pixels of dark line remain
        // between rim and pattern at 192 pixels.
        img.fillPolygon(outline(t.shape, b.grown(S * 0.014f)),
                        pal::withAlpha(pal::shade(t.rim, 0.45f), 0.9f));
        // A picture of its own, because patterns overshoot the shape and would otherwise paint
        // over the rim. The row clip holds the painters to this band, as they are not told its
        // limits.
        Image pattern(pixels, pixels);
        pattern.setRowClip(from, to);
        paintPattern(pattern, t, b);
        // A shield narrows to a point, so its charge sits a little higher to look centred.
        Vec2 centre = b.at(0.5f, t.shape == Shape::Shield ? 0.44f : 0.48f);
        paintCharge(pattern, t, b, centre, S * 0.17f);
        blitMasked(img, pattern, shapeMask(t.shape, b, pixels, from, to), from, to);
        // Uses the outer shape, so the sheen runs over the rim as well as the pattern.
        gloss(img, shapeMask(t.shape, outer, pixels, from, to), outer, 0.3f, from, to);
    });
}

Image TeamArt::drawPicture(Picture which, int team) {
    switch (which) {
    case Picture::Flag:
        return drawFlag(team, 192);
    case Picture::UnitTop:
        return drawUnitTop(team, 256, false);
    case Picture::KeeperTop:
        return drawUnitTop(team, 256, true);
    }
    // Reached only by a value outside the enum; if the assertion does not stop the program, the
    // result is an empty picture.
    FB_ASSERT(false, "TeamArt::drawPicture: give it one of the Picture values");
    return {};
}

Image TeamArt::picture(Picture which, int team) {
    // Corrected before the key is built, so team -1 shares the entry of team 0 instead of storing
    // a copy under its own name.
    team = checkedTeam(team);
    // The key holds the kind and the team, but neither the pixel size nor the style, so a change
    // to those does not alter it.
    const char* kind = which == Picture::Flag      ? "SoccerFlag"
                       : which == Picture::UnitTop ? "SoccerUnitTop"
                                                   : "SoccerKeeperTop";
    return art::cached(kind + std::to_string(team), [&] { return drawPicture(which, team); });
}

std::shared_ptr<fb::Sprite> TeamArt::flag(int team) {
    team = checkedTeam(team);
    // One flag per team, so making one team's sprite does not hold up threads asking for another.
    // Threads asking for the same team wait until it is ready, and if making it throws, a later
    // call tries again.
    static std::array<std::once_flag, TeamCount> once;
    static std::array<std::shared_ptr<fb::Sprite>, TeamCount> flags;
    auto i = static_cast<size_t>(team);
    std::call_once(once[i], [&] {
        flags[i] = fb::Sprite::fromImage(picture(Picture::Flag, team), 100, {0.5f, 0.5f},
                                         "SoccerFlag" + std::to_string(team));
    });
    return flags[i];
}

// Draws the disc from above: an opaque rim, a masked face inside it, then rings and sheen. Field
// players wear the team's pattern and charge, keepers a bib with a glove.
Image TeamArt::drawUnitTop(int team, int pixels, bool keeper) {
    const TeamStyle& t = teamStyles()[static_cast<size_t>(checkedTeam(team))];
    // Drawn in bands of rows on a few threads: every pass below keeps to the rows of its band.
    return art::drawnInBands(pixels, pixels, [&](Image& img, int from, int to) {
        const float S = static_cast<float>(pixels), R = S / 2;
        const Vec2 c{R, R};
        // The keeper wears the bright bib colour furthest from the team's own two.
        Color face = t.primary;
        if (keeper) {
            const std::array<Color, 4> bibs = {Color::hex(0xB8E04A), Color::hex(0xFF9A2E),
                                               Color::hex(0x3CD6E0), Color::hex(0xF7D54A)};
            // Each bib is scored by its distance to the nearer of the two team colours, and the
            // highest score wins; ties keep the earlier bib. Team 12's primary equals the fourth
            // bib, which scores 0 and cannot be chosen. Starting at -1 lets the first bib in even
            // at 0.
            float bestD = -1;
            for (Color k : bibs) {
                auto dist = [&](Color o) {
                    return std::fabs(k.r - o.r) + std::fabs(k.g - o.g) + std::fabs(k.b - o.b);
                };
                float d = std::min(dist(t.primary), dist(t.secondary));
                if (d > bestD) bestD = d, face = k;
            }
        }
        // The bib replaces the team's colour on the face, so the rim carries it for keepers.
        const Color rim = keeper ? t.primary : t.rim;
        // Also colours the corners outside the disc, so smaller mipmap levels mix the disc's edge
        // with a similar shade.
        img.fill(pal::shade(rim, 0.8f));
        img.shadedDisc(c, R, rim, 0);
        img.ring(c, R * 0.985f, S * 0.012f, pal::withAlpha(pal::shade(rim, 0.55f), 0.8f));
        const float faceR = R * 0.8f;
        Box faceBox{c.x - faceR, c.y - faceR, c.x + faceR, c.y + faceR};
        Image inner(pixels, pixels);
        inner.setRowClip(from, to);
        if (keeper) {
            // Diagonal pinstripes in a deeper shade of the bib.
            const float period = S / 8, half = S * 0.015f;
            const Color stripe = Color::lerp(face, pal::shade(face, 0.85f), 0.8f);
            for (int y = from; y < to; ++y)
                for (int x = 0; x < pixels; ++x) {
                    // x - y is constant along a diagonal. Adding 4 * S, exactly 32 periods, keeps
                    // the value positive for fmod without shifting the stripes.
                    float u = std::fmod(static_cast<float>(x - y) + 4 * S, period);
                    // Coverage from the distance to the stripe's middle, with a soft edge one
                    // pixel wide. At 256 pixels, half is 3.84: a distance of 3 gives full colour,
                    // 4 gives 0.34 and 5 gives none.
                    float k = clamp01(half - std::fabs(u - period / 2) + 0.5f);
                    inner.setPixel(x, y, Color::lerp(face, stripe, k));
                }
            // A goalkeeper's glove: palm, four fingers and a thumb.
            const Color glove = pal::DiscWhite, seam = pal::withAlpha(pal::shade(face, 0.55f), 0.9f);
            Vec2 g = c + Vec2{0, R * 0.12f};
            inner.fillRoundedRect(g.x - R * 0.29f + R * 0.03f, g.y - R * 0.2f + R * 0.05f, R * 0.58f,
                                  R * 0.48f, R * 0.16f, Color(0, 0, 0, 0.25f));
            for (int f = 0; f < 4; ++f) {
                float fx = g.x - R * 0.21f + static_cast<float>(f) * R * 0.14f;
                // The two middle fingers are longer, by about 9 pixels on a 256 pixel disc.
                float top = g.y - R * (0.5f + (f == 1 || f == 2 ? 0.07f : 0.0f));
                inner.line({fx, g.y - R * 0.1f}, {fx, top}, R * 0.12f, glove);
            }
            inner.line({g.x + R * 0.26f, g.y + R * 0.1f}, {g.x + R * 0.42f, g.y - R * 0.12f}, R * 0.13f,
                       glove);
            // The palm follows the fingers and thumb so that it hides where they start.
            inner.fillRoundedRect(g.x - R * 0.29f, g.y - R * 0.2f, R * 0.58f, R * 0.48f, R * 0.16f, glove);
            // The cuff ends level with the palm's lower edge, both at 0.28 R below g, and is
            // slightly wider.
            inner.fillRoundedRect(g.x - R * 0.3f, g.y + R * 0.14f, R * 0.6f, R * 0.14f, R * 0.05f, rim);
            inner.line({g.x - R * 0.18f, g.y - R * 0.02f}, {g.x + R * 0.18f, g.y - R * 0.02f}, R * 0.025f,
                       seam);
        } else {
            paintPattern(inner, t, faceBox);
            if (t.charge != Charge::None) {
                // A copy, since t refers to the shared table. Three stars become one because
                // Stars3 would place them near the face's upper edge instead of at its centre.
                TeamStyle small = t;
                if (t.charge == Charge::Stars3) small.charge = Charge::Star;
                paintCharge(inner, small, faceBox, c, faceR * 0.3f);
            }
        }
        Image mask(pixels, pixels);
        mask.setRowClip(from, to);
        mask.fillCircle(c, faceR, Color::white());
        blitMasked(img, inner, mask, from, to);
        // Covers the joint between face and rim; the pale ring just outside it makes the edge look
        // raised.
        img.ring(c, faceR, S * 0.018f, pal::withAlpha(pal::shade(rim, 0.5f), 0.85f));
        img.ring(c, faceR + S * 0.02f, S * 0.012f, pal::withAlpha(Color::white(), 0.35f));
        // A domed sheen: brighter towards the top-left, a soft highlight spot.
        for (int y = from; y < to; ++y)
            for (int x = 0; x < pixels; ++x) {
                Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float d = Vec2::distance(p, c) / faceR;
                // The rim keeps its own shading; the sheen is for the face only.
                if (d > 1) continue;
                Vec2 n = (p - c) / faceR;
                // Positive towards the light at the upper left, negative on the far side. For n =
                // (-0.5, -0.7) it is 0.835, which adds about 0.1 of white before the spot.
                float lit = -(n.x * 0.55f + n.y * 0.8f);
                float spot = Vec2::distance(p, c + Vec2{-faceR * 0.38f, -faceR * 0.45f}) / faceR;
                float white = clamp01(lit) * 0.12f + (1 - smooth(0.0f, 0.4f, spot)) * 0.22f;
                if (white > 0) img.blendPixel(x, y, Color::white(), white);
                // The bright spot lies wholly where lit is positive, so no pixel is both lightened
                // and darkened.
                if (lit < 0) img.blendPixel(x, y, Color::black(), -lit * 0.12f);
            }
    });
}

std::shared_ptr<fb::Texture> TeamArt::unitTop(int team) {
    team = checkedTeam(team);
    static std::array<std::once_flag, TeamCount> once;
    static std::array<std::shared_ptr<fb::Texture>, TeamCount> tops;
    auto i = static_cast<size_t>(team);
    std::call_once(once[i], [&] {
        tops[i] = fb::Texture::create(picture(Picture::UnitTop, team), "SoccerUnit" + std::to_string(team));
        // Set inside the once-block, so no caller can receive the texture before its mipmap
        // setting is in place.
        tops[i]->mipmaps = true;
    });
    return tops[i];
}

// Has its own flags and textures, separate from unitTop, so a keeper's picture is made only when
// one is asked for.
std::shared_ptr<fb::Texture> TeamArt::keeperTop(int team) {
    team = checkedTeam(team);
    static std::array<std::once_flag, TeamCount> once;
    static std::array<std::shared_ptr<fb::Texture>, TeamCount> tops;
    auto i = static_cast<size_t>(team);
    std::call_once(once[i], [&] {
        tops[i] =
            fb::Texture::create(picture(Picture::KeeperTop, team), "SoccerKeeper" + std::to_string(team));
        tops[i]->mipmaps = true;
    });
    return tops[i];
}

} // namespace soccer
