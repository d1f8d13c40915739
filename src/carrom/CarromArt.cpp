/*
 * Draws the carrom table's pictures in code and hands them out as shared sprites and textures.
 * Each is made on first request and kept in a static, so later calls return the same object.
 * Sprites get a pixels-per-unit scale worked out from the board layout, which makes the drawn
 * shape match the size the layout gives it. The two slowest to draw here, the dotted guide and the
 * background, also pass through the PictureCache under a name and ArtVersion.
 */
#include "carrom/CarromArt.h"

#include "kit/BoardArt.h"
#include "kit/EconomyCatalog.h"

#include "engine/image/PictureCache.h"
#include "engine/render/Palette.h"
#include "kit/BoardLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace carrom {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

constexpr int BoardPixels = 880;
constexpr int DiscPixels = 64;
// Two pixels less than half of DiscPixels, which leaves room for a soft edge inside the picture.
constexpr float DiscDrawRadius = 30;
// The picture bake makes the skins at 96 and 256 pixels; a new size here needs the same change
// there, or the match asks for skins that were not baked.
constexpr int StrikerPixels = 96;
/// The version of the pictures drawn here (the boards are kit::BoardArt's, cached there).
constexpr uint32_t ArtVersion = 1;

std::shared_ptr<fb::Sprite> discSprite(Color base, Color accent, const std::string& name) {
    Image img(DiscPixels, DiscPixels);
    Vec2 c{DiscPixels / 2.0f, DiscPixels / 2.0f};
    img.shadedDisc(c, DiscDrawRadius, base, 0.3f);
    img.ring(c, DiscDrawRadius * 0.72f, 1.6f, pal::withAlpha(accent, 0.55f));
    img.ring(c, DiscDrawRadius * 0.45f, 1.4f, pal::withAlpha(accent, 0.8f));
    img.fillCircle(c, DiscDrawRadius * 0.16f, pal::withAlpha(accent, 0.6f));
    // The scale comes from the drawn radius, not the picture's width: 30 pixels become one
    // DiscRadius in the world, and the two-pixel margin falls outside it. The factors of two
    // cancel.
    return fb::Sprite::fromImage(std::move(img), DiscDrawRadius * 2 / (2 * kit::layout::DiscRadius),
                                 {0.5f, 0.5f}, name);
}

} // namespace

std::shared_ptr<fb::Sprite> CarromArt::board(int variant) {
    // An unknown variant falls back to board 0, which also keeps the array indexes below in range.
    if (variant < 0 || variant >= BoardCount) variant = 0;
    static std::array<std::once_flag, BoardCount> once;
    static std::array<std::shared_ptr<fb::Sprite>, BoardCount> boards;
    // Each variant has its own flag, so asking for one board draws that board alone, and two
    // threads asking at once still draw it only once.
    std::call_once(once[static_cast<size_t>(variant)], [variant] {
        boards[static_cast<size_t>(variant)] = fb::Sprite::fromImage(
            kit::BoardArt::drawBoard(variant, BoardPixels), BoardPixels / (2 * kit::layout::FrameHalf),
            {0.5f, 0.5f}, "CarromBoard" + std::to_string(variant));
    });
    return boards[static_cast<size_t>(variant)];
}

std::shared_ptr<fb::Sprite> CarromArt::whiteDisc() {
    static const auto s = discSprite(pal::DiscWhite, pal::WoodDark, "WhiteDisc");
    return s;
}

std::shared_ptr<fb::Sprite> CarromArt::blackDisc() {
    static const auto s = discSprite(pal::DiscBlack, pal::CreamDark, "BlackDisc");
    return s;
}

std::shared_ptr<fb::Sprite> CarromArt::queen() {
    static const auto s = discSprite(pal::Queen, pal::GoldLight, "QueenDisc");
    return s;
}

