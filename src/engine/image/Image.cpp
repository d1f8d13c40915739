/*
 * Draws antialiased shapes, gradients, procedural textures and image copies on the CPU into one
 * buffer of 8-bit RGBA pixels with straight (not premultiplied) alpha. Simple shapes hand shade()
 * a bounding box and a function giving the coverage at a pixel centre; the colour's alpha times
 * that coverage then goes to blendOver(). Fills, tints and noise change the bytes directly
 * instead. Drawing stays within the rows from rowBegin() to rowEnd(), which setRowClip() narrows.
 * A shape's effect on a pixel depends on that pixel's position and old value alone, so drawing in
 * separate row bands gives the same picture as one pass.
 */
#include "engine/image/Image.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {

// min/max rather than std::clamp: the same values (NaN and -0 included), without branches.
float clamp01(float v) {
    // The argument order matters: a NaN fails both comparisons and comes back as NaN, while with v
    // as the second argument of std::max it would turn into 0.
    return std::min(std::max(v, 0.0f), 1.0f);
}
uint8_t toByte(float v) {
    // Adding 0.5 before the cast cuts the fraction rounds to the nearest byte: 0.5 gives 127.5 +
    // 0.5 = 128, and 1 gives 255.5, cut to 255.
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}
// Eases from 0 at e0 to 1 at e1 with zero slope at both ends, and stays flat outside them. The two
// edges must differ, as their difference is the divisor.
float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
constexpr float Pi = 3.14159265358979f;

/// Signed distance from p to a rounded box centred at c with half size h and corner radius r.
float roundedBoxDistance(Vec2 p, Vec2 c, Vec2 h, float r) {
    // q is measured from the box shrunk by r, whose corners are the centres of the corner arcs.
    // With h = (10, 10) and r = 4, a point 10 to the right of the centre has q = (4, -6), so the
    // result is 4 + 0 - 4 = 0: on the edge.
    float qx = std::fabs(p.x - c.x) - (h.x - r), qy = std::fabs(p.y - c.y) - (h.y - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // Inside the straight edges the root is of 0: skip it (same value).
    float outside = ox > 0 || oy > 0 ? std::sqrt(ox * ox + oy * oy) : 0.0f;
    // The middle term counts only inside the shrunk box, where both q are negative; it makes the
    // distance go on falling towards the centre (-6 - 4 = -10 in the example above).
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float l2 = ab.sqrLength();
    // Clamping t makes points past an end measure to that end, which gives lines round caps. A
    // segment of zero length takes t = 0 and measures to a.
    float t = l2 > 0 ? clamp01(Vec2::dot(ap, ab) / l2) : 0;
    return (ap - ab * t).length();
}

/// static_cast<int>(std::floor(x)) for x in int range, without the library call (baseline x86-64 has
/// no rounding instruction, so std::floor is a call per pixel).
inline int floorToInt(float x) {
    // The cast truncates towards zero, so only negative fractions come out too high: -1.5 becomes
    // -1, which is above x, and is lowered to -2.
    int i = static_cast<int>(x);
    return x < static_cast<float>(i) ? i - 1 : i;
}

/// "Source over" of colour `c` with opacity `sa` (0 < sa <= 1) onto the pixel at `p`. An opaque source
/// replaces the pixel outright: the general formula gives exactly the source there, so the shortcut
/// changes no bit.
[[gnu::always_inline]] inline void blendOver(uint8_t* p, const Color& c, float sa) {
    if (sa >= 1) {
        p[0] = toByte(c.r);
        p[1] = toByte(c.g);
        p[2] = toByte(c.b);
        p[3] = 255;
        return;
    }
    float da = p[3] / 255.0f;
    // Since colours are stored unmultiplied, the weighted sum is divided by the resulting opacity.
    // White at sa = 0.5 over opaque black gives oa = 1 and channels of 0.5 (byte 128); over a
    // fully transparent pixel the old colour has no weight. c.a is not read here, so callers must
    // fold it into sa.
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto mix = [&](uint8_t d, float s) { return (s * sa + d / 255.0f * da * (1 - sa)) / oa; };
    p[0] = toByte(mix(p[0], c.r));
    p[1] = toByte(mix(p[1], c.g));
    p[2] = toByte(mix(p[2], c.b));
    p[3] = toByte(oa);
}

/// sin(pi * x) for |x| below 2^31, to within about 2e-7: the wood grain's
/// bands without a libm call per pixel. Reduces x to [-0.5, 0.5] (with the sign of the half period) and
/// evaluates an odd polynomial there.
inline float sinPi(float x) {
    // n is the nearest whole number of half periods: x = 1.25 gives n = 1 and r = 0.25, so the
    // result is -sin(pi / 4), about -0.707.
    int n = floorToInt(x + 0.5f);
    float r = x - static_cast<float>(n); // [-0.5, 0.5]
    // Odd half periods flip the sign.
    float sign = (n & 1) ? -1.0f : 1.0f;
    float r2 = r * r;
    // The Taylor series of sin(pi r) up to r^15: its error at |r| = 0.5 is far below a float's step.
    float p = -2.1915353448e-05f;
    p = p * r2 + 4.6630280577e-04f;
    p = p * r2 - 7.3704309457e-03f;
    p = p * r2 + 8.2145886611e-02f;
    p = p * r2 - 5.9926452932e-01f;
    p = p * r2 + 2.5501640399e+00f;
    p = p * r2 - 5.1677127800e+00f;
    p = p * r2 + 3.1415926536e+00f;
    // p was built from even powers only; the factor r makes the polynomial odd, as sine is.
    return sign * r * p;
}

// Mixes lattice coordinates and a seed into repeatable pseudo-random bits. Negative coordinates
// wrap in the unsigned casts, which is well defined. The noise functions below take the low 16
// bits, so a change to a constant alters every noise texture.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

} // namespace

