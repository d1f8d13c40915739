/*
 * Paints the course's pictures in code and caches them as sprites. Ground colours are computed for
 * each pixel from noise, sine waves and grain; blades, glints, blobs, the cup and the pin are then
 * drawn over them as shapes. Randomness comes from hash with fixed seeds, so a picture comes out
 * the same each time. drawTile and drawBall paint a new image on each call, while tile, ball, cup
 * and pinFlag build their sprite once and share it. Unknown kinds and colours are logged and
 * replaced by entry 0.
 */
#include "course/CourseArt.h"

#include "engine/log/Log.h"
#include "engine/render/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace course {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int N = CourseArt::TilePixels;
constexpr float Nf = static_cast<float>(N);

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Rises from 0 at e0 to 1 at e1 with a level slope at both ends; smooth(0, 3, 1.5) is 0.5. The two
// edges must differ, or the division is by zero.
float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Relies on unsigned arithmetic, which wraps by definition, so the same inputs give the same value
// everywhere. The shifts fold high bits into the low ones, which are the bits the callers keep.
uint32_t hash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 374761393u + b * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Number i of the stream named by seed, from 0 to 1 with both ends possible. Nothing is remembered
// between calls, so a caller drawing several values for each item must space its indexes, as
// roughBlades does with i * 4 to i * 4 + 3.
float rand01(uint32_t seed, uint32_t i) {
    return static_cast<float>(hash(i, 0x51u, seed) & 0xffffu) / 65535.0f;
}
Color mul(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

/// Value noise that repeats every `period` lattice cells in x and y, so a tile painted with it joins its
/// neighbours without a seam.
float tileNoise(float x, float y, int period, uint32_t seed) {
    // floor rather than a plain cast, which would round negative coordinates towards zero and push
    // fx out of the range 0 to 1.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    auto v = [&](int a, int b) {
        // The remainder is taken twice because % keeps the sign of its left side: with period 8,
        // -1 becomes 7, and 8 becomes 0.
        auto wa = static_cast<uint32_t>(((a % period) + period) % period);
        auto wb = static_cast<uint32_t>(((b % period) + period) % period);
        return static_cast<float>(hash(wa, wb, seed) & 0xffffu) / 65535.0f;
    };
    // Eased weights have no slope at the lattice lines, so neighbouring cells meet without a
    // visible crease.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
    float bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
    return top + (bot - top) * sy;
}