// The position in the list is the skin's index in the EconomyCatalog. The first call builds the
// whole list; the reference stays good for the rest of the run.
const std::vector<std::shared_ptr<fb::Sprite>>& CarromArt::strikerSkins() {
    // The store's striker pictures, at the striker's true size on the board.
    static const std::vector<std::shared_ptr<fb::Sprite>> skins = [] {
        std::vector<std::shared_ptr<fb::Sprite>> v;
        for (int i = 0; i < kit::EconomyCatalog::skinCount(); ++i) {
            Image img = kit::EconomyCatalog::strikerImage(i, StrikerPixels);
            // The catalog gives the disc's radius as a fraction of the picture's side, so it is
            // turned into pixels before it is divided by the striker's radius in the world. The
            // pivot comes from the catalog too, as the disc need not sit in the middle of its
            // picture.
            float radiusPx = kit::EconomyCatalog::StrikerDiscRadius * StrikerPixels;
            v.push_back(fb::Sprite::fromImage(std::move(img), radiusPx / kit::layout::StrikerRadius,
                                              kit::EconomyCatalog::StrikerDiscPivot,
                                              "StrikerSkin" + std::to_string(i)));
        }
        return v;
    }();
    return skins;
}

namespace {
/// A line texture with a bright core and a dark rim across it (it reads on the cream board and on the
/// dark discs alike), its opacity going from `startAlpha` at the striker's end to `endAlpha`.
Image rimmedLine(int w, int h, float startAlpha, float endAlpha) {
    Image img(w, h);
    const Color rim = Color::hex(0x2A1A0E);
    for (int x = 0; x < w; ++x) {
        // Runs from 0 in the first column to exactly 1 in the last, so both given opacities are
        // reached; w must be at least 2.
        float along = static_cast<float>(x) / static_cast<float>(w - 1);
        float alpha = startAlpha + (endAlpha - startAlpha) * along;
        for (int y = 0; y < h; ++y) {
            // Distance from the middle line, 0 at the centre and near 1 at the edges, taken at the
            // pixel's centre. With h = 32, row 0 gives 0.97 and row 15 gives 0.03; rows 8 to 23
            // fall below 0.5 and form the white core.
            float across = std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1);
            // Full opacity up to five sixths of the way out, then a fade to the edge: row 0 of 32
            // gets about 0.19.
            float soft = std::clamp((1 - across) * 6.0f, 0.0f, 1.0f);
            Color c = across < 0.5f ? Color::white() : rim;
            img.setPixel(x, y, {c.r, c.g, c.b, soft * alpha * (across < 0.5f ? 1.0f : 0.8f)});
        }
    }
    return img;
}
} // namespace

std::shared_ptr<fb::Texture> CarromArt::aimShaft() {
    static const auto t = fb::Texture::create(rimmedLine(128, 32, 0.55f, 1), "AimShaft");
    return t;
}

std::shared_ptr<fb::Texture> CarromArt::aimHead() {
    static const auto t = [] {
        constexpr int px = 64;
        constexpr float mid = px / 2.0f;
        Image img(px, px);
        img.fillPolygon({{0, 0}, {px, mid}, {0, px}}, pal::withAlpha(Color::hex(0x2A1A0E), 0.85f));
        // Drawn second and smaller, so the dark triangle beneath remains as a rim around the white
        // one.
        img.fillPolygon({{5, 9}, {px - 12.0f, mid}, {5, px - 9.0f}}, Color::white());
        return fb::Texture::create(std::move(img), "AimHead");
    }();
    return t;
}

std::shared_ptr<fb::Texture> CarromArt::aimBackLine() {
    // The opacity runs the other way from the shaft's: strongest at the striker, 0.9, and fading
    // to 0.35.
    static const auto t = fb::Texture::create(rimmedLine(128, 16, 0.9f, 0.35f), "AimBackLine");
    return t;
}

