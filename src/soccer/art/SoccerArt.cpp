/*
 * Draws the soccer pitches, their icons, the goal net and the ball from formulas and hands them
 * out as shared textures and sprites. An accessor such as pitch or ballTop builds its object once
 * and keeps it in a function-local static; it gets the pixels from picture, which names the
 * drawing and asks art::cached, and only there does drawPicture run. drawPitch and drawBall can
 * also be called directly at other sizes and then bypass both stores. Everything random is hashed
 * from fixed seeds, so a drawing comes out the same on each run, as a kept copy requires.
 */
#include "soccer/art/SoccerArt.h"

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/math/Vec3.h"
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
using fb::Vec3;

namespace {

using art::blitMasked;
using art::clamp01;
using art::Pi;
using art::smooth;
// Mixes two numbers into 32 scrambled bits. Unsigned arithmetic wraps by definition, so a given
// pair yields the same bits everywhere and the drawings stay repeatable.
uint32_t hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 374761393u + b * 668265263u + 0x9E3779B9u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Uses the low 16 bits over 65535, so both 0 and 1 can come out. The same seed and index give the
// same value; callers vary the index to get a new one.
float rand01(uint32_t seed, uint32_t i) {
    return static_cast<float>(hash(seed, i) & 0xffffu) / 65535.0f;
}
float noise(float x, float y, uint32_t seed) {
    return Image::valueNoise(x, y, seed);
}
// Scales the colour but not the alpha, and does not clamp: a factor above 1 can push a channel
// past 1, which paintSurface caps when it writes bytes.
Color mul(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Functions that index per-field arrays pass their number through here first, so a bad one ends as
// field 0 with a warning and not as a read past the end.
int checkedField(int field) {
    if (field >= 0 && field < SoccerArt::FieldCount) return field;
    fb::Log::warn("SoccerArt: field " + std::to_string(field) + " does not exist; field 0 is shown");
    return 0;
}
// --- Pitch ------------------------------------------------------------------------------------------

constexpr float HalfLength = SoccerArt::PitchLength / 2;
constexpr float HalfWidth = SoccerArt::PitchWidth / 2;
// Eighteen bands cover the length from goal line to goal line; mowing counts them from the left
// one.
constexpr float StripeWidth = SoccerArt::PitchLength / 18;

struct FieldStyle {
    const char* name;
    Color light, dark, worn, line, backdrop;
    uint32_t seed;
};

// The position in this table is the field number. groundAt, paintSurface and drawPitch test for 1,
// 2 and 3 to add the floodlights, sand and snow, so reordering the rows would pair those effects
// with the wrong colours.
const std::array<FieldStyle, SoccerArt::FieldCount>& fieldStyles() {
    static const std::array<FieldStyle, SoccerArt::FieldCount> styles = {{
        {"Classic", Color::hex(0x5DAE4E), Color::hex(0x4A9A40), Color::hex(0x9DA85A), pal::GrassLine,
         Color::hex(0x2E5A2A), 0x50CC01u},
        {"Night", Color::hex(0x3F8A4A), Color::hex(0x30763C), Color::hex(0x6E8452), Color::hex(0xF4F8FF),
         Color::hex(0x0B1626), 0x50CC02u},
        {"Beach", pal::Sand, Color::hex(0xDCC283), Color::hex(0xC9AE72), Color::hex(0x2F7FCE),
         Color::hex(0x3B8FC4), 0x50CC03u},
        {"Winter", Color::hex(0x5E9E7C), Color::hex(0x4E8B6C), Color::hex(0x8FAE9A), Color::hex(0xFBFDFF),
         Color::hex(0xC7D8E6), 0x50CC04u},
    }};
    return styles;
}

/// Maps pitch coordinates (origin at the centre spot, y up, world units) to picture pixels.
struct PitchSpace {
    // Pixels per world unit along each axis. The picture spans the whole plane, not just the
    // pitch, so world (-PlaneLength / 2, PlaneWidth / 2) lands on pixel (0, 0).
    float sx, sy;
    Vec2 p(float x, float y) const {
        return {(x + SoccerArt::PlaneLength / 2) * sx, (SoccerArt::PlaneWidth / 2 - y) * sy};
    }
    // Lengths use the horizontal scale alone. Circles therefore stay round in pixels, but they fit
    // the straight markings exactly only when the picture has the plane's proportions and sx
    // equals sy.
    float len(float u) const { return u * sx; }
};

/// Value noise in octaves, each turned against the last so that no lattice shows.
float fbm(float x, float y, uint32_t seed) {
    // The second and third samples are about 2 and 3.9 times finer and turned in opposite
    // directions. The weights add up to 1, so the sum keeps to the range of the noise itself, and
    // callers subtract 0.5 to centre it.
    float a = noise(x, y, seed);
    float b = noise(x * 1.7f + y * 1.1f + 3.1f, y * 1.7f - x * 1.1f + 7.7f, seed + 11);
    float c = noise(x * 3.1f - y * 2.3f + 1.3f, y * 3.1f + x * 2.3f + 5.1f, seed + 23);
    return a * 0.5f + b * 0.32f + c * 0.18f;
}

/// How dark the mowing band at x is, 0 (light) to 1 (dark), with slightly wavering soft edges.
float mowing(float x, float y, float phase) {
    // u counts bands, its fraction tells how far x is into one, and edge is the distance to the
    // nearer border in world units. On a border smooth gives 0 and the result is 0.5 from either
    // side, so neighbours meet without a jump; 0.06 units away the band has its pure value.
    float u = (x + HalfLength) / StripeWidth + std::sin(y * 0.45f + phase) * 0.012f;
    float f = u - std::floor(u);
    float edge = std::min(f, 1 - f) * StripeWidth;
    // floor, unlike a plain cast, keeps the bands alternating left of the goal line: u = -0.5
    // becomes -1, which is odd, while a cast would give 0 and widen the first band.
    float band = static_cast<int>(std::floor(u)) & 1 ? 1.0f : 0.0f;
    return band + (0.5f - band) * (1 - smooth(0, 0.06f, edge));
}

/// The ground colour at a pitch point, without the per-pixel grain.
Color groundAt(int field, const FieldStyle& st, float x, float y) {
    const uint32_t seed = st.seed;
    float patch = fbm(x * 0.25f, y * 0.25f, seed) - 0.5f;
    float fine = fbm(x * 1.8f, y * 1.8f, seed + 1) - 0.5f;
    // Signed distance from the boundary lines, taken along whichever axis is further out: negative
    // on the pitch, 0 on a line, positive beyond. The shading, floodlight and snow steps below key
    // on it.
    float outside = std::max(std::fabs(x) - HalfLength, std::fabs(y) - HalfWidth);
    if (field == 2) {
        // Sand: wind ripples over drifts of darker, damper sand; nothing is mowed.
        float warp = fbm(x * 0.22f, y * 0.22f, seed + 2) * 6;
        float ripple = std::sin((x * 2.0f + y * 0.8f + warp) * Pi);
        Color c = Color::lerp(st.light, st.dark, clamp01(0.5f + patch * 1.6f));
        // Multiplying the ripple by its own size keeps the sign but flattens values near 0, so
        // crests and troughs stand out from calmer sand: 0.5 becomes 0.25 while 1 stays 1.
        return mul(c, 1 + ripple * std::fabs(ripple) * 0.03f + fine * 0.08f);
    }
    // The second pattern swaps the axes and shrinks its bands by 1.6. With only 0.14 of the weight
    // it shows as a faint cross-cut under the main stripes.
    float lengthwise = mowing(x, y, 0.7f), across = mowing(y * 1.6f, x, 2.1f);
    Color c = Color::lerp(st.light, st.dark, lengthwise * 0.86f + across * 0.14f);
    c = mul(c, 1 + patch * 0.1f + fine * 0.06f);
    // Worn turf in the goal mouths and on the centre spot, where play gathers.
    float wear = 0;
    for (float side : {-1.0f, 1.0f}) {
        float dx = x - side * (HalfLength - 1.8f), d2 = dx * dx * 0.6f + y * y;
        // The cut at 30 skips work where exp(-6), about 0.002, could not be seen. The 0.6 on dx
        // stretches the worn patch along the pitch, and max stops overlapping patches from adding
        // up.
        if (d2 < 30) wear = std::max(wear, std::exp(-d2 / 5.0f));
    }
    if (float d2 = x * x + y * y; d2 < 6) wear = std::max(wear, 0.5f * std::exp(-d2));
    // Noise breaks up the rim of the worn patch, while strong wear overrides it: at wear 1 and
    // neutral noise the argument is 0.15, smooth gives 1 and the blend reaches its 0.6 limit.
    c = Color::lerp(c, st.worn,
                    wear * 0.6f * smooth(-0.1f, 0.15f, fine + patch * 0.5f + wear * 0.25f - 0.1f));
    c = mul(c, 1 - 0.06f * smooth(0, 0.1f, outside));
    if (field == 1) {
        // Floodlit: the pitch bright under four corner towers, the surroundings falling away into the night.
        float light = 0.4f + 0.5f * (1 - smooth(0.1f, 2.0f, outside));
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                float dx = x - sx * 16.2f, dy = y - sy * 9.8f, d2 = dx * dx + dy * dy;
                // Past a squared distance of 200 a tower would add under 0.0015, less than half a
                // colour step, so leaving it out makes no visible rim.
                if (d2 < 200) light += 0.22f * std::exp(-d2 / 40.0f);
            }
        // Red is cut and blue raised to cool the light, and the added 0.02 leaves a trace of blue
        // in the darkest ground.
        c = {c.r * light * 0.8f, c.g * light * 0.98f, std::min(1.0f, c.b * light * 1.2f + 0.02f), 1};
    } else if (field == 3) {
        // Hoar frost in patches, and snow banked up outside the lines.
        float frost = smooth(0.5f, 0.72f, fbm(x * 0.5f, y * 0.5f, seed + 4)) * 0.26f + (fine + 0.5f) * 0.05f;
        c = Color::lerp(c, Color::hex(0xDDEBF0), frost);
        // Moves the edge of the snow by noise. With noise from 0 to 1 the shift is at most 0.45
        // either way, so drift stays at or below 0 inside the lines and the pitch itself gets no
        // snow.
        float drift = outside - 0.45f + (fbm(x * 0.6f, y * 0.6f, seed + 5) - 0.5f) * 0.9f;
        // bank is 1 at the foot of the snow and falls to 0 over 1.2 units, which gives the edge
        // the bluer shade and the snow further out the whiter one.
        float bank = 1 - smooth(0.0f, 1.2f, drift);
        Color snow = Color::lerp(Color::hex(0xF4F8FB), Color::hex(0xBFD2E3),
                                 clamp01(0.25f + patch * 1.5f + bank * 0.45f));
        c = Color::lerp(c, snow, smooth(0.0f, 0.3f, drift));
    }
    return c;
}

/// The ground sampled on a coarse grid (it changes slowly, and so does the darkening towards the plane's
/// edge) and blended per pixel, with a fine grain and, on frost, a dusting of sparkles.
void paintSurface(Image& img, const PitchSpace& s, int field, const FieldStyle& st) {
    // One grid sample stands for step x step pixels, with step 1 below 512 pixels of width.
    const int step = std::max(1, img.width() / 256);
    // The two extra cells let the blending below read the next row and column without a bounds
    // check. At width 1000 step is 3 and gw 335: pixel 999 lies in column 333 and also reads 334,
    // the last.
    const int gw = img.width() / step + 2, gh = img.height() / step + 2;
    const float vignette = field == 1 ? 0.5f : 0.28f;
    // Half the plane's diagonal, so a corner is at distance 1. The darkening starts at 0.6 of it
    // and takes about 27 percent off in the corners, or 48 on field 1.
    const float diag = std::sqrt(SoccerArt::PlaneLength * SoccerArt::PlaneLength +
                                 SoccerArt::PlaneWidth * SoccerArt::PlaneWidth) /
                       2;
    std::vector<Color> grid(static_cast<size_t>(gw) * static_cast<size_t>(gh));
    // The ground is the costly part (several octaves of noise a sample): worked out in bands of rows.
    art::inBands(gh, int64_t{gw} * gh * 16, [&](int from, int to) {
        // Each band fills only its own grid rows, so the threads need no lock. The passes must
        // stay separate, because blending reads a row from the next band too.
        for (int gy = from; gy < to; ++gy) {
            // Samples at the centre of pixel gy * step, the one where ty is 0 below; without the
            // half pixel the ground would shift against the markings.
            float wy = SoccerArt::PlaneWidth / 2 - (static_cast<float>(gy * step) + 0.5f) / s.sy;
            for (int gx = 0; gx < gw; ++gx) {
                float wx = (static_cast<float>(gx * step) + 0.5f) / s.sx - SoccerArt::PlaneLength / 2;
                float edge = 1 - vignette * smooth(0.6f, 1.05f, std::sqrt(wx * wx + wy * wy) / diag);
                grid[static_cast<size_t>(gy * gw + gx)] = mul(groundAt(field, st, wx, wy), edge);
            }
        }
    });
    // The grain repeats every 256 pixels (over four units), far too fine a noise for the repeat to show.
    const float grain = (field == 2 ? 0.09f : 0.05f) * (step > 1 ? 1.0f : 0.4f);
    // Sparkles need a width of at least 512. In smaller pictures a pixel covers more ground, so
    // single white pixels would look like blobs, and the grain is cut to 0.4 for the same reason.
    const bool sparkles = field == 3 && step > 1;
    std::vector<float> grainTable(256 * 256);
    for (uint32_t i = 0; i < grainTable.size(); ++i) {
        // The low 16 bits set the grain and the top 12 pick the sparkles, so the choices use
        // separate bits. 15 values of 4096 lie above 4080, or about 240 sparkles in the table. The
        // mark -1 cannot be mistaken for grain, whose factors stay within 0.05 of 1.
        uint32_t h = hash(i ^ st.seed, 0x6A09E667u);
        grainTable[i] = sparkles && (h >> 20) > 4080
                            ? -1
                            : 1 + (static_cast<float>(h & 0xffffu) / 65535.0f - 0.5f) * grain;
    }
    const float inv = 1.0f / static_cast<float>(step);
    // Rounds to the nearest byte and caps only the top, so the input must not be negative:
    // converting a float outside the byte's range is undefined.
    auto byte = [](float v) { return static_cast<uint8_t>(std::min(v, 1.0f) * 255 + 0.5f); };
    art::inBands(img.height(), int64_t{img.width()} * img.height(), [&](int from, int to) {
        // The rows above and below are blended once per picture row into this buffer, leaving one
        // blend across per pixel. Each band has its own buffer and starts px at its first row; px
        // then runs straight on from row to row.
        std::vector<Color> row(static_cast<size_t>(gw));
        uint8_t* px = img.data() + static_cast<size_t>(from) * static_cast<size_t>(img.width()) * 4;
        for (int y = from; y < to; ++y) {
            int gy = y / step;
            float ty = static_cast<float>(y - gy * step) * inv;
            for (int gx = 0; gx < gw; ++gx)
                row[static_cast<size_t>(gx)] = Color::lerp(grid[static_cast<size_t>(gy * gw + gx)],
                                                           grid[static_cast<size_t>((gy + 1) * gw + gx)], ty);
            const float* grainRow = &grainTable[static_cast<size_t>(y & 255) * 256];
            for (int x = 0; x < img.width(); ++x, px += 4) {
                int gx = x / step;
                float tx = static_cast<float>(x - gx * step) * inv;
                const Color& c0 = row[static_cast<size_t>(gx)];
                const Color& c1 = row[static_cast<size_t>(gx + 1)];
                float f = grainRow[x & 255];
                float r = c0.r + (c1.r - c0.r) * tx, g = c0.g + (c1.g - c0.g) * tx,
                      b = c0.b + (c1.b - c0.b) * tx;
                // A sparkle moves the colour 60 percent of the way to white, 0.5 to 0.8 for
                // example, and resets f to 1 so that the mark never multiplies the colour.
                if (f < 0) {
                    r += (1 - r) * 0.6f;
                    g += (1 - g) * 0.6f;
                    b += (1 - b) * 0.6f;
                    f = 1;
                }
                px[0] = byte(r * f);
                px[1] = byte(g * f);
                px[2] = byte(b * f);
                px[3] = 255;
            }
        }
    });
}

/// Footprints scuffed into the beach sand.
void paintFootprints(Image& img, const PitchSpace& s, uint32_t seed) {
    // Each pair of prints owns four consecutive random indices, of which three are read: x, y and
    // heading. Adding a fourth draw would leave the other pairs where they are.
    for (uint32_t i = 0; i < 90; ++i) {
        Vec2 c = s.p((rand01(seed, i * 4) - 0.5f) * (SoccerArt::PlaneLength - 1),
                     (rand01(seed, i * 4 + 1) - 0.5f) * (SoccerArt::PlaneWidth - 1));
        float a = rand01(seed, i * 4 + 2) * 2 * Pi;
        float len = s.len(0.17f), wide = s.len(0.07f);
        for (int k = 0; k < 2; ++k) {
            // The side offset is the heading turned by 90 degrees. The second print goes to the
            // other side and 1.2 len ahead, so the pair reads as one stride.
            Vec2 side{-std::sin(a) * wide * 1.3f * (k ? 1.0f : -1.0f),
                      std::cos(a) * wide * 1.3f * (k ? 1.0f : -1.0f)};
            Vec2 fc = c + side + Vec2{std::cos(a), std::sin(a)} * (k ? len * 1.2f : 0.0f);
            std::vector<Vec2> pts;
            for (int j = 0; j < 16; ++j) {
                float t = static_cast<float>(j) / 16 * 2 * Pi;
                Vec2 e{std::cos(t) * len, std::sin(t) * wide};
                // Turns the ellipse to the heading. len and wide are half axes, so a print is 0.34
                // units long and 0.14 wide.
                pts.push_back(
                    fc + Vec2{e.x * std::cos(a) - e.y * std::sin(a), e.x * std::sin(a) + e.y * std::cos(a)});
            }
            img.fillPolygon(pts, Color(0.45f, 0.33f, 0.15f, 0.10f));
        }
    }
}

/// The turf inside each goal, shaded by the net above it.
void paintGoalFootprints(Image& img, const PitchSpace& s) {
    const float half = SoccerArt::GoalWidth / 2, cell = 0.2f;
    for (float side : {-1.0f, 1.0f}) {
        // a is the top left pixel corner and b the bottom right one: the larger world y gives the
        // smaller row, which is why a takes +half.
        Vec2 a = s.p(side > 0 ? HalfLength : -HalfLength - SoccerArt::GoalDepth, half);
        Vec2 b = s.p(side > 0 ? HalfLength + SoccerArt::GoalDepth : -HalfLength, -half);
        for (int y = static_cast<int>(a.y) - 4; y < static_cast<int>(b.y) + 4; ++y)
            for (int x = static_cast<int>(a.x) - 4; x < static_cast<int>(b.x) + 4; ++x) {
                float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                // The shade is 0.3 on the rectangle's edge, full from 0.175 units inside and gone
                // 0.075 units outside, a soft border in place of a hard one.
                float inside =
                    clamp01(std::min({fx - a.x, b.x - fx, fy - a.y, b.y - fy}) / s.len(0.25f) + 0.3f);
                if (inside <= 0) continue;
                // Distance in pixels to the nearest multiple of 0.2 units, measured in world space
                // so that the cords keep their spacing at every picture size. A cord is solid
                // within 0.6 pixels and gone at 1.6.
                float gx = std::fabs(std::remainder(fx / s.sx, cell)) * s.sx;
                float gy = std::fabs(std::remainder(fy / s.sy, cell)) * s.sy;
                float cord = 1 - clamp01(std::min(gx, gy) - 0.6f);
                // Runs from 0 on the goal line to 1 at the back, mirrored for the left goal. The
                // strongest shade is 0.08 + 0.14 + 0.06 = 0.28.
                float back = clamp01(side > 0 ? (fx - a.x) / (b.x - a.x) : (b.x - fx) / (b.x - a.x));
                img.blendPixel(x, y, Color(0, 0.04f, 0, 1), inside * (0.08f + back * 0.14f + cord * 0.06f));
            }
    }
}

/// A ring drawn only where keep(px, py) > 0 (arcs of the penalty areas and corners).
template <class F> void partialRing(Image& img, Vec2 c, float r, float thick, Color col, F keep) {
    // The thickness is centred on r. Each edge is a ramp one pixel wide that passes 0.5 exactly on
    // the radius, and multiplying by keep cuts the ring with an equally soft end.
    float ro = r + thick / 2, ri = r - thick / 2;
    for (int y = std::max(0, static_cast<int>(c.y - ro - 2));
         y < std::min(img.height(), static_cast<int>(c.y + ro + 2)); ++y)
        for (int x = std::max(0, static_cast<int>(c.x - ro - 2));
             x < std::min(img.width(), static_cast<int>(c.x + ro + 2)); ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float d = Vec2::distance({fx, fy}, c);
            float k = clamp01(ro - d + 0.5f) * clamp01(d - ri + 0.5f) * clamp01(keep(fx, fy));
            if (k > 0) img.blendPixel(x, y, col, k);
        }
}

void paintMarkings(Image& img, const PitchSpace& s, Color col, float width) {
    // At least 1.5 pixels, so that the lines do not vanish in small pictures such as the field
    // icons.
    const float w = std::max(1.5f, s.len(width));
    auto seg = [&](float x0, float y0, float x1, float y1) { img.line(s.p(x0, y0), s.p(x1, y1), w, col); };
    seg(-HalfLength, -HalfWidth, HalfLength, -HalfWidth);
    seg(-HalfLength, HalfWidth, HalfLength, HalfWidth);
    seg(-HalfLength, -HalfWidth, -HalfLength, HalfWidth);
    seg(HalfLength, -HalfWidth, HalfLength, HalfWidth);
    seg(0, -HalfWidth, 0, HalfWidth);
    img.ring(s.p(0, 0), s.len(SoccerArt::CentreCircleRadius), w, col);
    img.fillCircle(s.p(0, 0), s.len(0.18f), col);
    for (float side : {-1.0f, 1.0f}) {
        for (auto [depth, breadth] : {std::pair{SoccerArt::PenaltyAreaDepth, SoccerArt::PenaltyAreaWidth / 2},
                                      std::pair{SoccerArt::GoalAreaDepth, SoccerArt::GoalAreaWidth / 2}}) {
            // Three sides are enough, since the goal line drawn above closes the box.
            float gx = side * HalfLength, ix = side * (HalfLength - depth);
            seg(gx, breadth, ix, breadth);
            seg(ix, breadth, ix, -breadth);
            seg(ix, -breadth, gx, -breadth);
        }
        Vec2 spot = s.p(side * (HalfLength - SoccerArt::PenaltySpotDistance), 0);
        img.fillCircle(spot, s.len(0.15f), col);
        // The arc is centred on the penalty spot, and keep lets through only the part on the
        // midfield side of this column, so none of it shows inside the box.
        float edge = s.p(side * (HalfLength - SoccerArt::PenaltyAreaDepth), 0).x;
        partialRing(img, spot, s.len(SoccerArt::CentreCircleRadius), w, col,
                    [&](float px, float) { return (side > 0 ? edge - px : px - edge) + 0.5f; });
        for (float cy : {-1.0f, 1.0f}) {
            Vec2 corner = s.p(side * HalfLength, cy * HalfWidth);
            partialRing(img, corner, s.len(0.7f), w, col, [&](float px, float py) {
                // Both distances are positive towards the pitch, and the smaller one decides,
                // which leaves a quarter circle. At the upper corners the inside lies at larger
                // rows, hence the flipped sign.
                float inX = side > 0 ? corner.x - px : px - corner.x;
                float inY = cy > 0 ? py - corner.y : corner.y - py;
                return std::min(inX, inY) + 0.5f;
            });
        }
    }
}

// --- Ball panels -------------------------------------------------------------------------------------

/// Panel colour of the ball in direction d (unit vector, ball coordinates): the twelve pentagons sit on
/// an icosahedron's corners and the twenty hexagons on its faces; the seam is where two panels tie.
Color ballPanel(Vec3 d) {
    // The golden ratio g gives the corner coordinates. The four sign pairs yield 12 pentagon
    // directions and 12 hexagon ones, and the loop over c adds the last 8, making 32. It is built
    // once and shared by every pixel.
    static const std::vector<std::pair<Vec3, bool>> faces = [] {
        std::vector<std::pair<Vec3, bool>> f;
        const float g = (1 + std::sqrt(5.0f)) / 2, ig = 1 / g;
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                f.push_back({Vec3{0, a, b * g}.normalized(), true});
                f.push_back({Vec3{a, b * g, 0}.normalized(), true});
                f.push_back({Vec3{b * g, 0, a}.normalized(), true});
                f.push_back({Vec3{0, a * g, b * ig}.normalized(), false});
                f.push_back({Vec3{a * ig, 0, b * g}.normalized(), false});
                f.push_back({Vec3{a * g, b * ig, 0}.normalized(), false});
                for (float c : {-1.0f, 1.0f})
                    f.push_back({Vec3{a, b, c}.normalized(), false});
            }
        return f;
    }();
    // Distance of the pentagon faces from the centre relative to the hexagons' on a truncated icosahedron.
    constexpr float PentagonDepth = 1.02653f;
    // -2 lies below any possible score, so the first faces tested replace both values.
    float best = -2, second = -2;
    bool pent = false;
    for (const auto& [n, isPent] : faces) {
        // A ray along d meets a face's plane at depth / dot, so the largest dot / depth marks the
        // plane it reaches first, the panel on the surface. Without the division the pentagons
        // would come out too large.
        float score = Vec3::dot(d, n) / (isPent ? PentagonDepth : 1.0f);
        if (score > best) {
            second = best;
            best = score;
            pent = isPent;
        } else if (score > second) {
            second = score;
        }
    }
    // The lead of the winning panel, 0 on a seam. Below 0.004 the seam colour stands alone, from
    // 0.011 the panel does, and a slight darkening up to 0.05 makes the panels look padded.
    float gap = best - second;
    Color c = pent ? pal::DiscBlack : Color::hex(0xF8F6EF);
    c = mul(c, 0.88f + 0.12f * smooth(0.0f, 0.05f, gap));
    return Color::lerp(Color::hex(0x55555C), c, smooth(0.004f, 0.011f, gap));
}

} // namespace