/// Fills the tile pixel by pixel from colour(x, y) at pixel centres.
template <class F> void paint(Image& img, F colour) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            img.setPixel(x, y, colour(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

/// Per-pixel grain of +-amount/2 (repeats with the tile, being per pixel).
float grain(float x, float y, uint32_t seed, float amount) {
    // An amount of 0.07 gives factors from 0.965 to 1.035, centred on 1 so that the grain does not
    // shift the overall brightness.
    return 1 + (static_cast<float>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xffffu) /
                    65535.0f -
                0.5f) *
                   amount;
}

/// Distance from v to the nearest multiple of `period` (wrapping), for soft band edges.
float bandEdge(float v, float period) {
    // Expects v to be zero or more. With period 64, a v of 62.5 is 1.5 from the next edge.
    float f = std::fmod(v, period);
    return std::min(f, period - f);
}

Color fairwayAt(float x, float y) {
    // Two mowing bands a tile, with a faint cross cut.
    auto band = [](float v) {
        // Bands are 64 pixels wide, and the lowest bit of the band number alternates light and
        // dark.
        bool light = (static_cast<int>(v / 64) & 1) == 0;
        // Both kinds of band reach 0.5 at their shared edge, so there is no jump. At 1.5 pixels
        // inside, soft is 0.5, giving 0.75 in a light band and 0.25 in a dark one.
        float soft = smooth(0, 3, bandEdge(v, 64));
        return light ? 0.5f + 0.5f * soft : 0.5f - 0.5f * soft;
    };
    float k = band(y) * 0.8f + band(x) * 0.2f;
    Color c = Color::lerp(pal::GrassDark, Color::hex(0x5AAE4F), 0.4f + 0.3f * k);
    // Cell size times period is 128 pixels in both layers (16 * 8 and 4 * 32), so they repeat
    // together. The weights add up to 1, which keeps n between 0 and 1.
    float n = tileNoise(x / 16, y / 16, 8, 11) * 0.6f + tileNoise(x / 4, y / 4, 32, 12) * 0.4f;
    return mul(c, (0.95f + n * 0.1f) * grain(x, y, 13, 0.07f));
}

Color greenAt(float x, float y) {
    // Four full waves down the tile; a whole number is needed for the top and bottom edges to
    // match.
    float band = std::sin(y / Nf * 8 * Pi);
    Color c = Color::lerp(Color::hex(0x6CC462), Color::hex(0x5DB656), 0.5f + band * 0.5f);
    float n = tileNoise(x / 8, y / 8, 16, 21);
    return mul(c, (0.97f + n * 0.06f) * grain(x, y, 22, 0.035f));
}

Color sandAt(float x, float y) {
    // Rake grooves that waver once per tile, so they meet the neighbouring tiles.
    float wave = y + 3.5f * std::sin(x / Nf * 2 * Pi) + 1.5f * std::sin(x / Nf * 4 * Pi + 1);
    // Twelve whole grooves per tile height, so the pattern is in the same phase at the top and
    // bottom edges.
    float groove = std::sin(wave / Nf * 12 * 2 * Pi);
    float n = tileNoise(x / 16, y / 16, 8, 31);
    Color c = Color::lerp(pal::Sand, Color::hex(0xD6BC80), n * 0.7f);
    return mul(c, (1 + groove * 0.045f) * grain(x, y, 32, 0.12f));
}

Color waterAt(float x, float y) {
    float deep = tileNoise(x / 32, y / 32, 4, 41) * 0.65f + tileNoise(x / 8, y / 8, 16, 42) * 0.35f;
    // The noise shifts the phase by up to one and a half waves, which bends the six straight
    // ripples into irregular ones.
    float ripple = std::sin((y / Nf * 6 + tileNoise(x / 16, y / 16, 8, 43) * 1.5f) * 2 * Pi);
    Color c = Color::lerp(Color::hex(0x4FA6D6), Color::hex(0x2C76A8), deep);
    return mul(c, 1 + ripple * 0.03f);
}

/// Draws `draw(offset)` at the tile's position and its eight wrapped copies (for strokes crossing an edge).
template <class F> void wrapped(F draw) {
    // A stroke that runs 3 pixels past the right edge is completed by the copy shifted left by one
    // tile, which ends 3 pixels inside the left edge.
    for (float ox : {-Nf, 0.0f, Nf})
        for (float oy : {-Nf, 0.0f, Nf})
            draw(Vec2{ox, oy});
}

void roughBlades(Image& img) {
    for (uint32_t i = 0; i < 240; ++i) {
        Vec2 p{rand01(51, i * 4) * Nf, rand01(51, i * 4 + 1) * Nf};
        // Image y grows downwards, so -Pi / 2 points up. Blades lean up to 0.55 radians to either
        // side and are 4 to 8 pixels long.
        float a = -Pi / 2 + (rand01(51, i * 4 + 2) - 0.5f) * 1.1f, len = 4 + rand01(51, i * 4 + 3) * 4;
        Color c =
            i % 3 ? pal::withAlpha(Color::hex(0x2C6A2C), 0.55f) : pal::withAlpha(Color::hex(0x6DB85A), 0.5f);
        wrapped([&](Vec2 o) { img.line(p + o, p + o + Vec2{std::cos(a), std::sin(a)} * len, 1.3f, c); });
    }
}

void waterGlints(Image& img, uint32_t seed, float alpha) {
    for (uint32_t i = 0; i < 12; ++i) {
        Vec2 p{rand01(seed, i * 3) * Nf, rand01(seed, i * 3 + 1) * Nf};
        float w = 6 + rand01(seed, i * 3 + 2) * 8;
        Color c = pal::withAlpha(Color::white(), alpha);
        wrapped([&](Vec2 o) {
            // Two strokes form a flat peak, 1.5 pixels high and 6 to 14 pixels wide.
            img.line(p + o, p + o + Vec2{w * 0.5f, -1.5f}, 1.6f, c);
            img.line(p + o + Vec2{w * 0.5f, -1.5f}, p + o + Vec2{w, 0}, 1.6f, c);
        });
    }
}

/// A rounded blob with a wavy rim, centred on the tile (bunkers and ponds).
std::vector<Vec2> blob(float radius, uint32_t seed, float grow = 0) {
    std::vector<Vec2> pts;
    float a1 = rand01(seed, 1) * 2 * Pi, a2 = rand01(seed, 2) * 2 * Pi;
    for (int i = 0; i < 64; ++i) {
        float t = static_cast<float>(i) / 64 * 2 * Pi;
        // The waves have 3 and 5 whole periods per turn, so the outline closes on itself. They
        // change the radius by at most 16 percent. grow is added after them, in pixels, so
        // outlines with the same seed and different grow values nest inside each other as rims.
        float r = radius * (1 + 0.1f * std::sin(3 * t + a1) + 0.06f * std::sin(5 * t + a2)) + grow;
        pts.push_back(Vec2{Nf / 2, Nf / 2} + Vec2{std::cos(t) * r * 1.08f, std::sin(t) * r * 0.92f});
    }
    return pts;
}

/// Lays `fill` into the blob with a soft shadow cast by the lip along its upper-left rim.
void inset(Image& img, const Image& fill, const std::vector<Vec2>& shape) {
    // mask is the shape itself and lip is the shape moved down and to the right. Pixels in mask
    // but outside lip form the strip along the upper-left rim.
    Image mask(N, N), lip(N, N);
    mask.fillPolygon(shape, Color::white());
    std::vector<Vec2> moved;
    for (Vec2 p : shape)
        moved.push_back(p + Vec2{4, 5});
    lip.fillPolygon(moved, Color::white());
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float a = mask.pixel(x, y).a;
            if (a <= 0) continue;
            Color c = fill.pixel(x, y);
            img.blendPixel(x, y, {c.r, c.g, c.b, a});
            // Full shadow, 0.28, falls where lip is empty and none where lip is solid. Multiplying
            // by a keeps the shadow from spilling over the soft edge of the shape.
            img.blendPixel(x, y, Color(0, 0, 0, 1), a * (1 - lip.pixel(x, y).a) * 0.28f);
        }
}

