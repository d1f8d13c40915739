#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <vector>

namespace fb {

/// An RGBA8 picture in memory (straight, not premultiplied, alpha) with procedural drawing.
///
/// Pixel coordinates run from the top-left corner, x right and y down, as in PNG files; a pixel (x, y)
/// covers [x, x+1) x [y, y+1), so its centre is (x + 0.5, y + 0.5). Shapes take float coordinates and are
/// antialiased over about one pixel. Every drawing call composites "source over" with the colour's alpha;
/// everything outside the picture (and outside the row clip, when one is set) is clipped, so any
/// coordinates are safe. Each call works out every pixel from that pixel alone, so the same calls run
/// band by band under row clips give the very bytes they give run over the whole picture (PicturePlan
/// draws large pictures that way).
class Image {
public:
    /// The version of the drawing primitives' output: bump it whenever a change here alters any pixel
    /// they draw (pictures kept by PictureCache from older code are then drawn anew).
    static constexpr uint32_t DrawingVersion = 1;

    Image() = default;
    /// A w x h picture filled with `fill`. Sizes below 0 count as 0.
    Image(int w, int h, Color fill = Color::clear());

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    /// Rows top to bottom, 4 bytes a pixel (r, g, b, a).
    const uint8_t* data() const { return px_.data(); }
    uint8_t* data() { return px_.data(); }
    size_t byteSize() const { return px_.size(); }

    /// Limits every drawing call to rows [y0, y1) until clearRowClip(); rows outside keep their bytes.
    /// Shapes still take the whole picture's coordinates (a vignette is still centred on the picture).
    /// Copies keep the clip.
    void setRowClip(int y0, int y1);
    void clearRowClip();

    /// The pixel at (x, y); transparent black outside.
    Color pixel(int x, int y) const;
    /// Overwrites one pixel (no blending); ignored outside (the row clip included).
    void setPixel(int x, int y, Color c);
    /// Composites `c` over one pixel with extra coverage 0..1.
    void blendPixel(int x, int y, Color c, float coverage = 1);

    // --- Fills ---------------------------------------------------------------------------------------
    /// Overwrites every pixel.
    void fill(Color c);
    void fillRect(float x, float y, float w, float h, Color c);
    /// A linear gradient over the whole picture from point `a` (colour ca) to point `b` (colour cb).
    void linearGradient(Vec2 a, Vec2 b, Color ca, Color cb);
    /// A radial gradient around `centre`: `inner` at the centre to `outer` at `radius` and beyond.
    void radialGradient(Vec2 centre, float radius, Color inner, Color outer);

    // --- Shapes --------------------------------------------------------------------------------------
    void fillCircle(Vec2 centre, float radius, Color c);
    /// A ring between radius - thickness/2 and radius + thickness/2.
    void ring(Vec2 centre, float radius, float thickness, Color c);
    /// A disc shaded like a slightly domed piece lit from the top-left: brighter rim highlight, darker
    /// lower edge, and a soft drop shadow when shadow > 0 (alpha of the shadow).
    void shadedDisc(Vec2 centre, float radius, Color base, float shadow = 0.35f);
    /// A pie slice from angle `fromDeg` to `toDeg` (0 = right, counter-clockwise on screen, degrees).
    void fillSector(Vec2 centre, float radius, float fromDeg, float toDeg, Color c);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color c);
    /// A rounded rectangle with a vertical gradient from `top` to `bottom`.
    void gradientRoundedRect(float x, float y, float w, float h, float radius, Color top, Color bottom);
    /// A line with round caps.
    void line(Vec2 a, Vec2 b, float thickness, Color c);
    /// Dashes of length `dash` separated by `gap` along a line.
    void dashedLine(Vec2 a, Vec2 b, float thickness, float dash, float gap, Color c);
    /// A filled convex or concave polygon (even-odd), antialiased by 4x vertical supersampling.
    void fillPolygon(const std::vector<Vec2>& points, Color c);

    // --- Texture helpers -----------------------------------------------------------------------------
    /// Adds value noise of +-amount to the colour channels (deterministic for a seed).
    void addNoise(float amount, uint32_t seed);
    /// Paints wood grain over a rectangle: bands that waver between `light` and `dark`, along x.
    void woodGrain(float x, float y, float w, float h, Color light, Color dark, float bandScale,
                   uint32_t seed);
    /// Darkens the corners (strength 0..1).
    void vignette(float strength);
    /// Composites `src` over this picture with its top-left at (x, y), tinted by `tint`.
    void blit(const Image& src, int x, int y, Color tint = Color::white());
    /// Multiplies every pixel's colour by `tint` (alpha too).
    void tint(Color tint);
    /// A resized copy (bilinear).
    Image resized(int w, int h) const;
    Image flippedVertically() const;

    /// Smooth value noise in 0..1 at a point, for a seed (used by the helpers; handy for art code).
    static float valueNoise(float x, float y, uint32_t seed);

private:
    /// Runs `cover(px, py)` (coverage 0..1 at a pixel centre) for pixels in the clipped box.
    template <class F> void shade(float x0, float y0, float x1, float y1, Color c, F cover);

    /// The rows drawing calls may touch: [rowBegin(), rowEnd()).
    int rowBegin() const { return clipY0_; }
    int rowEnd() const { return clipY1_ < h_ ? clipY1_ : h_; }
    bool rowInClip(int y) const { return y >= clipY0_ && y < rowEnd(); }

    int w_ = 0, h_ = 0;
    int clipY0_ = 0, clipY1_ = 1 << 30;
    std::vector<uint8_t> px_;
};

} // namespace fb