// Negative sizes become 0. The resized buffer already holds zero bytes, so clear needs no pass
// over it; `this->` is needed because the parameter hides the method's name.
Image::Image(int w, int h, Color fill) : w_(std::max(0, w)), h_(std::max(0, h)) {
    px_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    if (fill != Color::clear()) this->fill(fill);
}

// The range is half-open. An end before the start collapses to an empty range, so setRowClip(10,
// 5) lets nothing be drawn.
void Image::setRowClip(int y0, int y1) {
    clipY0_ = std::max(0, y0);
    clipY1_ = std::max(clipY0_, y1);
}

void Image::clearRowClip() {
    clipY0_ = 0;
    clipY1_ = 1 << 30;
}

// Reads ignore the row clip; a position outside the image gives the clear colour instead of
// failing.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::clear();
    // Widening y first makes the whole index calculation run in size_t, so it cannot overflow int
    // on a large image.
    const uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

// Replaces all four channels, alpha included, without blending. Positions outside the columns or
// the row clip are ignored.
void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || x >= w_ || !rowInClip(y)) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

void Image::blendPixel(int x, int y, Color c, float coverage) {
    if (x < 0 || x >= w_ || !rowInClip(y)) return;
    // Coverage scales the opacity, and the product is clamped, so a coverage above 1 does no harm.
    // The zero test below keeps blendOver()'s condition that sa is above 0.
    float sa = clamp01(c.a * coverage);
    if (sa <= 0) return;
    blendOver(&px_[(static_cast<size_t>(y) * w_ + x) * 4], c, sa);
}

// The box must enclose everything `cover` can paint, since pixels outside it are never asked. That
// is why the callers with soft edges pad it: their coverage runs half a pixel past the outline. A
// box wholly outside the image or clip leaves the loops empty.
template <class F> void Image::shade(float x0, float y0, float x1, float y1, Color c, F cover) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
        iy0 = std::max(rowBegin(), static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w_, static_cast<int>(std::ceil(x1))),
        iy1 = std::min(rowEnd(), static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        uint8_t* row = &px_[static_cast<size_t>(y) * w_ * 4];
        for (int x = ix0; x < ix1; ++x) {
            float k = cover(x + 0.5f, y + 0.5f);
            if (k <= 0) continue;
            float sa = clamp01(c.a * k);
            if (sa > 0) blendOver(row + static_cast<size_t>(x) * 4, c, sa);
        }
    }
}

