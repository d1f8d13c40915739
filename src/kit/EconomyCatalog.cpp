/*
 * Holds the tables of striker skins, boards, background tints and packs, and turns the first two
 * and a background into pictures. A row's position is its identity: names, prices, stored
 * settings, images and sprites refer to the same index. Sprite methods clamp the index, look on
 * the shelf and build from the image methods on a miss; striker pixels also pass through the
 * PictureCache, while boards come straight from BoardArt and the background is painted here.
 * Stored indexes should first go through the two "OrDefault" methods, which log a bad value.
 */
#include "kit/EconomyCatalog.h"

#include "kit/BoardArt.h"
#include "kit/PictureShelf.h"

#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "engine/render/Palette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kit {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

constexpr float Pi = 3.14159265358979f;

// Half the width of the board's frame in board units, as in the carrom match's bodies: a board sprite spans
// the frame.
constexpr float BoardFrameHalf = 2.2f;

// Rounds down rather than towards zero, so -0.3 gives 0.7. The patterns rely on this to repeat
// evenly across the centre, where coordinates turn negative.
float frac(float v) {
    return v - std::floor(v);
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// The face colour of a skin's pattern at (u, v), the unit disc with y down; `alpha` 0 shows the base.
Color patternAt(const kit::EconomyCatalog::StrikerSkin& s, float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    // Runs from -Pi to Pi, clockwise on screen because v points down. The patterns below add Pi to
    // count from 0.
    const float a = std::atan2(v, u);
    const Color none = Color::clear();
    using P = kit::EconomyCatalog::Pattern;
    switch (s.pattern) {
    case P::Rings:
        if (r < 0.2f) return s.accent;
        if (std::fabs(r - 0.58f) < 0.07f) return s.accent;
        return none;
    case P::Sectors: {
        if (r < 0.24f) return pal::shade(s.accent, 1.35f);
        // Eight sectors of 45 degrees, the odd ones in the accent. An angle of exactly Pi gives 8,
        // which is even like sector 0, so no stray line appears at the seam.
        int sector = static_cast<int>(std::floor((a + Pi) / (2 * Pi) * 8));
        return sector % 2 ? s.accent : none;
    }
    case P::Snowflake: {
        for (int k = 0; k < 3; ++k) {
            float ang = k * Pi / 3;
            // Distance from a line through the centre at 0, 60 or 120 degrees; three full lines
            // make the six arms.
            float across = std::fabs(-std::sin(ang) * u + std::cos(ang) * v);
            if (across < 0.055f && r < 0.82f) return s.accent;
            // Little branches two thirds of the way out.
            for (float side : {1.0f, -1.0f}) {
                Vec2 dir{std::cos(ang) * side, std::sin(ang) * side};
                Vec2 at = dir * 0.55f;
                Vec2 d{u - at.x, v - at.y};
                float along = d.x * dir.x + d.y * dir.y;
                float off = std::fabs(-dir.y * d.x + dir.x * d.y);
                // `along` is measured outward from the branching point and `off` sideways without
                // its sign, so one test finds both branches, at 45 degrees to the arm. With along
                // 0.1, an off between 0.05 and 0.15 is on a branch.
                if (along > -0.02f && along < 0.22f && std::fabs(off - along) < 0.05f) return s.accent;
            }
        }
        if (std::fabs(r - 0.3f) < 0.04f) return s.accent;
        return none;
    }
    case P::Stripes:
        if (frac((u + v) * 2.2f) < 0.42f) return s.accent;
        return none;
    case P::Star: {
        // A five-pointed star, point up: even-odd test against its ten corners.
        static const std::vector<Vec2> star = [] {
            std::vector<Vec2> pts;
            for (int k = 0; k < 10; ++k) {
                float ang = -Pi / 2 + k * Pi / 5;
                float rad = k % 2 ? 0.34f : 0.8f;
                pts.push_back({std::cos(ang) * rad, std::sin(ang) * rad});
            }
            return pts;
        }();
        bool inside = false;
        // j trails i by one and starts at the last corner, so the closing edge is tested too.
        for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) {
            const Vec2 &pi = star[i], &pj = star[j];
            // The first test passes only if the edge's ends lie on different sides of v, so pj.y -
            // pi.y cannot be zero in the division after it.
            if ((pi.y > v) != (pj.y > v) && u < (pj.x - pi.x) * (v - pi.y) / (pj.y - pi.y) + pi.x)
                inside = !inside;
        }
        if (inside) return s.accent;
        if (std::fabs(r - 0.9f) < 0.04f) return s.accent;
        return none;
    }
    case P::Rays: {
        if (r < 0.3f) return Color::hex(0xF08A24);
        if (frac((a + Pi) / (2 * Pi) * 12) < 0.38f) return s.accent;
        return none;
    }
    case P::Starfield: {
        // Scattered stars: a jittered grid of dots of a few sizes, and a crescent.
        const float cell = 0.3f;
        float gx = std::floor(u / cell), gy = std::floor(v / cell);
        // Pseudo-random offsets from 0 to 1 computed from the cell's numbers alone, so all pixels
        // of a cell agree on its star and a redraw gives the same sky.
        float jx = frac(std::sin(gx * 12.9898f + gy * 78.233f) * 43758.5453f);
        float jy = frac(std::sin(gx * 39.3468f + gy * 11.135f) * 24634.6345f);
        Vec2 c{(gx + 0.25f + jx * 0.5f) * cell, (gy + 0.25f + jy * 0.5f) * cell};
        // Checking the pixel's own cell is enough: a star's centre stays at least 0.075 from the
        // cell's border and its radius is at most 0.055. Larger dots or more jitter would be cut
        // off at the border.
        float dr = 0.025f + 0.03f * jx;
        if (Vec2::distance({u, v}, c) < dr) return s.accent;
        float moon = Vec2::distance({u, v}, {0.3f, -0.3f});
        float bite = Vec2::distance({u, v}, {0.4f, -0.4f});
        // A disc with a slightly smaller disc, shifted up and right, taken out of it. The stars
        // are tested first, so one may show on the moon.
        if (moon < 0.28f && bite > 0.24f) return pal::GoldLight;
        return none;
    }
    case P::Target:
        // Bands about 0.154 wide, the odd ones in the accent: r = 0.2 gives 1 and is coloured,
        // while the centre and the outermost band, 6, show the base.
        if (static_cast<int>(std::floor(r * 6.5f)) % 2 == 1) return s.accent;
        return none;
    }
    return none;
}

