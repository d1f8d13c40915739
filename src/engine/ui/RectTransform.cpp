/*
 * Computes UI rectangles by walking up the hierarchy on each query, with nothing cached, so a
 * change to an anchor or scale shows in the next call. layoutOf() resolves the parent first,
 * places the child with localRect() in the parent's unscaled units, then applies scale and
 * converts to canvas units. canvasRect() and canvasScale() return parts of that result, and
 * screenRect() multiplies by the canvas's scale factor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace fb::ui {

namespace {

struct Layout {
    Rect rect;        ///< canvas units
    Vec2 scale{1, 1}; ///< canvas units per local unit
    Vec2 size;        ///< the rect in its own local units (what children lay out against)
};

// An object outside any canvas lays out against the default reference size.
Vec2 canvasSizeFor(const GameObject& o) {
    if (Canvas* c = UiSystem::canvasOf(o)) return c->size();
    return {1080, 1920};
}

Layout layoutOf(const RectTransform& rt) {
    GameObject& o = rt.gameObject();
    // A canvas at the root of the rectangles fills its own size; its anchors and local scale are
    // not applied.
    if (o.getComponent<Canvas>() && !rt.parentRect()) {
        Vec2 s = o.getComponent<Canvas>()->size();
        return {{0, 0, s.x, s.y}, {1, 1}, s};
    }
    Layout p;
    if (RectTransform* parent = rt.parentRect())
        p = layoutOf(*parent);
    else {
        Vec2 s = canvasSizeFor(o);
        p = {{0, 0, s.x, s.y}, {1, 1}, s};
    }
    // A parent scaled to nothing (an emblem before it pops in) has no inverse scale: its own size
    // stands in, and the child comes out as nothing at the parent's pivot instead of NaN.
    Vec2 parentLocal{p.scale.x != 0 ? p.rect.w / p.scale.x : p.size.x,
                     p.scale.y != 0 ? p.rect.h / p.scale.y : p.size.y};
    Rect local = rt.localRect(parentLocal);
    Vec3 ls = o.transform().localScale();
    Vec2 k{ls.x, ls.y};
    Vec2 pivotPos{local.x + local.w * rt.pivot.x, local.y + local.h * rt.pivot.y};
    // Scales about the pivot: x 0, width 100, pivot 0.5 and scale 2 give x -50 and width 200.
    Rect scaled{pivotPos.x - local.w * rt.pivot.x * k.x, pivotPos.y - local.h * rt.pivot.y * k.y,
                local.w * k.x, local.h * k.y};
    // The parent's scale converts the offset and size to canvas units. The unscaled size is kept
    // for children of an object scaled to zero.
    return {{p.rect.x + scaled.x * p.scale.x, p.rect.y + scaled.y * p.scale.y, scaled.w * p.scale.x,
             scaled.h * p.scale.y},
            {p.scale.x * k.x, p.scale.y * k.y},
            {local.w, local.h}};
}

} // namespace

// The pivot is left as it is, so position places whichever point the pivot names.
void RectTransform::setAnchor(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With insets of 10 left and 30 right in a parent 200 wide, sizeDelta.x is -40 and the
    // position -10. The width is then 160 and the centre 90, so the edges fall at 10 and 170. This
    // assumes a local position of zero, since localRect() adds it.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Rect RectTransform::localRect(Vec2 parentSize) const {
    Vec2 amin{parentSize.x * anchorMin.x, parentSize.y * anchorMin.y};
    Vec2 amax{parentSize.x * anchorMax.x, parentSize.y * anchorMax.y};
    Vec2 size = amax - amin + sizeDelta;
    Vec3 lp = transform().localPosition();
    Vec2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x + lp.x,
                  amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y + lp.y};
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::canvasRect() const {
    return layoutOf(*this).rect;
}

Vec2 RectTransform::canvasScale() const {
    return layoutOf(*this).scale;
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    Canvas* c = UiSystem::canvasOf(gameObject());
    float s = c ? c->scaleFactor() : 1;
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

// Looks at the direct parent only, so a plain object in between ends the chain of rectangles.
RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

void RectTransform::reflect(Reflection& r) {
    r.field("anchorMin", anchorMin);
    r.field("anchorMax", anchorMax);
    r.field("pivot", pivot);
    r.field("anchoredPosition", anchoredPosition);
    r.field("sizeDelta", sizeDelta);
}

} // namespace fb::ui