std::shared_ptr<fb::Texture> CarromArt::aimDottedSheet() {
    // The cache can answer with a stored picture instead of running the drawing code, so a change
    // to that code needs a higher ArtVersion to be seen. The background below follows the same
    // rule.
    static const auto t = fb::Texture::create(
        fb::PictureCache::get(
            "AimDottedSheet", ArtVersion,
            [] {
                // A frame is drawn at the guide's own proportions (0.8 units long, 0.06 wide) so that its
                // dots come out round on the board, then squeezed into the sheet's cell.
                constexpr int cw = 128, ch = 32, dots = 8;
                // The guide's proportions at the cell's height: 32 x 0.8 / 0.06 is about 427
                // pixels. Eight dots then lie 53.375 pixels apart.
                constexpr int wide = 427;
                constexpr float period = static_cast<float>(wide) / dots;
                Image sheet(cw * DottedColumns, ch * DottedRows);
                const int frames = DottedColumns * DottedRows;
                for (int i = 0; i < frames; ++i) {
                    Image cell(wide, ch);
                    // The dots travel outwards one spacing every sixteen frames.
                    float shift = std::fmod(static_cast<float>(i) * period / 16.0f, period);
                    // Starting at -1 adds a dot left of the picture, which slides into view as the
                    // shift grows and fills the gap the others leave behind.
                    for (int k = -1; k <= dots; ++k) {
                        Vec2 c{static_cast<float>(k) * period + period / 2 + shift, ch / 2.0f};
                        cell.fillCircle(c, ch * 0.36f, pal::withAlpha(Color::hex(0x2A1A0E), 0.7f));
                        cell.fillCircle(c, ch * 0.24f, Color::white());
                    }
                    // Only the width shrinks, from 427 to 128, as the height is already the
                    // cell's. Frames fill a row from left to right before the next row starts:
                    // frame DottedColumns is the first cell of the second row.
                    sheet.blit(cell.resized(cw, ch), (i % DottedColumns) * cw, (i / DottedColumns) * ch);
                }
                return sheet;
            }),
        "AimDottedSheet");
    return t;
}

std::shared_ptr<fb::Sprite> CarromArt::powerCircle() {
    static const auto s = [] {
        constexpr int px = 256;
        Image img(px, px);
        Vec2 c{px / 2.0f, px / 2.0f};
        img.fillCircle(c, 122, pal::withAlpha(Color::white(), 0.10f));
        img.ring(c, 122, 8, pal::withAlpha(Color::white(), 0.75f));
        // Here the whole 256-pixel picture spans PowerCircleDiameter, so the circle of radius 122
        // sits slightly inside that size.
        return fb::Sprite::fromImage(std::move(img), px / PowerCircleDiameter, {0.5f, 0.5f}, "PowerCircle");
    }();
    return s;
}

std::shared_ptr<fb::Sprite> CarromArt::background() {
    // At 50 pixels per unit the 300 by 500 picture covers 6 by 10 units.
    static const auto s = fb::Sprite::fromImage(
        fb::PictureCache::get("MatchBackground", ArtVersion,
                              [] {
                                  constexpr int w = 300, h = 500;
                                  Image img(w, h);
                                  img.radialGradient({w / 2.0f, h / 2.0f}, h * 0.62f, Color::hex(0xE9ECEF),
                                                     Color::hex(0x9AA1A8));
                                  // A faint diamond weave.
                                  for (int k = -h; k < w + h; k += 26) {
                                      // Each line moves sideways by the full height on its way
                                      // down, so the starts reach from -h to w + h. The line
                                      // starting at x = -500 only arrives at x = 0 on the bottom
                                      // edge; a shorter range would leave corners without weave.
                                      float fk = static_cast<float>(k);
                                      img.line({fk, 0}, {fk + h, static_cast<float>(h)}, 1.2f,
                                               pal::withAlpha(Color::white(), 0.10f));
                                      img.line({fk, 0}, {fk - h, static_cast<float>(h)}, 1.2f,
                                               pal::withAlpha(Color::black(), 0.05f));
                                  }
                                  // Comes last so that the weave darkens towards the edges
                                  // together with the gradient.
                                  img.vignette(0.35f);
                                  return img;
                              }),
        50, {0.5f, 0.5f}, "MatchBackground");
    return s;
}

std::shared_ptr<fb::Sprite> CarromArt::strikerRing() {
    static const auto s = [] {
        constexpr int px = 128;
        Image img(px, px);
        Vec2 c{px / 2.0f, px / 2.0f};
        // The wide faint ring goes first and the narrow solid one over it, which leaves a soft
        // glow on both sides.
        img.ring(c, 54, 10, pal::withAlpha(Color::white(), 0.35f));
        img.ring(c, 54, 5, Color::white());
        // 54 px is a little outside the striker's rim (45 px at the skins' scale).
        return fb::Sprite::fromImage(std::move(img), 45 * 2 / (2 * kit::layout::StrikerRadius), {0.5f, 0.5f},
                                     "StrikerRing");
    }();
    return s;
}

} // namespace carrom