Image filled(Color (*at)(float, float)) {
    Image img(N, N);
    paint(img, at);
    return img;
}

void drawCup(Image& img, Vec2 c, float r) {
    img.fillCircle(c, r * 1.22f, pal::withAlpha(Color::hex(0x1F5A22), 0.35f));
    img.ring(c, r * 1.1f, r * 0.14f, pal::withAlpha(Color::white(), 0.18f));
    img.fillCircle(c, r, Color::hex(0x0B120B));
    // The white liner shows on the far wall, lit; the near wall falls in shadow.
    for (int y = static_cast<int>(c.y - r - 1); y <= static_cast<int>(c.y + r + 1); ++y)
        for (int x = static_cast<int>(c.x - r - 1); x <= static_cast<int>(c.x + r + 1); ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = Vec2::distance(p, c);
            // A ring: the first factor fades it out over the last pixel at the radius, the second
            // fades it in from 0.72 to 0.92 of the radius.
            float rim = clamp01(r - d + 0.5f) * smooth(r * 0.72f, r * 0.92f, d);
            // Strength by height in the picture: 0.2 level with the centre, full from about 0.57 r
            // below it, and nothing from about 0.14 r above it.
            float side = clamp01((p.y - c.y) / r * 1.4f + 0.2f);
            if (rim > 0) img.blendPixel(x, y, pal::Cream, rim * side * 0.9f);
        }
    img.fillCircle(c + Vec2{-r * 0.1f, -r * 0.12f}, r * 0.55f, pal::withAlpha(Color::black(), 0.45f));
}