// --- Public -------------------------------------------------------------------------------------------

Image SoccerArt::drawPitch(int field, int width, int height) {
    field = checkedField(field);
    const FieldStyle& st = fieldStyles()[static_cast<size_t>(field)];
    Image img(width, height);
    if (img.empty()) return img;
    PitchSpace s{static_cast<float>(width) / PlaneLength, static_cast<float>(height) / PlaneWidth};
    // Painted from the ground up: the markings come last because the footprints and net shade
    // blend over whatever is already there and would dirty the lines.
    paintSurface(img, s, field, st);
    if (field == 2) paintFootprints(img, s, st.seed);
    paintGoalFootprints(img, s);
    if (field == 2) {
        // Beach pitches are marked with ribbons: a blue band with a lighter middle.
        paintMarkings(img, s, st.line, LineWidth * 1.3f);
        // paintMarkings never draws thinner than 1.5 pixels, so in a small picture the light
        // middle would swell and hide the blue ribbon; there it is left out.
        if (s.len(LineWidth * 0.35f) >= 1.5f)
            paintMarkings(img, s, pal::withAlpha(Color::hex(0x9FD0F5), 0.55f), LineWidth * 0.35f);
    } else {
        paintMarkings(img, s, pal::withAlpha(st.line, field == 1 ? 0.97f : 0.92f), LineWidth);
    }
    return img;
}