// Overwrites the pixels rather than blending, so a transparent colour erases what was there.
void Image::fill(Color c) {
    const uint8_t v[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    const size_t row = static_cast<size_t>(w_) * 4;
    for (size_t i = static_cast<size_t>(rowBegin()) * row, end = static_cast<size_t>(rowEnd()) * row; i < end;
         i += 4)
        std::copy_n(v, 4, &px_[i]);
}

void Image::fillRect(float x, float y, float w, float h, Color c) {
    shade(x, y, x + w, y + h, c, [&](float px, float py) {
        // Coverage is the exact overlap of the pixel's unit square with the rectangle, one axis at
        // a time. With x = 2.25 and w = 1, column 2 gets 0.75 and column 3 gets 0.25, so a
        // fractional position keeps the total weight.
        float cx = clamp01(std::min(px + 0.5f, x + w) - std::max(px - 0.5f, x));
        float cy = clamp01(std::min(py + 0.5f, y + h) - std::max(py - 0.5f, y));
        return cx * cy;
    });
}

void Image::linearGradient(Vec2 a, Vec2 b, Color ca, Color cb) {
    Vec2 d = b - a;
    // When a and b coincide, this floor avoids dividing by zero; t is then 0 everywhere and the
    // rows take ca.
    float l2 = std::max(1e-6f, d.sqrLength());
    for (int y = rowBegin(); y < rowEnd(); ++y) {
        uint8_t* row = &px_[static_cast<size_t>(y) * w_ * 4];
        for (int x = 0; x < w_; ++x) {
            // t is the pixel centre's projection onto the line from a to b. The clamp extends ca
            // before a and cb beyond b, so the gradient reaches across the whole image.
            float t = clamp01(Vec2::dot(Vec2{x + 0.5f, y + 0.5f} - a, d) / l2);
            Color c = Color::lerp(ca, cb, t);
            if (float sa = clamp01(c.a); sa > 0) blendOver(row + static_cast<size_t>(x) * 4, c, sa);
        }
    }
}

void Image::radialGradient(Vec2 centre, float radius, Color inner, Color outer) {
    for (int y = rowBegin(); y < rowEnd(); ++y) {
        uint8_t* row = &px_[static_cast<size_t>(y) * w_ * 4];
        for (int x = 0; x < w_; ++x) {
            // Past the radius t stays 1, so the rest of the image is blended with `outer`; the
            // floor keeps a zero radius from dividing by zero.
            float t = clamp01(Vec2::distance({x + 0.5f, y + 0.5f}, centre) / std::max(radius, 1e-3f));
            Color c = Color::lerp(inner, outer, t);
            if (float sa = clamp01(c.a); sa > 0) blendOver(row + static_cast<size_t>(x) * 4, c, sa);
        }
    }
}

void Image::fillCircle(Vec2 c, float r, Color col) {
    shade(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, col, [&](float px, float py) {
        // Coverage falls linearly over one pixel centred on the edge: for r = 5 it is 1 at
        // distance 4.5, 0.5 at 5 and 0 at 5.5.
        return clamp01(r - Vec2::distance({px, py}, c) + 0.5f);
    });
}

void Image::ring(Vec2 c, float r, float thickness, Color col) {
    // r is the middle of the band: r = 10 with thickness 4 paints from 8 to 12. The product of the
    // two ramps below softens both edges.
    float ro = r + thickness * 0.5f, ri = r - thickness * 0.5f;
    shade(c.x - ro - 1, c.y - ro - 1, c.x + ro + 1, c.y + ro + 1, col, [&](float px, float py) {
        float d = Vec2::distance({px, py}, c);
        return clamp01(ro - d + 0.5f) * clamp01(d - ri + 0.5f);
    });
}

void Image::shadedDisc(Vec2 c, float r, Color base, float shadow) {
    // The shadow has to come before the disc, which then covers its middle and leaves only the
    // part shifted to the lower right. It fades out at 1.12 r, inside the 1.2 r box.
    if (shadow > 0) {
        Vec2 sc = c + Vec2{r * 0.06f, r * 0.1f};
        shade(sc.x - r * 1.2f, sc.y - r * 1.2f, sc.x + r * 1.2f, sc.y + r * 1.2f, Color(0, 0, 0, shadow),
              [&](float px, float py) {
                  return 1 - smooth(r * 0.85f, r * 1.12f, Vec2::distance({px, py}, sc));
              });
    }
    shade(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, base, [&](float px, float py) {
        return clamp01(r - Vec2::distance({px, py}, c) + 0.5f);
    });
    // Dome shading: light from the top-left, darker towards the lower-right rim.
    for (int y = std::max(rowBegin(), static_cast<int>(c.y - r - 1));
         y < std::min(rowEnd(), static_cast<int>(c.y + r + 2)); ++y)
        for (int x = std::max(0, static_cast<int>(c.x - r - 1));
             x < std::min(w_, static_cast<int>(c.x + r + 2)); ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float d = Vec2::distance(p, c) / r;
            if (d > 1.02f) continue;
            // (1 - d) * r is the distance to the rim in pixels, so this repeats the base disc's
            // edge ramp and keeps the shading from spilling past the antialiased edge.
            float inside = clamp01((1 - d) * r + 0.5f);
            Vec2 n = (p - c) / r;
            // (0.6, 0.8) has length 1, and y runs down, so lightDot is 1 at the upper-left rim and
            // -1 at the opposite one. The rim's black opacity below thus goes from 0.05 on the lit
            // side to 0.65 on the far side, before edge coverage.
            float lightDot = -(n.x * 0.6f + n.y * 0.8f);
            float rim = smooth(0.78f, 1.0f, d);
            blendPixel(x, y, Color(0, 0, 0, 1), inside * rim * clamp01(0.35f - lightDot * 0.3f));
            blendPixel(x, y, Color(1, 1, 1, 1), inside * clamp01(lightDot) * 0.22f * (1 - rim * 0.5f));
            // Specular spot
            float sd = Vec2::distance(p, c + Vec2{-r * 0.35f, -r * 0.4f}) / r;
            // The spot fades to nothing at 0.35 r from its centre; all its measures scale with r,
            // so discs of different sizes look alike.
            blendPixel(x, y, Color(1, 1, 1, 1), inside * (1 - smooth(0.0f, 0.35f, sd)) * 0.35f);
        }
}

// Angles are in degrees, counter-clockwise on screen from the right. Ends given in reverse order
// are swapped, not taken as the complementary sector.
void Image::fillSector(Vec2 c, float r, float fromDeg, float toDeg, Color col) {
    if (toDeg < fromDeg) std::swap(fromDeg, toDeg);
    float span = toDeg - fromDeg;
    shade(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, col, [&](float px, float py) {
        float d = Vec2::distance({px, py}, c);
        float k = clamp01(r - d + 0.5f);
        // A full turn returns before the side test, which would otherwise leave a faint seam where
        // the two sides meet.
        if (k <= 0 || span >= 360) return k;
        // Screen angle: y runs down in images, so counter-clockwise on screen is -y.
        float a = std::atan2(-(py - c.y), px - c.x) * 180 / Pi;
        // Measures the angle from the start side, wrapped to one turn; 720 keeps fmod's argument
        // from going negative for a start up to 540. For a sector from 350 to 370, a pixel at 5
        // degrees gives 375, wrapped to 15, which is within the span of 20.
        float rel = std::fmod(a - fromDeg + 720.0f, 360.0f);
        if (rel > span) return 0.0f;
        // Turns the angle to the nearer side into an arc length in pixels, so the sides have the
        // same softness at any distance from the centre.
        float edge = std::min(rel, span - rel) * Pi / 180 * std::max(d, 1.0f);
        return k * clamp01(edge + 0.5f);
    });
}

void Image::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    // A radius over half the shorter side is cut to it: 40 by 20 with radius 50 uses 10 and gives
    // a pill shape. The sides must not be negative, because std::clamp needs its upper limit to be
    // no lower than 0.
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    Vec2 ctr{x + w * 0.5f, y + h * 0.5f}, half{w * 0.5f, h * 0.5f};
    shade(x - 1, y - 1, x + w + 1, y + h + 1, c, [&](float px, float py) {
        return clamp01(0.5f - roundedBoxDistance({px, py}, ctr, half, r));
    });
}

