/*
 * Picks the drawn size, where one non-zero component is enough to replace the sprite's natural
 * size, and reflects tint and flips.
 */
#include "engine/render/SpriteRenderer.h"

namespace fb {

Vec2 SpriteRenderer::drawSize() const {
    if (size.x != 0 || size.y != 0) return size;
    return sprite ? sprite->worldSize() : Vec2{};
}

void SpriteRenderer::reflect(Reflection& r) {
    Renderer::reflect(r);
    r.field("color", color);
    r.field("flipX", flipX);
    r.field("flipY", flipY);
}

} // namespace fb