namespace {

Image drawFieldIcon(int field) {
    constexpr int w = 320, h = 200, frame = 8;
    Image img(w, h);
    img.fillRoundedRect(3, 5, w - 4, h - 4, 22, Color(0, 0, 0, 0.3f));
    img.gradientRoundedRect(0, 0, w - 2, h - 4, 22, pal::GoldLight, pal::GoldDark);
    // With a frame of 8 the pitch is 302 x 180, drawn afresh at that size.
    Image inner = SoccerArt::drawPitch(field, w - 2 * frame - 2, h - 2 * frame - 4);
    Image mask(w, h);
    mask.fillRoundedRect(frame, frame, static_cast<float>(inner.width()), static_cast<float>(inner.height()),
                         15, Color::white());
    // blitMasked reads all three pictures at the same x and y, so the pitch is first moved to its
    // place on a canvas as large as the icon and the mask.
    Image placed(w, h);
    placed.blit(inner, frame, frame);
    blitMasked(img, placed, mask);
    img.strokeRoundedRect(frame, frame, static_cast<float>(inner.width()), static_cast<float>(inner.height()),
                          15, 2, pal::withAlpha(pal::WoodFrameDark, 0.6f));
    return img;
}

Image drawGoalNet() {
    constexpr int px = 256, cells = 8;
    constexpr float cell = static_cast<float>(px) / cells;
    Image img(px, px);
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Diamond meshes: two families of diagonal cords, periodic over the texture.
            float d1 = std::fabs(std::remainder(fx + fy, cell)) / std::sqrt(2.0f);
            // The root of 2 turns the step in fx - fy into the distance at right angles to the
            // cord. 256 is a whole number of 32-pixel cells, so opposite edges match when the
            // texture repeats.
            float d2 = std::fabs(std::remainder(fx - fy, cell)) / std::sqrt(2.0f);
            float cord = std::max(clamp01(1.9f - d1), clamp01(1.9f - d2));
            // Largest where both cords are near. Along a cord min is 0 and the knot fades out 6.4
            // pixels from the crossing, but straight across it ends much sooner, which gives small
            // thickened crosses.
            float knot = clamp01(3.2f - std::hypot(std::min(d1, d2) * 1.4f, std::max(d1, d2) * 0.5f));
            float a = std::max(cord * 0.9f, knot);
            img.setPixel(x, y, Color(0.97f, 0.98f, 1.0f, a));
        }
    return img;
}

