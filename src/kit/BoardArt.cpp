/*
 * Paints a carrom board into a square picture, using the layout constants in world units and one
 * scale to turn them into pixels. The public call tidies its arguments and asks the picture cache,
 * which runs the drawing when it has no copy. Drawing picks the colours for the variant and then
 * paints in layers from the frame up to the pockets, so later steps cover the ends of earlier
 * ones. The picture thus keeps its proportions at any size.
 */
#include "kit/BoardArt.h"

#include "engine/image/PictureCache.h"
#include "engine/render/Palette.h"
#include "kit/BoardLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kit {

namespace pal = fb::palette;
using fb::Color;
using fb::Image;
using fb::Vec2;

namespace {

// Filled by position in boardStyle(), so the field order and the order of the values there must
// change together.
struct BoardStyle {
    Color frameLight, frameDark, surfaceLight, surfaceDark, lines, red;
    uint32_t seed;
};

BoardStyle boardStyle(int variant) {
    switch (variant) {
    case 1:
        return {Color::hex(0x6B4226),
                Color::hex(0x3E2412),
                Color::hex(0xD9B184),
                Color::hex(0xB98A5A),
                pal::BoardLine,
                pal::BoardRed,
                0xB0A4D1u};
    case 2:
        return {pal::Navy,
                Color::hex(0x0B1626),
                Color::hex(0x6FB3CC),
                Color::hex(0x4C9AB8),
                pal::Cream,
                pal::Coral,
                0xB0A4D3u};
    case 3:
        return {Color::hex(0x5A2320),
                Color::hex(0x34100E),
                Color::hex(0xE6C59A),
                Color::hex(0xC99E6E),
                Color::hex(0x2B1410),
                Color::hex(0x1F6B45),
                0xB0A4D2u};
    // Covers variant 0 and any number without a case of its own.
    default:
        return {pal::WoodFrame, pal::WoodFrameDark, pal::Cream, pal::CreamDark,
                pal::BoardLine, pal::BoardRed,      0xB0A4D0u};
    }
}

/// Maps board world units (centre at the origin, y up) to picture pixels (origin top-left, y down).
struct BoardSpace {
    float scale;
    Vec2 p(float x, float y) const {
        // With a 440-pixel picture the scale is 100 pixels per unit: the centre (0, 0) lands on
        // (220, 220) and the top left corner (-2.2, 2.2) on (0, 0). The y term is subtracted
        // because picture rows count downwards.
        return {(x + layout::FrameHalf) * scale, (layout::FrameHalf - y) * scale};
    }
    float len(float u) const { return u * scale; }
};

void drawBaseLines(Image& img, const BoardSpace& s, const BoardStyle& st) {
    using namespace kit::layout;
    // Lines are 0.012 units wide but never thinner than 1.5 pixels, so they survive in small
    // pictures: at 440 pixels the plain width would be 1.2.
    float rail = std::max(1.5f, s.len(0.012f));
    // The four sides: a pair of rails with a red circle closing each end.
    for (int side = 0; side < 4; ++side) {
        // Lets the code below draw one side and have it land on four: `along` runs with the base
        // line and `across` is the distance from the board's centre. Sides 0 to 3 are bottom, top,
        // left and right.
        auto at = [&](float along, float across) {
            switch (side) {
            case 0:
                return s.p(along, -across);
            case 1:
                return s.p(along, across);
            case 2:
                return s.p(-across, along);
            default:
                return s.p(across, along);
            }
        };
        for (float rail_y : {BaseLineY - BaseLineGap, BaseLineY + BaseLineGap})
            img.line(at(-BaseLineHalf, rail_y), at(BaseLineHalf, rail_y), rail, st.lines);
        // The circle's radius equals the gap from the base line to a rail, so it reaches exactly
        // to both rails and closes the pair.
        for (float end : {-BaseLineHalf, BaseLineHalf}) {
            Vec2 c = at(end, BaseLineY);
            img.fillCircle(c, s.len(BaseLineGap), st.red);
            img.ring(c, s.len(BaseLineGap), rail, st.lines);
            img.fillCircle(c, s.len(BaseLineGap * 0.35f), pal::shade(st.red, 0.7f));
        }
    }
}

void drawArrows(Image& img, const BoardSpace& s, const BoardStyle& st) {
    float w = std::max(1.5f, s.len(0.012f));
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            Vec2 from = s.p(sx * 1.48f, sy * 1.48f), to = s.p(sx * 0.92f, sy * 0.92f);
            img.line(from, to, w, st.lines);
            // An open arc around the inner end, as on a tournament board.
            Vec2 c = s.p(sx * 0.99f, sy * 0.99f);
            img.ring(c, s.len(0.09f), w, st.lines);
            // Painted after the shaft, this disc of surface colour interrupts the line at the
            // ring's centre. Drawn earlier, it would be crossed by the shaft.
            img.fillCircle(s.p(sx * 0.99f, sy * 0.99f), s.len(0.045f), pal::withAlpha(st.surfaceLight, 1));
            img.fillCircle(from, s.len(0.02f), st.lines);
        }
}