void Image::strokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color c) {
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    Vec2 ctr{x + w * 0.5f, y + h * 0.5f}, half{w * 0.5f, h * 0.5f};
    shade(x - 1, y - 1, x + w + 1, y + h + 1, c, [&](float px, float py) {
        float d = roundedBoxDistance({px, py}, ctr, half, r);
        // The stroke lies wholly inside the outline, between distances -thickness and 0. With
        // thickness 3, coverage is full from -2.5 to -0.5 and drops to half at 0 and -3.
        return clamp01(0.5f - d) * clamp01(d + thickness + 0.5f);
    });
}

void Image::gradientRoundedRect(float x, float y, float w, float h, float radius, Color top, Color bottom) {
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    Vec2 ctr{x + w * 0.5f, y + h * 0.5f}, half{w * 0.5f, h * 0.5f};
    // The casts cut the fraction off, so the far bounds add 2 where one pixel of padding would do
    // with rounding up.
    int iy0 = std::max(rowBegin(), static_cast<int>(y - 1)),
        iy1 = std::min(rowEnd(), static_cast<int>(y + h + 2));
    int ix0 = std::max(0, static_cast<int>(x - 1)), ix1 = std::min(w_, static_cast<int>(x + w + 2));
    for (int py = iy0; py < iy1; ++py) {
        // The gradient runs straight down, so one colour serves the whole row; it is taken at the
        // row's centre.
        Color c = Color::lerp(top, bottom, clamp01((py + 0.5f - y) / std::max(h, 1.0f)));
        for (int px = ix0; px < ix1; ++px) {
            float k = clamp01(0.5f - roundedBoxDistance({px + 0.5f, py + 0.5f}, ctr, half, r));
            if (k > 0) blendPixel(px, py, c, k);
        }
    }
}