// foot is the point where the pole meets the ground. The picture needs a little over 60 pixels
// above it for the pole and its knob, and 38 to its right for the flag.
void drawPin(Image& img, Vec2 foot) {
    const float pole = 58;
    const Vec2 top = foot + Vec2{0, -pole};
    // Shadows first: the pole's and the flag's, thrown down and to the right on the ground.
    const Vec2 sTop = foot + Vec2{pole * 0.55f, pole * 0.35f};
    img.line(foot, sTop, 3.5f, Color(0, 0, 0, 0.25f));
    img.fillPolygon({sTop, sTop + Vec2{-3, -28}, sTop + Vec2{-28, -10}}, Color(0, 0, 0, 0.2f));
    img.line(foot + Vec2{0, -2}, top, 3.2f, Color::hex(0xF4F4EE));
    img.line(foot + Vec2{0.8f, -2}, top, 1.1f, pal::withAlpha(Color::hex(0x8C8C86), 0.8f));
    std::vector<Vec2> flag = {top + Vec2{1, 0}, top + Vec2{18, 3}, top + Vec2{38, 10}, top + Vec2{20, 16},
                              top + Vec2{1, 25}};
    img.fillPolygon(flag, pal::Coral);
    // The lower half is painted again in a darker shade, so the flag looks folded.
    img.fillPolygon({top + Vec2{1, 12}, top + Vec2{20, 16}, top + Vec2{1, 25}}, pal::shade(pal::Coral, 0.8f));
    img.line(top + Vec2{2, 1}, top + Vec2{36, 10}, 1.2f, pal::withAlpha(Color::white(), 0.35f));
    img.fillCircle(top, 2.6f, pal::GoldLight);
}

Image wallTile() {
    Image img(N, N);
    const float y0 = 44, y1 = 84;
    // The shadows reach 8 pixels below the wall. They are painted first because the planks then
    // overwrite rows 44 to 83 completely.
    img.fillRect(0, y0 + 6, Nf, y1 - y0 + 2, Color(0, 0, 0, 0.18f));
    img.fillRect(0, y0 + 4, Nf, y1 - y0, Color(0, 0, 0, 0.2f));
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
        for (int x = 0; x < N; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The cells are 32 pixels wide but 6 high, which stretches the grain along the wall.
            // Four cells across repeat after 128 pixels.
            float warp = tileNoise(fx / 32, fy / 6, 4, 61) * 2.5f;
            float bands = std::sin((fy / 4.5f + warp) * Pi);
            Color c = Color::lerp(pal::WoodLight, pal::Wood, clamp01(0.5f + bands * 0.4f));
            float v = (fy - y0) / (y1 - y0);
            c = mul(c, 1.08f - 0.2f * v);
            // A light edge fades out over the top 12 percent, about 5 of the 40 rows: at v = 0.06
            // the cream share is half of 0.35.
            if (v < 0.12f) c = Color::lerp(c, pal::Cream, 0.35f * (1 - v / 0.12f));
            if (v > 0.82f) c = mul(c, 0.78f);
            img.setPixel(x, y, c);
        }
    img.fillRect(0, y0, Nf, 1.5f, pal::withAlpha(pal::WoodFrame, 0.7f));
    img.fillRect(0, y1 - 1.5f, Nf, 1.5f, pal::WoodFrameDark);
    // A bolt per tile, so that a run of wall reads as planks fixed along the hole.
    img.fillCircle({Nf / 2, (y0 + y1) / 2}, 4.5f, pal::withAlpha(pal::WoodFrameDark, 0.6f));
    img.fillCircle({Nf / 2 - 0.6f, (y0 + y1) / 2 - 0.8f}, 3.2f, Color::hex(0xB9B2A4));
    img.line({Nf / 2 - 2, (y0 + y1) / 2 - 0.8f}, {Nf / 2 + 0.8f, (y0 + y1) / 2 - 0.8f}, 1,
             Color::hex(0x6E675C));
    return img;
}

