/*
 * Turns an image's settings into textured quads or a fan of triangles in a DrawList2D. populate()
 * works out the tinted colour, texture and source rectangle, then takes one of three paths: a
 * partial fill, a nine-part sliced sprite, or a single quad. The radial helpers work in a unit
 * square with y up, and populate() maps their points to the screen and to the texture, where v
 * runs down. The drawn polygon and the point test share the same start angles and sweep direction,
 * so they must change together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace fb::ui {

namespace {

constexpr float Pi = 3.14159265358979f;

// Degrees counterclockwise from the right, y up. Origin 2 and unknown values both start at the
// top.
float startAngle(int origin) {
    switch (origin) {
    case 0:
        return -90;
    case 1:
        return 0;
    case 3:
        return 180;
    default:
        return 90;
    }
}

// Projects a ray from the centre onto the edge of the unit square. At 45 degrees c and s are about
// 0.707, so t is 0.707 and the point is (1, 1). The larger of |c| and |s| is at least 0.7, so the
// division is sound.
Vec2 squarePoint(float deg) {
    float a = deg * Pi / 180;
    float c = std::cos(a), s = std::sin(a);
    float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

Color mul(Color a, Color b) {
    return a * b;
}

} // namespace

std::vector<Vec2> Image::radialFillPolygon(float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    float dir = clockwise ? -1.0f : 1.0f;
    float start = startAngle(origin), sweep = amount * 360;
    std::vector<Vec2> pts{{0.5f, 0.5f}, squarePoint(start)};
    // The square's corners passed by the sweep, in sweep order.
    std::vector<float> rels;
    for (int i = 0; i < 4; ++i) {
        float corner = 45.0f + 90.0f * static_cast<float>(i);
        // Degrees swept before reaching this corner; adding 720 keeps fmod's operand positive.
        // Clockwise from the top, the corner at 45 gives (45 - 90) * -1 + 720 = 765, which wraps
        // to 45.
        float rel = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        // The strict upper bound avoids a duplicate point: at amount 0.125 the sweep ends on the
        // 45-degree corner, which the closing point below adds.
        if (rel > 0 && rel < sweep) rels.push_back(rel);
    }
    std::sort(rels.begin(), rels.end());
    for (float rel : rels)
        pts.push_back(squarePoint(start + dir * rel));
    pts.push_back(squarePoint(start + dir * sweep));
    return pts;
}

bool Image::radialFillContains(Vec2 p, float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return false;
    if (amount >= 1) return true;
    Vec2 d = p - Vec2{0.5f, 0.5f};
    // The centre has no angle, and it belongs to any fill above zero.
    if (d.sqrLength() < 1e-12f) return true;
    float a = std::atan2(d.y, d.x) * 180 / Pi;
    float dir = clockwise ? -1.0f : 1.0f;
    float rel = std::fmod((a - startAngle(origin)) * dir + 720.0f, 360.0f);
    return rel <= amount * 360;
}

void Image::populate(DrawList2D& out, const Rect& r, Color tint, float ppu) {
    Color c = mul(color, tint);
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
    out.setTexture(tex);
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);

    if (type == Type::Filled) {
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            bool fromRight = fillOrigin == 1;
            // Screen and texture rectangles are cut by the same fraction, so the picture is
            // revealed rather than squeezed. At 0.25 from the right, a 200 pixel rectangle draws
            // its last 50 pixels with the last quarter of the texture.
            Rect s{fromRight ? r.xMax() - r.w * amount : r.x, r.y, r.w * amount, r.h};
            Rect u{fromRight ? uv.xMax() - uv.w * amount : uv.x, uv.y, uv.w * amount, uv.h};
            out.addQuad(s, u, c);
        } else if (fillMethod == FillMethod::Vertical) {
            bool fromTop = fillOrigin == 1;
            Rect s{r.x, fromTop ? r.yMax() - r.h * amount : r.y, r.w, r.h * amount};
            // v runs down: the bottom of the picture is uv.yMax().
            Rect u{uv.x, fromTop ? uv.y : uv.yMax() - uv.h * amount, uv.w, uv.h * amount};
            out.addQuad(s, u, c);
        } else {
            auto poly = radialFillPolygon(amount, fillOrigin, fillClockwise);
            std::vector<DrawList2D::Vertex> verts;
            for (Vec2 p : poly)
                verts.push_back(
                    {{r.x + p.x * r.w, r.y + p.y * r.h}, {uv.x + p.x * uv.w, uv.y + (1 - p.y) * uv.h}, c});
            out.addConvex(verts);
        }
        return;
    }

    if (type == Type::Sliced && sprite && sprite->sliced()) {
        Rect px = sprite->pixelRect();
        float unit = 100.0f / sprite->pixelsPerUnit * ppu; // screen pixels per sprite pixel
        float l = sprite->borderLeft * unit, rt = sprite->borderRight * unit;
        float b = sprite->borderBottom * unit, t = sprite->borderTop * unit;
        // Borders too large for the rectangle shrink together: 60 + 60 in a width of 90 gives kx =
        // 0.75, so each becomes 45 and no middle column is left.
        float kx = l + rt > r.w ? r.w / (l + rt) : 1, ky = b + t > r.h ? r.h / (b + t) : 1;
        l *= kx;
        rt *= kx;
        b *= ky;
        t *= ky;
        float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
        float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
        float tw = sprite->texture->width(), th = sprite->texture->height();
        // The texture cuts use the unshrunk borders, so a narrow rectangle squeezes the corners
        // instead of cropping them.
        float us[4] = {px.x / tw, (px.x + sprite->borderLeft) / tw, (px.xMax() - sprite->borderRight) / tw,
                       px.xMax() / tw};
        // v down: the sprite's bottom edge is px.yMax().
        float vs[4] = {px.yMax() / th, (px.yMax() - sprite->borderBottom) / th,
                       (px.y + sprite->borderTop) / th, px.y / th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips cells without area, such as a missing border or a middle used up by
                // shrunken borders.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                Rect s{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                Rect u{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
                out.addQuad(s, u, c);
                // Must directly follow its addQuad, since the mark applies to the last quad added.
                if (c.a >= 1 && sprite->texture->opaqueIn(u)) out.markLastOpaque();
            }
        return;
    }

    Rect s = r;
    if (preserveAspect && sprite) {
        Rect px = sprite->pixelRect();
        if (px.w > 0 && px.h > 0) {
            float aspect = px.w / px.h;
            // A rectangle wider than the sprite limits the width, otherwise the height is limited,
            // and the result is centred. A square sprite in 200 x 100 is drawn 100 wide, 50 in
            // from the left.
            if (r.w / r.h > aspect)
                s = {r.x + (r.w - r.h * aspect) * 0.5f, r.y, r.h * aspect, r.h};
            else
                s = {r.x, r.y + (r.h - r.w / aspect) * 0.5f, r.w, r.w / aspect};
        }
    }
    out.addQuad(s, uv, c);
    // Without a texture the colour's alpha alone decides opacity.
    if (c.a >= 1 && (!tex || tex->opaqueIn(uv))) out.markLastOpaque();
}

void Image::reflect(Reflection& r) {
    Graphic::reflect(r);
    r.field("fillAmount", fillAmount);
    r.field("type", type);
    r.field("fillMethod", fillMethod);
}

} // namespace fb::ui