Image drawBallTexture() {
    constexpr int w = 512, h = 256;
    Image img(w, h);
    // Mesh::sphere puts (u, v) at (sin(pi v) cos(2 pi u), cos(pi v), sin(pi v) sin(2 pi u)).
    for (int y = 0; y < h; ++y) {
        // Rows and columns are sampled at pixel centres, so no row falls exactly on a pole. Twice
        // as wide as high, the picture has the same angle per pixel both ways.
        float phi = Pi * (static_cast<float>(y) + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            float th = 2 * Pi * (static_cast<float>(x) + 0.5f) / w;
            img.setPixel(
                x, y, ballPanel({std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)}));
        }
    }
    return img;
}

} // namespace

Image SoccerArt::drawPicture(Picture which, int field) {
    switch (which) {
    case Picture::Pitch:
        return drawPitch(field, PitchPixelsWide, PitchPixelsHigh);
    case Picture::FieldIcon:
        return drawFieldIcon(checkedField(field));
    case Picture::GoalNet:
        return drawGoalNet();
    case Picture::Ball:
        return drawBallTexture();
    case Picture::BallTop:
        return drawBall(128);
    }
    // Reached only when which holds none of the enum's values, since every case returns.
    FB_ASSERT(false, "SoccerArt::drawPicture: give it one of the Picture values");
    return {};
}