Image bumperTile() {
    Image img(N, N);
    const Vec2 c{Nf / 2, Nf / 2};
    // Painted from the outside in, because each smaller disc covers the middle of the one before.
    img.shadedDisc(c, 44, pal::Coral, 0.4f);
    img.ring(c, 36, 2, pal::withAlpha(pal::shade(pal::Coral, 0.6f), 0.6f));
    img.shadedDisc(c, 24, pal::Gold, 0.3f);
    img.ring(c, 24, 1.5f, pal::withAlpha(pal::GoldDark, 0.9f));
    img.fillCircle(c, 6, pal::GoldDark);
    img.fillCircle(c + Vec2{-1, -1}, 4, pal::GoldLight);
    return img;
}

// Layers go from the shadow up to the centre spot. Tuft rows lie 4 pixels apart, and y / 4 % 2
// shifts every second row by 2 pixels, so the tufts are staggered.
Image startMatTile() {
    Image img(N, N);
    const float m = 12, w = Nf - 2 * m;
    img.fillRoundedRect(m + 3, m + 5, w, w, 12, Color(0, 0, 0, 0.3f));
    img.fillRoundedRect(m, m, w, w, 12, pal::Teal);
    // Artificial turf: a fine weave of lighter tufts.
    for (int y = static_cast<int>(m) + 4; y < static_cast<int>(m + w) - 4; y += 4)
        for (int x = static_cast<int>(m) + 4 + (y / 4 % 2) * 2; x < static_cast<int>(m + w) - 4; x += 4)
            img.fillCircle({static_cast<float>(x), static_cast<float>(y)}, 1.1f,
                           pal::withAlpha(pal::TealLight, 0.8f));
    img.strokeRoundedRect(m + 6, m + 6, w - 12, w - 12, 8, 2.5f, pal::withAlpha(pal::Cream, 0.9f));
    img.strokeRoundedRect(m, m, w, w, 12, 2, pal::withAlpha(Color::black(), 0.35f));
    img.fillRect(m + 22, Nf / 2 - 1.5f, w - 44, 3, pal::withAlpha(pal::Cream, 0.55f));
    img.shadedDisc({Nf / 2, Nf / 2}, 9, pal::Cream, 0.3f);
    img.fillCircle({Nf / 2, Nf / 2}, 3, pal::GoldDark);
    return img;
}

// The order must follow CourseArt::Tile, whose numeric value is the index. tile also depends on
// it: kinds up to Green get a repeating texture.
constexpr std::array<const char*, CourseArt::TileKindCount> TileNames = {
    "Fairway", "Rough", "Sand", "Water",  "Green",   "GreenHole",
    "Bunker",  "Pond",  "Wall", "Bumper", "StartMat"};

// An enum can hold a number outside its named values, so the range is tested before the kind is
// used as an array index.
int checkedTile(CourseArt::Tile kind) {
    int i = static_cast<int>(kind);
    if (i >= 0 && i < CourseArt::TileKindCount) return i;
    fb::Log::warn("CourseArt: tile kind " + std::to_string(i) + " does not exist; the fairway is shown");
    return 0;
}

int checkedColour(int colour) {
    if (colour >= 0 && colour < CourseArt::BallColorCount) return colour;
    fb::Log::warn("CourseArt: ball colour " + std::to_string(colour) + " does not exist; colour 0 is shown");
    return 0;
}