void Image::line(Vec2 a, Vec2 b, float thickness, Color c) {
    float hw = thickness * 0.5f;
    auto cover = [&](float px, float py) { return clamp01(hw - segmentDistance({px, py}, a, b) + 0.5f); };
    int ix0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - hw - 1))),
        iy0 = std::max(rowBegin(), static_cast<int>(std::floor(std::min(a.y, b.y) - hw - 1)));
    int ix1 = std::min(w_, static_cast<int>(std::ceil(std::max(a.x, b.x) + hw + 1))),
        iy1 = std::min(rowEnd(), static_cast<int>(std::ceil(std::max(a.y, b.y) + hw + 1)));
    // Besides saving work, this keeps the std::clamp below valid, which needs ix0 <= ix1 - 1.
    if (ix1 <= ix0) return;
    // Along a row the distance to the segment is convex, so the covered pixels form one run around the
    // row's nearest point: walk out from there instead of testing the whole box (long diagonals).
    for (int y = iy0; y < iy1; ++y) {
        float py = y + 0.5f;
        float nx;
        // Finds the x on this row nearest to the segment: the crossing point if the row meets it,
        // the middle if the segment is horizontal, otherwise straight above or below the end
        // closer in y. The a.y != b.y test also guards the division.
        if ((a.y - py) * (b.y - py) <= 0 && a.y != b.y)
            nx = a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x);
        else if (a.y == b.y)
            nx = (a.x + b.x) * 0.5f;
        else
            nx = std::fabs(a.y - py) < std::fabs(b.y - py) ? a.x : b.x;
        // Takes the pixel whose centre is at or left of nx: 7.2 gives pixel 6 (centre 6.5), with
        // pixel 7 (centre 7.5) as the other candidate. Clamping keeps the walk inside the box when
        // the nearest point is off the image.
        int start = std::clamp(static_cast<int>(std::floor(nx - 0.5f)), ix0, ix1 - 1);
        int lo = start, hi = start;
        // The row's smallest sampled distance is at one of the two pixels beside the nearest point.
        if (cover(start + 0.5f, py) <= 0) {
            // Thin lines can miss the first centre and still touch the second; if neither is
            // covered, convexity means no pixel of the row is.
            if (start + 1 >= ix1 || cover(start + 1.5f, py) <= 0) continue;
            lo = hi = start + 1;
        }
        // lo - 0.5 is the centre of pixel lo - 1, and hi + 1.5 below is that of pixel hi + 1, so
        // each walk tests the next pixel before taking it in.
        while (lo > ix0 && cover(lo - 0.5f, py) > 0)
            --lo;
        while (hi + 1 < ix1 && cover(hi + 1.5f, py) > 0)
            ++hi;
        uint8_t* row = &px_[static_cast<size_t>(y) * w_ * 4];
        for (int x = lo; x <= hi; ++x) {
            float k = cover(x + 0.5f, py);
            if (k <= 0) continue;
            float sa = clamp01(c.a * k);
            if (sa > 0) blendOver(row + static_cast<size_t>(x) * 4, c, sa);
        }
    }
}