Image SoccerArt::picture(Picture which, int field) {
    std::string name;
    switch (which) {
    case Picture::Pitch:
        // The field is corrected before it enters the name; otherwise a bad number would store a
        // second copy of field 0 under a name of its own.
        field = checkedField(field);
        name = "SoccerPitch" + std::to_string(field) + "-" + std::to_string(PitchPixelsWide) + "x" +
               std::to_string(PitchPixelsHigh);
        break;
    case Picture::FieldIcon:
        field = checkedField(field);
        name = "SoccerFieldIcon" + std::to_string(field);
        break;
    case Picture::GoalNet:
        // This name and the two ball names carry no size, unlike the pitch's, so a new size for
        // them takes effect only once art::Version is raised.
        name = "SoccerGoalNet";
        break;
    case Picture::Ball:
        name = "SoccerBall";
        break;
    case Picture::BallTop:
        name = "SoccerBallTop";
        break;
    }
    FB_ASSERT(!name.empty(), "SoccerArt::picture: give it one of the Picture values");
    return art::cached(name, [&] { return drawPicture(which, field); });
}

std::shared_ptr<fb::Texture> SoccerArt::pitch(int field) {
    field = checkedField(field);
    static std::array<std::once_flag, FieldCount> once;
    static std::array<std::shared_ptr<fb::Texture>, FieldCount> pitches;
    auto i = static_cast<size_t>(field);
    // One flag per field: only the pitches asked for are drawn, and callers wait only for the same
    // field. If drawing throws, the flag stays unset and the next call tries again.
    std::call_once(once[i], [&] {
        pitches[i] = fb::Texture::create(picture(Picture::Pitch, field),
                                         std::string("SoccerPitch-") + fieldStyles()[i].name);
        pitches[i]->mipmaps = true;
    });
    return pitches[i];
}