// The position is the colour number, so reordering the list recolours existing balls.
constexpr std::array<uint32_t, CourseArt::BallColorCount> BallHex = {0xF6F5F0, 0xE8604C, 0x4AA8E0, 0xF2B632,
                                                                     0x44B35A, 0x8A5BD6, 0x1A8089, 0xE86A9A};

} // namespace

Image CourseArt::drawTile(Tile kind) {
    const int i = checkedTile(kind);
    switch (static_cast<Tile>(i)) {
    case Tile::Fairway:
        return filled(fairwayAt);
    case Tile::Rough: {
        Image img = filled([](float x, float y) {
            float n = tileNoise(x / 16, y / 16, 8, 52) * 0.6f + tileNoise(x / 6, y / 6, 21, 53) * 0.4f;
            return mul(Color::lerp(Color::hex(0x3F8A39), Color::hex(0x2F7030), n), grain(x, y, 54, 0.12f));
        });
        roughBlades(img);
        return img;
    }
    case Tile::Sand:
        return filled(sandAt);
    case Tile::Water: {
        Image img = filled(waterAt);
        waterGlints(img, 44, 0.45f);
        return img;
    }
    case Tile::Green:
        return filled(greenAt);
    case Tile::GreenHole: {
        Image img = filled(greenAt);
        // The radius is converted from world units, so the painted hole has the size that
        // CupRadius gives it. The cup comes before the pin so that the pole stands in front of it.
        drawCup(img, {Nf / 2, Nf / 2}, CupRadius * PixelsPerUnit);
        drawPin(img, {Nf / 2, Nf / 2});
        return img;
    }
    case Tile::Bunker: {
        Image img = filled(fairwayAt);
        auto shape = blob(Nf * 0.34f, 71);
        // The same seed gives a darker rim that follows the bunker's outline 3 pixels further out.
        // It is painted first, and the sand then covers its middle.
        img.fillPolygon(blob(Nf * 0.34f, 71, 3), pal::withAlpha(Color::hex(0x2E6B2A), 0.45f));
        inset(img, filled(sandAt), shape);
        return img;
    }
    case Tile::Pond: {
        Image img = filled(fairwayAt);
        // Nested outlines from one seed: earth reaches 4 pixels beyond the water and the damp edge
        // 1.5, so both stay visible as thin rings.
        img.fillPolygon(blob(Nf * 0.35f, 81, 4), Color::hex(0x6B5A3A));
        img.fillPolygon(blob(Nf * 0.35f, 81, 1.5f), Color::hex(0x4C6E4C));
        Image water = filled(waterAt);
        // The glints go onto the separate water image, so that inset cuts them off at the shore.
        waterGlints(water, 82, 0.5f);
        inset(img, water, blob(Nf * 0.35f, 81));
        return img;
    }
    case Tile::Wall:
        return wallTile();
    case Tile::Bumper:
        return bumperTile();
    case Tile::StartMat:
        return startMatTile();
    }
    return filled(fairwayAt);
}

std::shared_ptr<fb::Sprite> CourseArt::tile(Tile kind) {
    const auto i = static_cast<size_t>(checkedTile(kind));
    static std::array<std::once_flag, TileKindCount> once;
    static std::array<std::shared_ptr<fb::Sprite>, TileKindCount> tiles;
    // One flag per kind, so a tile is painted on first request and threads asking for the same
    // kind wait for it. If painting throws, the flag stays unset and the next call tries again.
    // Callers share the sprite, so changing it changes it for all of them.
    std::call_once(once[i], [&] {
        auto s = fb::Sprite::fromImage(drawTile(static_cast<Tile>(i)), PixelsPerUnit, {0.5f, 0.5f},
                                       std::string("CourseTile-") + TileNames[i]);
        // Repeating ground may be drawn as one sprite over several tiles' worth of texture.
        if (i <= static_cast<size_t>(Tile::Green)) s->texture->wrap = fb::Texture::Wrap::Repeat;
        tiles[i] = s;
    });
    return tiles[i];
}