/// Kept until a match lets them go (see PictureShelf): kind, index, pixels.
kit::PictureShelf<std::tuple<int, int, int>> shelf;

// The test for an empty list comes first because std::clamp must not get an upper bound of -1
// below its lower bound of 0.
int clampIndex(int index, int count) {
    return count <= 0 ? 0 : std::clamp(index, 0, count - 1);
}

} // namespace

// Add new skins at the end: "ActiveSkinIndex" and the cached striker pictures refer to rows by
// number, so an insertion would give a player another skin and pair it with an old picture.
// Changing a colour or pattern needs a new StrikerVersion for the same reason. skinCount() must
// not exceed the number of rows, since drawStriker() indexes with it.
const std::vector<kit::EconomyCatalog::StrikerSkin>& kit::EconomyCatalog::strikerSkins() {
    static const std::vector<StrikerSkin> skins = {
        {"Classic", 0, pal::Striker, pal::shade(pal::Striker, 1.45f), Pattern::Rings},
        {"Ember", 500, Color::hex(0xD8452B), Color::hex(0xF59A2E), Pattern::Sectors},
        {"Frost", 20, Color::hex(0x5DB5E6), Color::hex(0xF2FAFF), Pattern::Snowflake},
        {"Jungle", 1500, Color::hex(0x3E8A3A), Color::hex(0x9BD35A), Pattern::Stripes},
        {"Royal", 50, Color::hex(0x6A3FB5), pal::GoldLight, Pattern::Star},
        {"Sunburst", 3000, pal::Gold, Color::hex(0xFFF1B8), Pattern::Rays},
        {"Midnight", 100, Color::hex(0x1B2A4A), Color::hex(0xE6F0FF), Pattern::Starfield},
        {"Candy", 5000, Color::hex(0xF47FB0), Color::hex(0xFFF4F8), Pattern::Target},
    };
    return skins;
}

std::vector<std::string> kit::EconomyCatalog::strikerNames() {
    std::vector<std::string> out;
    for (const auto& s : strikerSkins())
        out.push_back(s.name);
    return out;
}

std::vector<int> kit::EconomyCatalog::strikerPrices() {
    std::vector<int> out;
    for (const auto& s : strikerSkins())
        out.push_back(s.price);
    return out;
}

// Row order matters as for the skins: "BoardSkinIndex" holds a row number, and boardImage() passes
// it on to BoardArt.
const std::vector<kit::EconomyCatalog::Board>& kit::EconomyCatalog::boards() {
    static const std::vector<Board> b = {
        {"Classic Maple", pal::WoodLight, pal::Wood, pal::WoodFrame, pal::WoodFrameDark, pal::BoardLine,
         pal::BoardRed},
        {"Walnut Night", Color::hex(0x7A4E2A), Color::hex(0x5E3A1D), Color::hex(0x2B1A0D),
         Color::hex(0x170D05), pal::Cream, pal::Gold},
        {"Ocean Lacquer", Color::hex(0x4C9AB8), Color::hex(0x3A7F9C), pal::Navy, Color::hex(0x0B1626),
         pal::Cream, pal::Coral},
        {"Royal Rosewood", Color::hex(0x9A4A3E), Color::hex(0x7C372D), Color::hex(0x3E1712),
         Color::hex(0x240B08), pal::GoldLight, pal::Gold},
    };
    return b;
}

// The tint is written twice, as text and as a colour. backgroundTint() parses the text, so both
// have to be changed together.
const std::vector<kit::EconomyCatalog::BackgroundTint>& kit::EconomyCatalog::backgroundTints() {
    static const std::vector<BackgroundTint> t = {
        {"Natural", "#FFFFFF", Color::hex(0xFFFFFF)},
        {"Lime", "#6AFF5D", Color::hex(0x6AFF5D)},
        {"Violet", "#995DFF", Color::hex(0x995DFF)},
        {"Sunset", "#FF8134", Color::hex(0xFF8134)},
    };
    return t;
}

std::optional<Color> kit::EconomyCatalog::backgroundTint(int bgSkinIndex) {
    const auto& t = backgroundTints();
    // Here a bad index gives no value instead of the nearest row, so the caller can tell that
    // there is no tint.
    if (bgSkinIndex < 0 || bgSkinIndex >= static_cast<int>(t.size())) return std::nullopt;
    return parseHexColor(t[static_cast<size_t>(bgSkinIndex)].hex);
}

std::optional<Color> kit::EconomyCatalog::parseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Checked after one leading '#' is dropped, so empty text and "##FFFFFF", with seven
    // characters left, are refused.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // At most eight digits get here, which just fill the 32 bits, so nothing overflows.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (text.size() == 6) return Color::hex(v);
    // Eight digits are read as red, green, blue, alpha: "6AFF5D80" gives 106, 255, 93 and 128.
    return Color::rgb8(static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255),
                       static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255));
}

const std::vector<kit::EconomyCatalog::Pack>& kit::EconomyCatalog::coinPacks() {
    static const std::vector<Pack> p = {{"Pile of Coins", 1000},
                                        {"Bag of Coins", 5000},
                                        {"Chest of Coins", 12000},
                                        {"Vault of Coins", 30000}};
    return p;
}