std::shared_ptr<fb::Sprite> SoccerArt::fieldIcon(int field) {
    field = checkedField(field);
    static std::array<std::once_flag, FieldCount> once;
    static std::array<std::shared_ptr<fb::Sprite>, FieldCount> icons;
    auto i = static_cast<size_t>(field);
    std::call_once(once[i], [&] {
        icons[i] = fb::Sprite::fromImage(picture(Picture::FieldIcon, field), 100, {0.5f, 0.5f},
                                         std::string("SoccerFieldIcon-") + fieldStyles()[i].name);
    });
    return icons[i];
}

const char* SoccerArt::fieldName(int field) {
    return fieldStyles()[static_cast<size_t>(checkedField(field))].name;
}

Color SoccerArt::backdrop(int field) {
    return fieldStyles()[static_cast<size_t>(checkedField(field))].backdrop;
}

std::shared_ptr<fb::Texture> SoccerArt::goalNet() {
    static const auto tex = [] {
        auto t = fb::Texture::create(picture(Picture::GoalNet), "SoccerGoalNet");
        // Repeating lets the meshes tile over a net of any size.
        t->wrap = fb::Texture::Wrap::Repeat;
        t->mipmaps = true;
        return t;
    }();
    return tex;
}

Color SoccerArt::postColor() {
    return Color::hex(0xF7F7F2);
}

