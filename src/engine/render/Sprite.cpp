/*
 * Builds sprites and converts their texture region into world size and UVs. The factories all end
 * in create(), and both measurements start from pixelRect(), which decides between the set region
 * and the whole texture.
 */
#include "engine/render/Sprite.h"

namespace fb {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    // Zero or a negative value would spoil the division in worldSize(), so it falls back to 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromImage(Image image, float pixelsPerUnit, Vec2 pivot, std::string name) {
    return create(Texture::create(std::move(image), std::move(name)), pixelsPerUnit, pivot);
}

std::shared_ptr<Sprite> Sprite::sliced(Image image, float border, std::string name) {
    auto s = fromImage(std::move(image), 100, {0.5f, 0.5f}, std::move(name));
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border;
    return s;
}

Rect Sprite::pixelRect() const {
    if (rect.w > 0 && rect.h > 0) return rect;
    if (!texture) return {};
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec2 Sprite::worldSize() const {
    Rect r = pixelRect();
    return {r.w / pixelsPerUnit, r.h / pixelsPerUnit};
}

// Divides the region by the texture size: 64, 32, 128, 64 in a 256 by 128 texture gives 0.25,
// 0.25, 0.5, 0.5.
Rect Sprite::uvRect() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    Rect r = pixelRect();
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    return {r.x / tw, r.y / th, r.w / tw, r.h / th};
}

} // namespace fb