const std::vector<kit::EconomyCatalog::Pack>& kit::EconomyCatalog::gemPacks() {
    static const std::vector<Pack> p = {
        {"Handful of Gems", 50}, {"Pouch of Gems", 250}, {"Box of Gems", 600}, {"Crate of Gems", 1500}};
    return p;
}

std::vector<int> kit::EconomyCatalog::coinPackAmounts() {
    std::vector<int> out;
    for (const auto& p : coinPacks())
        out.push_back(p.amount);
    return out;
}

std::vector<int> kit::EconomyCatalog::gemPackAmounts() {
    std::vector<int> out;
    for (const auto& p : gemPacks())
        out.push_back(p.amount);
    return out;
}

// Unlike clampIndex(), a bad value falls back to the first skin and not to the nearest: with the
// eight skins here, 12 becomes 0, where clamping would give 7. boardIndexOrDefault() does the same
// for boards.
int kit::EconomyCatalog::skinIndexOrDefault(int stored) {
    if (stored >= 0 && stored < skinCount()) return stored;
    fb::Log::warn("EconomyCatalog: \"ActiveSkinIndex\" " + std::to_string(stored) +
                  " names no striker skin; skin 0 is used");
    return 0;
}

int kit::EconomyCatalog::boardIndexOrDefault(int stored) {
    if (stored >= 0 && stored < boardCount()) return stored;
    fb::Log::warn("EconomyCatalog: \"BoardSkinIndex\" " + std::to_string(stored) +
                  " names no board; board 0 is used");
    return 0;
}

Image kit::EconomyCatalog::strikerImage(int index, int px) {
    // Index and size are brought into range before they form the cache name, so index 99 reuses
    // the last skin's entry. The size is in the name because each size is drawn afresh, not
    // scaled.
    const int i = clampIndex(index, skinCount());
    px = std::max(0, px);
    return fb::PictureCache::get("Striker" + std::to_string(i) + "-" + std::to_string(px), StrikerVersion,
                                 [i, px] { return drawStriker(i, px); });
}

Image kit::EconomyCatalog::drawStriker(int index, int px) {
    const StrikerSkin& s = strikerSkins()[static_cast<size_t>(clampIndex(index, skinCount()))];
    Image img(px, px);
    const float size = static_cast<float>(px);
    // The pivot's y is measured upwards and the image's downwards, hence 1 - y.
    const Vec2 c{size * StrikerDiscPivot.x, size * (1 - StrikerDiscPivot.y)};
    const float R = size * StrikerDiscRadius;
    img.shadedDisc(c, R, s.base, 0.35f);
    // The face: the pattern inside a rim, supersampled 2 x 2 so its edges stay smooth.
    const float face = R * 0.84f;
    const int x0 = std::max(0, static_cast<int>(c.x - face) - 1),
              x1 = std::min(px, static_cast<int>(c.x + face) + 2);
    const int y0 = std::max(0, static_cast<int>(c.y - face) - 1),
              y1 = std::min(px, static_cast<int>(c.y + face) + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float cover = 0;
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    float fx = x + 0.25f + 0.5f * sx, fy = y + 0.25f + 0.5f * sy;
                    float u = (fx - c.x) / face, v = (fy - c.y) / face;
                    if (u * u + v * v > 1) continue;
                    Color p = patternAt(s, u, v);
                    // Colours are weighted by alpha so that clear samples do not darken the edge.
                    // With two of four samples in the accent, sum.a is 2: the mean is the pure
                    // accent, blended at 0.5. Samples skipped outside the face still count in that
                    // quarter share, which softens its border.
                    sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
                    cover += 0.25f;
                }
            if (sum.a <= 0) continue;
            Color mean{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1};
            img.blendPixel(x, y, mean, clamp01(sum.a * 0.25f) * (cover > 0 ? 1.0f : 0.0f));
        }
    img.ring(c, face + R * 0.04f, R * 0.05f, pal::shade(s.base, 0.7f));
    // Gloss over the face, lit from the top-left like the other discs.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float u = (x + 0.5f - c.x) / R, v = (y + 0.5f - c.y) / R;
            float d = u * u + v * v;
            if (d > 0.95f) continue;
            // Brightest at (-0.35, -0.42) and zero from 0.75 away; squaring makes the falloff
            // gentle, so halfway out the white is 0.095 instead of 0.38.
            float g = clamp01(1 - Vec2::distance({u, v}, {-0.35f, -0.42f}) / 0.75f);
            img.blendPixel(x, y, Color::white(), g * g * 0.38f);
        }
    return img;
}