void Image::dashedLine(Vec2 a, Vec2 b, float thickness, float dash, float gap, Color c) {
    float len = Vec2::distance(a, b);
    // A zero length would divide by zero below, and a dash of 0 without a gap would never advance
    // the loop.
    if (len <= 0 || dash <= 0) return;
    Vec2 dir = (b - a) / len;
    // The last dash is cut at the end point: length 10, dash 3 and gap 1 draw 0-3, 4-7 and 8-10.
    // The round caps of line() add half the thickness at each dash end, so gaps look narrower than
    // `gap`.
    for (float s = 0; s < len; s += dash + std::max(gap, 0.0f))
        line(a + dir * s, a + dir * std::min(len, s + dash), thickness, c);
}

void Image::fillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float minY = pts[0].y, maxY = pts[0].y, minX = pts[0].x, maxX = pts[0].x;
    for (auto& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    int y0 = std::max(rowBegin(), static_cast<int>(std::floor(minY))),
        y1 = std::min(rowEnd(), static_cast<int>(std::ceil(maxY)));
    int x0 = std::max(0, static_cast<int>(std::floor(minX))),
        x1 = std::min(w_, static_cast<int>(std::ceil(maxX)));
    if (x1 <= x0 || y1 <= y0) return;
    std::vector<float> cover(static_cast<size_t>(x1 - x0));
    constexpr int Sub = 4;
    std::vector<float> xs;
    for (int y = y0; y < y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int s = 0; s < Sub; ++s) {
            // Each pixel row is sampled on four lines, at 0.125, 0.375, 0.625 and 0.875 of its
            // height.
            float sy = y + (s + 0.5f) / Sub;
            xs.clear();
            // j trails i and starts at the last point, so the edge that closes the polygon is
            // included.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                Vec2 a = pts[i], b = pts[j];
                // Comparing with <= on both ends counts a vertex lying on the line consistently,
                // so the crossings come in pairs. Horizontal edges never pass the test, which also
                // keeps the division from being by zero.
                if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings are filled in pairs (the even-odd rule), so areas the outline
            // covers twice are left empty.
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int x = x0; x < x1; ++x) {
                    float cov =
                        clamp01(std::min(x + 1.0f, xs[k + 1]) - std::max(static_cast<float>(x), xs[k]));
                    // Horizontal overlap is exact and each line adds a quarter: a span from 2.5 to
                    // 4 gives pixel 2 an overlap of 0.5, thus 0.125.
                    cover[static_cast<size_t>(x - x0)] += cov / Sub;
                }
        }
        for (int x = x0; x < x1; ++x)
            if (float k = cover[static_cast<size_t>(x - x0)]; k > 0) blendPixel(x, y, c, std::min(k, 1.0f));
    }
}

// Blends the hashed values of the four surrounding lattice points into a result from 0 to 1. The
// smoothed weights have zero slope at lattice lines, which hides creases there. NoiseRow repeats
// this arithmetic, so the two must change together.
float Image::valueNoise(float x, float y, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    auto v = [&](int a, int b) { return (hash(a, b, seed) & 0xffff) / 65535.0f; };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
    float bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
    return top + (bot - top) * sy;
}

