#pragma once
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"

#include <string>

namespace fb {

/// Text drawn in the world (the goal banner, labels on the pitch), in the object's local XY plane,
/// placed around the object's position by `anchor`. One line of text is `characterSize` world units tall
/// (before the transform's scale); `fontSize` is the raster resolution in pixels per line. Rich-text
/// tags are honoured when richText is set.
class TextMesh : public Renderer {
    FB_COMPONENT(TextMesh)
public:
    std::string text;
    int fontSize = 64;
    float characterSize = 1;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    bool richText = true;

    const std::string* displayText() const override { return &text; }

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb
