/*
 * Draws a string as a single textured quad. populate asks drawnStyle for the pixel size, gets the
 * texture from Fonts and places it in the rectangle by the alignment. Both take the wrap width
 * from wrapWidth, so a best fit is measured with the same line breaks that are drawn.
 */
#include "engine/ui/Text.h"

#include "engine/render/Fonts.h"

#include <algorithm>
#include <cmath>

namespace fb::ui {

Fonts::Style Text::drawnStyle(const Rect& r, float ppu) const {
    Fonts::Style st;
    // Sizes in tags are canvas units too, and shrink with a best fit.
    auto sizeTo = [&](int px) {
        st.size = px;
        // With fontSize 48 at 0.5 pixels per unit, size is 24 and tagScale 0.5.
        st.tagScale = static_cast<float>(px) / static_cast<float>(std::max(1, fontSize));
    };
    sizeTo(std::max(1, static_cast<int>(std::lround(fontSize * ppu))));
    st.bold = bold;
    st.richText = richText;
    st.alignment = alignment;
    st.lineSpacing = lineSpacing;
    // Alpha stays 1 here because populate puts the real one in the quad, so a fade leaves the
    // style unchanged.
    st.color = {color.r, color.g, color.b, 1};
    if (bestFit) {
        const int wrapW = wrapWidth(r);
        const int minPx = std::max(1, static_cast<int>(std::lround(minSize * ppu)));
        while (st.size > minPx) {
            Vec2 m = Fonts::measure(text, st, wrapW);
            if (m.x <= r.w + 1 && m.y <= r.h + 1) break;
            // Each step keeps nine tenths, truncated: 48, 43, 38, 34. The size falls every time
            // until it reaches minPx, which is accepted even if the text still does not fit.
            sizeTo(std::max(minPx, static_cast<int>(st.size * 0.9f)));
        }
    }
    return st;
}

int Text::wrapWidth(const Rect& r) const {
    return wrap ? static_cast<int>(std::floor(r.w)) : 0;
}

void Text::populate(DrawList2D& out, const Rect& r, Color tint, float ppu) {
    if (text.empty() || r.w <= 0 || r.h <= 0) return;
    float alpha = color.a * tint.a;
    if (alpha <= 0) return;
    const Fonts::Style st = drawnStyle(r, ppu);
    const int wrapW = wrapWidth(r);
    auto tex = Fonts::texture(text, st, wrapW);
    if (!tex) return;
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    // The spare width is shared out by the anchor. It is negative when the texture is wider than
    // the box, and the text then overhangs. Rounding puts the quad on whole pixels.
    float x = std::round(r.x + (r.w - w) * anchorX(alignment));
    float y = std::round(r.y + (r.h - h) * anchorY(alignment));
    out.setTexture(tex);
    out.addQuad(Rect{x, y, w, h}, Rect{0, 0, 1, 1}, Color{tint.r, tint.g, tint.b, alpha});
}

void Text::reflect(Reflection& r) {
    Graphic::reflect(r);
    r.field("text", text);
    r.field("fontSize", fontSize);
}

} // namespace fb::ui