void Image::addNoise(float amount, uint32_t seed) {
    for (int y = rowBegin(); y < rowEnd(); ++y)
        for (int x = 0; x < w_; ++x) {
            uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // One offset, within plus or minus amount * 255, goes to all three colour channels, so
            // the grain is grey; alpha is left alone.
            float n = ((hash(x, y, seed) & 0xffff) / 65535.0f * 2 - 1) * amount * 255;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::clamp(p[k] + n, 0.0f, 255.0f));
        }
}

namespace {

/// One row of valueNoise(x, y, seed) for the x of a row of pixels: the lattice values above and below
/// the row are hashed once per lattice column instead of four times a pixel, and each pixel then runs
/// valueNoise's own arithmetic, so the values are the same to the bit.
class NoiseRow {
public:
    /// Prepares lattice columns for x in [xMin, xMax] at height y.
    void prepare(float xMin, float xMax, float y, uint32_t seed) {
        iy_ = static_cast<int>(std::floor(y));
        float fy = y - iy_;
        sy_ = fy * fy * (3 - 2 * fy);
        first_ = static_cast<int>(std::floor(xMin));
        // at() also reads the column to the right, hence the extra one: x from 0 to 2.4 needs
        // columns 0 to 3.
        int last = static_cast<int>(std::floor(xMax)) + 1;
        size_t n = static_cast<size_t>(last - first_ + 1);
        top_.resize(n);
        bottom_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            int ix = first_ + static_cast<int>(i);
            top_[i] = (hash(ix, iy_, seed) & 0xffff) / 65535.0f;
            bottom_[i] = (hash(ix, iy_ + 1, seed) & 0xffff) / 65535.0f;
        }
    }
    // prepare() must have run for this row, with x inside the range it was given, because the
    // index is not checked.
    float at(float x) const {
        int ix = floorToInt(x);
        float fx = x - ix;
        size_t i = static_cast<size_t>(ix - first_);
        float sx = fx * fx * (3 - 2 * fx);
        float top = top_[i] + (top_[i + 1] - top_[i]) * sx;
        float bot = bottom_[i] + (bottom_[i + 1] - bottom_[i]) * sx;
        return top + (bot - top) * sy_;
    }

private:
    int iy_ = 0, first_ = 0;
    // The smoothed vertical weight is the same for the whole row, so it is worked out once in
    // prepare().
    float sy_ = 0;
    std::vector<float> top_, bottom_;
};

} // namespace

void Image::woodGrain(float x, float y, float w, float h, Color light, Color dark, float bandScale,
                      uint32_t seed) {
    int ix0 = std::max(0, static_cast<int>(x)), iy0 = std::max(rowBegin(), static_cast<int>(y));
    int ix1 = std::min(w_, static_cast<int>(x + w)), iy1 = std::min(rowEnd(), static_cast<int>(y + h));
    if (ix1 <= ix0 || iy1 <= iy0) return;
    float s = std::max(bandScale, 1.0f);
    NoiseRow warpRow, fineRow;
    std::vector<float> t(static_cast<size_t>(ix1 - ix0));
    for (int py = iy0; py < iy1; ++py) {
        // These bounds use the same divisions as the at() calls below, so the first and last
        // pixels fall exactly on the prepared range. The noise cells are far wider than tall,
        // which stretches the grain sideways.
        warpRow.prepare(ix0 / (s * 6), (ix1 - 1) / (s * 6), py / (s * 0.8f), seed);
        fineRow.prepare(ix0 / 3.0f, (ix1 - 1) / 3.0f, py / 0.7f, seed + 7);
        // sinPi() repeats every 2 units, so a light-dark cycle takes 2 * s rows (20 for s = 10),
        // and the warp shifts it by up to 3 units. Bands follow image coordinates, not the
        // rectangle's corner, so adjoining areas with equal scale and seed continue each other.
        float band = py / s;
        for (int px = ix0; px < ix1; ++px) {
            float warp = warpRow.at(px / (s * 6)) * 3.0f;
            float bands = sinPi(band + warp);
            float fine = fineRow.at(px / 3.0f) * 0.25f;
            // The sum stays between about 0.03 and 0.98; squaring it then favours the light
            // colour, turning 0.5 into 0.25.
            float k = clamp01(0.5f + 0.35f * bands + fine - 0.12f);
            t[static_cast<size_t>(px - ix0)] = k * k;
        }
        uint8_t* row = &px_[static_cast<size_t>(py) * w_ * 4];
        for (int px = ix0; px < ix1; ++px) {
            Color c = Color::lerp(light, dark, t[static_cast<size_t>(px - ix0)]);
            if (float sa = clamp01(c.a); sa > 0) blendOver(row + static_cast<size_t>(px) * 4, c, sa);
        }
    }
}

