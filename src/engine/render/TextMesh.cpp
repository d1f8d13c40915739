/*
 * Adds the text, its two sizes and its colour to the base renderer's reflected fields.
 */
#include "engine/render/TextMesh.h"

namespace fb {

void TextMesh::reflect(Reflection& r) {
    Renderer::reflect(r);
    r.field("text", text);
    r.field("fontSize", fontSize);
    r.field("characterSize", characterSize);
    r.field("color", color);
}

} // namespace fb