const char* CourseArt::tileName(Tile kind) {
    return TileNames[static_cast<size_t>(checkedTile(kind))];
}

Color CourseArt::ballColor(int colour) {
    return Color::hex(BallHex[static_cast<size_t>(checkedColour(colour))]);
}

Image CourseArt::drawBall(int colour) {
    const Color base = ballColor(colour);
    constexpr int px = 64;
    const float r = BallRadius * PixelsPerUnit;
    // The disc is centred on (30, 30), not in the middle of the 64-pixel image; the pivot in ball
    // has to match.
    const Vec2 c{30, 30};
    Image img(px, px);
    img.shadedDisc(c, r, base, 0.4f);
    // Dimples in offset rows, fading towards the rim where they are seen edge on.
    for (int row = -6; row <= 6; ++row)
        for (int col = -6; col <= 6; ++col) {
            // Odd rows move half a step sideways. For negative odd rows row % 2 is -1, which still
            // counts as true.
            Vec2 p = c + Vec2{(static_cast<float>(col) + (row % 2 ? 0.5f : 0.0f)) * 4.6f,
                              static_cast<float>(row) * 4.0f};
            float d = Vec2::distance(p, c) / r;
            if (d > 0.9f) continue;
            // A dark dot to the lower right and a light one to the upper left make each dimple
            // look hollow. Halfway to the rim their strengths are down to 0.065 and 0.06.
            img.fillCircle(p + Vec2{0.5f, 0.5f}, 1.4f, pal::withAlpha(Color::black(), 0.13f * (1 - d)));
            img.fillCircle(p - Vec2{0.4f, 0.4f}, 0.9f, pal::withAlpha(Color::white(), 0.12f * (1 - d)));
        }
    img.fillCircle(c + Vec2{-r * 0.35f, -r * 0.38f}, r * 0.22f, pal::withAlpha(Color::white(), 0.45f));
    img.ring(c, r - 0.5f, 1.2f, pal::withAlpha(pal::shade(base, 0.55f), 0.6f));
    return img;
}

std::shared_ptr<fb::Sprite> CourseArt::ball(int colour) {
    const auto i = static_cast<size_t>(checkedColour(colour));
    static std::array<std::once_flag, BallColorCount> once;
    static std::array<std::shared_ptr<fb::Sprite>, BallColorCount> balls;
    std::call_once(once[i], [&] {
        // The pivot's y is measured from the bottom while image rows count from the top, so row 30
        // of 64 becomes 0.53125.
        balls[i] = fb::Sprite::fromImage(drawBall(static_cast<int>(i)), PixelsPerUnit,
                                         {30.0f / 64, 1 - 30.0f / 64}, "CourseBall" + std::to_string(i));
    });
    return balls[i];
}

std::shared_ptr<fb::Sprite> CourseArt::cup() {
    // A static local is initialised once, even when several threads arrive together.
    static const auto s = [] {
        Image img(96, 96);
        drawCup(img, {48, 48}, CupRadius * PixelsPerUnit);
        return fb::Sprite::fromImage(std::move(img), PixelsPerUnit, {0.5f, 0.5f}, "CourseCup");
    }();
    return s;
}

std::shared_ptr<fb::Sprite> CourseArt::pinFlag() {
    static const auto s = [] {
        Image img(N, N);
        // The foot is at the image centre, where the pivot is, so placing the sprite on a hole
        // stands the pole in it.
        drawPin(img, {Nf / 2, Nf / 2});
        return fb::Sprite::fromImage(std::move(img), PixelsPerUnit, {0.5f, 0.5f}, "CoursePinFlag");
    }();
    return s;
}

} // namespace course