void Image::vignette(float strength) {
    Vec2 c{w_ * 0.5f, h_ * 0.5f};
    float maxD = c.length();
    const Color black(0, 0, 0, 1);
    for (int y = rowBegin(); y < rowEnd(); ++y) {
        uint8_t* row = &px_[static_cast<size_t>(y) * w_ * 4];
        for (int x = 0; x < w_; ++x) {
            // Distance is relative to the corners, so the middle 55 percent stays untouched and a
            // corner gets about 97 percent of `strength`.
            float d = Vec2::distance({x + 0.5f, y + 0.5f}, c) / std::max(maxD, 1.0f);
            float sa = clamp01(smooth(0.55f, 1.05f, d) * strength);
            if (sa > 0) blendOver(row + static_cast<size_t>(x) * 4, black, sa);
        }
    }
}

void Image::blit(const Image& src, int x, int y, Color t) {
    // Skips the source columns and rows that would land left of the image or above the clip: x =
    // -3 starts at source column 3. Only the target's clip counts; the source's is not consulted.
    int sx0 = std::max(0, -x), sy0 = std::max(0, rowBegin() - y);
    int sx1 = std::min(src.w_, w_ - x), sy1 = std::min(src.h_, rowEnd() - y);
    for (int sy = sy0; sy < sy1; ++sy) {
        const uint8_t* from = &src.px_[static_cast<size_t>(sy) * src.w_ * 4];
        uint8_t* row = &px_[static_cast<size_t>(y + sy) * w_ * 4];
        for (int sx = sx0; sx < sx1; ++sx) {
            const uint8_t* q = from + static_cast<size_t>(sx) * 4;
            Color c = Color::rgb8(q[0], q[1], q[2], q[3]) * t;
            if (float sa = clamp01(c.a); sa > 0) blendOver(row + static_cast<size_t>(x + sx) * 4, c, sa);
        }
    }
}

void Image::tint(Color t) {
    for (int y = rowBegin(); y < rowEnd(); ++y)
        for (int x = 0; x < w_; ++x)
            setPixel(x, y, pixel(x, y) * t);
}

Image Image::resized(int w, int h) const {
    Image out(w, h);
    // An empty source has no pixel to sample, and the clamp below would get an upper limit of -1.
    if (empty()) return out;
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            // Maps pixel centres to pixel centres. Halving a width of 4 puts output 0 at 0.5 and
            // output 1 at 2.5, so they average source pixels 0-1 and 2-3.
            float fx = (x + 0.5f) * w_ / static_cast<float>(w) - 0.5f,
                  fy = (y + 0.5f) * h_ / static_cast<float>(h) - 0.5f;
            int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            float tx = fx - x0, ty = fy - y0;
            // Positions near the border can ask for column -1 or w_; clamping repeats the edge
            // pixel, where pixel() alone would blend in the clear colour.
            auto at = [&](int a, int b) { return pixel(std::clamp(a, 0, w_ - 1), std::clamp(b, 0, h_ - 1)); };
            Color top = Color::lerp(at(x0, y0), at(x0 + 1, y0), tx);
            Color bot = Color::lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
            out.setPixel(x, y, Color::lerp(top, bot, ty));
        }
    return out;
}

// Copies whole rows whatever the row clip. Reading from this image and writing to the copy means
// no row is overwritten before it is read.
Image Image::flippedVertically() const {
    Image out = *this;
    size_t row = static_cast<size_t>(w_) * 4;
    for (int y = 0; y < h_; ++y)
        std::copy_n(&px_[static_cast<size_t>(y) * row], row, &out.px_[static_cast<size_t>(h_ - 1 - y) * row]);
    return out;
}

} // namespace fb
