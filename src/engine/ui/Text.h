#pragma once
#include "engine/render/Fonts.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace fb::ui {

/// A UI text in its rectangle, aligned by `alignment`, wrapped to the rectangle's width (when
/// wrap is set), with rich-text tags honoured when richText is set ("<b>", "<size=30>", "<color=#...>").
/// fontSize is in canvas units. With bestFit, a text too wide or tall for its box is drawn smaller
/// (down to minSize). Text catches no pointer by default (raycastTarget false), so the button under it does.
class Text : public Graphic {
    FB_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 48;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 16;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }
    Text(const Text&) = default;

    void setText(std::string t) { text = std::move(t); }
    const std::string* displayText() const override { return &text; }
    void populate(DrawList2D& out, const Rect& screen, Color tint, float pixelsPerUnit) override;
    /// The style the text is drawn in within `screen` at `pixelsPerUnit` (the best fit applied), and the
    /// width it wraps at there (0: no wrapping): what populate() draws, for layout checks.
    Fonts::Style drawnStyle(const Rect& screen, float pixelsPerUnit) const;
    int wrapWidth(const Rect& screen) const;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb::ui