Image kit::EconomyCatalog::boardImage(int index, int px) {
    return kit::BoardArt::drawBoard(clampIndex(index, boardCount()), px);
}

Image kit::EconomyCatalog::backgroundImage(int px) {
    Image img(px, px);
    const float S = static_cast<float>(px);
    img.radialGradient({S * 0.5f, S * 0.45f}, S * 0.75f, Color::white(), Color::hex(0xC9CED6));
    // A faint diamond lattice, like a cloth under the board.
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            float u = (x + 0.5f) / S * 10, v = (y + 0.5f) / S * 10;
            // Lines lie where u + v or u - v is a whole number plus a half; the two slanted
            // families cross into diamonds. d is the distance to the nearer one, and the line
            // fades linearly, from 0.35 on it to nothing at 0.04.
            float d = std::min(std::fabs(frac(u + v) - 0.5f), std::fabs(frac(u - v) - 0.5f));
            if (d < 0.04f) img.blendPixel(x, y, Color::white(), 0.35f * (1 - d / 0.04f));
        }
    img.vignette(0.25f);
    return img;
}

std::shared_ptr<fb::Sprite> kit::EconomyCatalog::strikerSprite(int index, int px) {
    const int i = clampIndex(index, skinCount());
    // The leading number keeps the kinds apart on the shared shelf: 0 strikers, 1 boards, 2 the
    // background. Passing px as pixels per unit makes the sprite one unit wide at any resolution.
    return shelf.get(std::make_tuple(0, i, px), [&] {
        return fb::Sprite::fromImage(strikerImage(i, px), static_cast<float>(px), {0.5f, 0.5f},
                                     "striker-" + std::to_string(i));
    });
}

std::vector<std::shared_ptr<fb::Sprite>> kit::EconomyCatalog::strikerSprites(int px) {
    std::vector<std::shared_ptr<fb::Sprite>> out;
    for (int i = 0; i < skinCount(); ++i)
        out.push_back(strikerSprite(i, px));
    return out;
}

std::shared_ptr<fb::Sprite> kit::EconomyCatalog::boardSprite(int index, int px) {
    const int i = clampIndex(index, boardCount());
    return shelf.get(std::make_tuple(1, i, px), [&] {
        // Makes the board 4.4 units wide whatever its resolution: 1024 pixels give about 233 a
        // unit.
        return fb::Sprite::fromImage(boardImage(i, px), static_cast<float>(px) / (2 * BoardFrameHalf),
                                     {0.5f, 0.5f}, "board-" + std::to_string(i));
    });
}

std::vector<std::shared_ptr<fb::Sprite>> kit::EconomyCatalog::boardSprites(int px) {
    std::vector<std::shared_ptr<fb::Sprite>> out;
    for (int i = 0; i < boardCount(); ++i)
        out.push_back(boardSprite(i, px));
    return out;
}

std::shared_ptr<fb::Sprite> kit::EconomyCatalog::backgroundSprite(int px) {
    return shelf.get(std::make_tuple(2, 0, px), [&] {
        // Dividing by 20 makes the background 20 units wide at any size, well beyond the board's
        // 4.4.
        return fb::Sprite::fromImage(backgroundImage(px), static_cast<float>(px) / 20, {0.5f, 0.5f},
                                     "background");
    });
}

} // namespace kit
