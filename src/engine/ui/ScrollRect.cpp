/*
 * Scrolls a content rectangle behind a view by changing its anchoredPosition. Drag events move the
 * content and build up a velocity; lateUpdate() then springs back or coasts through stepMovement()
 * and reports a changed position. Drags, coasting and the position setters all go through
 * moveContent(), which handles locked axes, unit conversion and clamping. Rectangles are compared
 * in canvas units, while anchoredPosition is in the units of the content's parent.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace fb::ui {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

// Checks groups from this object upwards, skipping disabled ones. Without content there is nothing
// to drag, so the pointer is refused.
bool ScrollRect::acceptsPointer() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return content.get() != nullptr;
}

// How far the content is past an end, signed so that subtracting it brings the content back. With
// a view from 0 to 300 and content 500 wide, x = 20 gives 20, x = -250 gives -50 and x = -100
// gives 0. Content that fits is measured from the view's min edge.
Vec2 ScrollRect::overshoot() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return cMin - vMin;
        if (cMin > vMin) return cMin - vMin;
        if (cMin + cSize < vMin + vSize) return cMin + cSize - (vMin + vSize);
        return 0.0f;
    };
    return {horizontal ? axis(cr.x, cr.w, vr.x, vr.w) : 0.0f, vertical ? axis(cr.y, cr.h, vr.y, vr.h) : 0.0f};
}

void ScrollRect::moveContent(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Content moves in its parent's units; delta is in canvas units.
    Vec2 s = c->parentRect() ? c->parentRect()->canvasScale() : Vec2{1, 1};
    c->anchoredPosition += Vec2{s.x != 0 ? delta.x / s.x : 0, s.y != 0 ? delta.y / s.y : 0};
    if (movementType == Movement::Clamped) {
        // Measured after the move, so the excess is taken back at once and the speed into that end
        // is dropped.
        Vec2 o = overshoot();
        if (o.x != 0 || o.y != 0) {
            c->anchoredPosition -= Vec2{s.x != 0 ? o.x / s.x : 0, s.y != 0 ? o.y / s.y : 0};
            if (o.x != 0) velocity.x = 0;
            if (o.y != 0) velocity.y = 0;
        }
    }
}

// 0 when the left edges meet, 1 when the right edges meet: content 900 wide starting 150 left of a
// 300 view gives 150 / 600 = 0.25. Content that fits has no range and reports only 0 or 1.
float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return 0;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float range = cr.w - vr.w;
    if (range <= 0) return vr.x > cr.x ? 1.0f : 0.0f;
    return (vr.x - cr.x) / range;
}

void ScrollRect::setHorizontalNormalizedPosition(float t) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || !std::isfinite(t)) return;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float range = cr.w - vr.w;
    // The inverse of the getter. t is not limited to 0..1 here; only Clamped movement holds the
    // result within the ends.
    float want = vr.x - t * std::max(range, 0.0f);
    // moveContent() ignores a locked axis, so the flag is raised for this call and then restored.
    bool h = horizontal;
    horizontal = true;
    moveContent({want - cr.x, 0});
    horizontal = h;
}

// 0 when the bottom edges meet and 1 when the top edges meet, so 1 shows the start of a list laid
// out from the top.
float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return 0;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float range = cr.h - vr.h;
    if (range <= 0) return vr.y > cr.y ? 1.0f : 0.0f;
    return (vr.y - cr.y) / range;
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || !std::isfinite(t)) return;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    float want = vr.y - t * std::max(cr.h - vr.h, 0.0f);
    bool vv = vertical;
    vertical = true;
    moveContent({0, want - cr.y});
    vertical = vv;
}

void ScrollRect::uiBeginDrag(const PointerEventData&) {
    dragging_ = true;
    // Catching a moving view stops its fling.
    velocity = {0, 0};
    onBeginDrag.invoke();
}

void ScrollRect::uiDrag(const PointerEventData& e) {
    Canvas* cv = UiSystem::canvasOf(gameObject());
    float s = cv ? cv->scaleFactor() : 1;
    // The pointer moves in screen pixels, the content in canvas units.
    Vec2 d = e.delta / s;
    // Past an end an elastic view follows the finger at half speed, so the overshoot feels springy.
    if (movementType == Movement::Elastic) {
        Vec2 o = overshoot();
        // Only movement further out is halved; dragging back follows the finger fully.
        if ((o.x > 0 && d.x > 0) || (o.x < 0 && d.x < 0)) d.x *= 0.5f;
        if ((o.y > 0 && d.y > 0) || (o.y < 0 && d.y < 0)) d.y *= 0.5f;
    }
    moveContent(d);
    float dt = e.unscaledDeltaTime > 0 ? e.unscaledDeltaTime : 1.0f / 60.0f;
    Vec2 v{horizontal ? d.x / dt : 0.0f, vertical ? d.y / dt : 0.0f};
    // Blends speeds to smooth out jitter: at 1/60 s each event contributes about a sixth of the
    // new speed.
    velocity = Vec2::lerp(velocity, v, std::min(1.0f, dt * 10));
    dragMoved_ = true;
    onDrag.invoke();
}

void ScrollRect::uiEndDrag(const PointerEventData&) {
    // The velocity is kept, and stepMovement() turns it into the fling.
    dragging_ = false;
    onEndDrag.invoke();
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity = {0, 0};
}

void ScrollRect::stepMovement(float dt) {
    if (dt <= 0 || !content) return;
    if (dragging_) {
        // A finger held still lets the fling speed die away.
        if (!dragMoved_) velocity = Vec2::lerp(velocity, {0, 0}, std::min(1.0f, dt * 10));
        // uiDrag() sets this again on the next movement, so a step without one counts as a finger
        // held still.
        dragMoved_ = false;
        return;
    }
    Vec2 o = overshoot();
    Vec2 move{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        float& vel = axis == 0 ? velocity.x : velocity.y;
        float off = axis == 0 ? o.x : o.y;
        float& mv = axis == 0 ? move.x : move.y;
        if (movementType == Movement::Elastic && off != 0) {
            // Spring back towards the end within about `elasticity` seconds.
            float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f));
            mv = -off * k;
            vel = 0;
        } else if (inertia) {
            // decelerationRate is the fraction of speed left after one second, so the power makes
            // the slowdown independent of frame rate: a rate of 0.25 over 0.5 s halves the speed.
            vel *= std::pow(decelerationRate, dt);
            // Ends the long tail of the decay once the speed is under one canvas unit per second.
            if (std::fabs(vel) < 1) vel = 0;
            mv = vel * dt;
        } else {
            vel = 0;
        }
    }
    if (move.x != 0 || move.y != 0) moveContent(move);
}

void ScrollRect::lateUpdate() {
    stepMovement(time().unscaledDeltaTime());
    // A view that scrolls both ways reports its horizontal position.
    float n = horizontal ? horizontalNormalizedPosition() : verticalNormalizedPosition();
    // A previous value below -0.5 records the position without raising the event.
    if (lastNormalized_ >= -0.5f && std::fabs(n - lastNormalized_) > 1e-6f) onValueChanged.invoke(n);
    lastNormalized_ = n;
}

void ScrollRect::reflect(Reflection& r) {
    r.field("velocity", velocity);
    r.field("inertia", inertia);
    r.field("horizontal", horizontal);
    r.op(
        "SetHorizontalNormalizedPosition",
        [this](const Reflection::Args& a) {
            if (!a.is_array() || a.size() != 1) throw std::invalid_argument("expects 1 argument(s)");
            // Takes the setter's path, so it also works with horizontal scrolling locked and
            // ignores values that are not finite.
            setHorizontalNormalizedPosition(Reflection::argAs<float>(a[0]));
        },
        1);
}

} // namespace fb::ui