std::shared_ptr<fb::Texture> SoccerArt::ballTexture() {
    static const auto tex = [] {
        auto t = fb::Texture::create(picture(Picture::Ball), "SoccerBall");
        // The left and right edges are the same meridian, so wrapping lets filtering blend across
        // it without a visible seam.
        t->wrap = fb::Texture::Wrap::Repeat;
        t->mipmaps = true;
        return t;
    }();
    return tex;
}

Image SoccerArt::drawBall(int pixels) {
    Image img(pixels, pixels);
    if (img.empty()) return img;
    // At 128 pixels R is 56 and the ball's centre is near (60, 59), up and left of the middle,
    // which leaves room for the shadow offset to the lower right.
    const float S = static_cast<float>(pixels), R = S * 0.4375f;
    const Vec2 c{S * 0.47f, S * 0.46f}, sc = c + Vec2{R * 0.1f, R * 0.14f};
    // half lies midway between the light and a viewer looking straight down the Z axis; the shine
    // peaks where the surface faces it.
    const Vec3 light = Vec3{-0.45f, 0.55f, 0.7f}.normalized(), half = (light + Vec3{0, 0, 1}).normalized();
    // A fixed turn so that a pentagon faces up, a little off-centre, as on a ball at rest.
    const float ax = 0.62f, ay = 0.25f;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float sh = 1 - smooth(R * 0.8f, R * 1.12f, Vec2::distance(p, sc));
            if (sh > 0) img.blendPixel(x, y, Color(0, 0, 0, 0.4f), sh);
            // dx and dy are in ball radii, with dy flipped because rows run down while the light
            // and the panels take y as up.
            float dx = (p.x - c.x) / R, dy = -(p.y - c.y) / R, r2 = dx * dx + dy * dy;
            float cover = clamp01((1 - std::sqrt(r2)) * R + 0.5f);
            if (cover <= 0) continue;
            // Edge pixels still partly covered can lie just outside the circle, where 1 - r2 is
            // negative; without the max the square root would be NaN.
            Vec3 n{dx, dy, std::sqrt(std::max(0.0f, 1 - r2))};
            // Turns the direction about X, then Y, for the panel lookup only. The lighting keeps
            // using n, so the pattern can be turned without moving the light.
            Vec3 a{n.x, n.y * std::cos(ax) - n.z * std::sin(ax), n.y * std::sin(ax) + n.z * std::cos(ax)};
            Vec3 d{a.x * std::cos(ay) + a.z * std::sin(ay), a.y, -a.x * std::sin(ay) + a.z * std::cos(ay)};
            Color col = ballPanel(d);
            float diffuse = 0.6f + 0.4f * std::max(0.0f, Vec3::dot(n, light));
            float shine = std::pow(std::max(0.0f, Vec3::dot(n, half)), 40.0f) * 0.45f;
            col = mul(col, diffuse * (0.82f + 0.18f * n.z));
            col = Color::lerp(col, Color::white(), shine);
            // Coverage becomes the alpha, so rim pixels blend with the shadow already drawn
            // beneath them.
            col.a = cover;
            img.blendPixel(x, y, col);
        }
    return img;
}

std::shared_ptr<fb::Sprite> SoccerArt::ballTop() {
    // The pivot is the ball's centre and not the picture's: drawBall puts it at 0.47 across and
    // 0.46 down, which is 0.54 measured from the bottom. Moving the centre there means changing it
    // here as well.
    static const auto s =
        fb::Sprite::fromImage(picture(Picture::BallTop), 100, {0.47f, 0.54f}, "SoccerBallTop");
    return s;
}

} // namespace soccer