void drawCentre(Image& img, const BoardSpace& s, const BoardStyle& st) {
    using namespace kit::layout;
    Vec2 c = s.p(0, 0);
    float w = std::max(1.5f, s.len(0.012f));
    img.ring(c, s.len(CentreRing), w, st.lines);
    img.ring(c, s.len(CentreRing - 0.04f), w * 0.6f, pal::withAlpha(st.lines, 0.6f));
    // Eight petals between the circles.
    for (int i = 0; i < 8; ++i) {
        // The petals stand 45 degrees apart, with shoulders 22.5 degrees to either side of the
        // tip, so neighbours share a shoulder point and leave no gap. The sine is negated because
        // picture y points down.
        float a = static_cast<float>(i) * 3.14159265f / 4;
        float b = a + 3.14159265f / 8, e = a - 3.14159265f / 8;
        Vec2 tip = c + Vec2{std::cos(a), -std::sin(a)} * s.len(0.62f);
        Vec2 l = c + Vec2{std::cos(b), -std::sin(b)} * s.len(0.24f);
        Vec2 r = c + Vec2{std::cos(e), -std::sin(e)} * s.len(0.24f);
        img.fillPolygon({c, l, tip, r}, pal::withAlpha(i % 2 ? st.lines : st.red, 0.55f));
    }
    // Covers the point where the eight petals meet, a little wider than the inner ring, so that
    // the ring and the red spot lie on plain surface.
    img.fillCircle(c, s.len(CentreSpot + 0.02f), st.surfaceLight);
    img.ring(c, s.len(CentreSpot), w, st.lines);
    img.fillCircle(c, s.len(CentreSpot * 0.8f), st.red);
}

void drawPockets(Image& img, const BoardSpace& s, const BoardStyle& st) {
    using namespace kit::layout;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            Vec2 c = s.p(sx * PocketCentre, sy * PocketCentre);
            img.fillCircle(c, s.len(PocketRadius + 0.02f), st.frameDark);
            img.fillCircle(c, s.len(PocketRadius), pal::Pocket);
            // The darker disc is shifted right and down to give the hole depth. Its far edge
            // reaches about 0.12 units from the centre, within the 0.13 radius.
            img.fillCircle(c + Vec2{s.len(0.02f), s.len(0.02f)}, s.len(PocketRadius * 0.7f),
                           Color::hex(0x0A0806));
        }
}

} // namespace

Image kit::BoardArt::drawBoard(int variant, int pixels) {
    // Settled before the cache key is built, so an unknown variant shares board 0's entry instead
    // of storing the same picture under another name.
    if (variant < 0 || variant >= BoardCount) variant = 0;
    pixels = std::max(0, pixels);
    // Variant and size are both in the key, as in "Board2-880", because a picture of one size
    // cannot stand in for another.
    return fb::PictureCache::get("Board" + std::to_string(variant) + "-" + std::to_string(pixels), Version,
                                 [variant, pixels] { return draw(variant, pixels); });
}

Image kit::BoardArt::draw(int variant, int pixels) {
    using namespace layout;
    const BoardStyle st = boardStyle(variant);
    Image img(pixels, pixels);
    BoardSpace s{static_cast<float>(pixels) / (2 * FrameHalf)};
    float side = static_cast<float>(pixels);
    img.fillRoundedRect(0, 0, side, side, s.len(0.14f), st.frameDark);
    img.woodGrain(s.len(0.03f), s.len(0.03f), side - s.len(0.06f), side - s.len(0.06f), st.frameLight,
                  st.frameDark, s.len(0.5f), st.seed);
    // The playing surface, with a dark groove where it meets the cushions.
    Vec2 tl = s.p(-PlayHalf, PlayHalf);
    float w = s.len(2 * PlayHalf);
    // The dark square is 0.03 units larger on each side than the surface painted over it next, and
    // the strip left showing is the groove.
    img.fillRect(tl.x - s.len(0.03f), tl.y - s.len(0.03f), w + s.len(0.06f), w + s.len(0.06f), st.frameDark);
    // The changed seed keeps the surface from repeating the frame's grain.
    img.woodGrain(tl.x, tl.y, w, w, st.surfaceLight, st.surfaceDark, s.len(1.2f), st.seed ^ 0x5A5Au);
    img.strokeRoundedRect(tl.x + s.len(0.06f), tl.y + s.len(0.06f), w - s.len(0.12f), w - s.len(0.12f), 2,
                          std::max(1.0f, s.len(0.006f)), pal::withAlpha(st.lines, 0.5f));
    drawBaseLines(img, s, st);
    drawArrows(img, s, st);
    drawCentre(img, s, st);
    // The pockets come last, since they cover the corners of the thin border line: those lie 0.1
    // units from a pocket's centre, inside its radius.
    drawPockets(img, s, st);
    return img;
}

} // namespace kit
