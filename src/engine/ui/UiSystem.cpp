/*
 * Flattens the canvas trees into one list of graphics in draw order and uses it for both drawing
 * and hit testing. collect() orders the root canvases and walk() descends each, handing down
 * scale, alpha, raycast blocking and clip. buildDrawList() reads the list forwards and raycast()
 * backwards, so what is drawn last is hit first. handlePointer() picks a press owner and a drag
 * owner at button down and holds them in Refs until release, since a callback may destroy either
 * one.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace fb::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    // The picker captures `this`, so this system must live for as long as the engine may call it.
    engine_.addPointerPicker(PickerPriority, [this](Vec2 screen) -> GameObject* {
        Graphic* g = raycast(screen);
        return g ? &g->gameObject() : nullptr;
    });
}

Canvas* UiSystem::canvasOf(const GameObject& o) {
    // The search starts at the object itself, so one that carries a Canvas gets its own.
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

void UiSystem::collect(std::vector<Visit>& out) const {
    out.clear();
    // The root canvases from the engine's index of components (in hierarchy order), not a walk of
    // every object: a scene holds thousands of objects and a few canvases.
    // While an instant replay plays the match again, what lives across scenes (the ads' screens) is
    // neither shown nor touched: the match meets the taps it met when it was played.
    const Scene* held = engine_.persistentHeld() ? &engine_.persistentScene() : nullptr;
    canvases_.clear();
    for (Component* c : engine_.componentsOfClass(Canvas::staticClassName())) {
        if (!c->alive() || !c->enabled()) continue;
        GameObject& o = c->gameObject();
        if (!o.alive() || !o.activeInHierarchy() || (held && o.scene() == held)) continue;
        // Only outermost canvases are listed: walk() reaches a nested one through its parent, and
        // listing it here too would draw it twice.
        if (o.getComponent<Canvas>() != c || (o.parent() && canvasOf(*o.parent()))) continue;
        // Stable by sorting order, in place (the lists are short, and this runs every frame).
        auto* canvas = static_cast<Canvas*>(c);
        auto at = canvases_.end();
        // Orders 0, 5, 0 arriving in turn end as 0, 0, 5: the strict comparison stops at an equal
        // order, so the later canvas is drawn above the earlier one.
        while (at != canvases_.begin() && (*(at - 1))->sortingOrder > canvas->sortingOrder)
            --at;
        canvases_.insert(at, canvas);
    }
    for (Canvas* canvas : canvases_)
        walk(*canvas, canvas->gameObject(), *canvas, canvas->scaleFactor(), 1, true, false, {}, out);
}

// Lists an object's graphics before its children's, so children draw on top. Alpha, rays and clip
// are passed by value: a change made here reaches the subtree but not the siblings.
void UiSystem::walk(const Canvas& root, GameObject& o, const Canvas& nearest, float s, float alpha, bool rays,
                    bool clipped, Rect clip, std::vector<Visit>& out) const {
    if (!o.activeInHierarchy()) return;
    const Canvas* own = o.getComponent<Canvas>();
    const Canvas& canvas = own ? *own : nearest;
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        // Nested groups multiply, 0.5 inside 0.5 giving 0.25, and once a group stops raycasts no
        // group below it can allow them again.
        alpha *= g->alpha;
        rays = rays && g->blocksRaycasts;
    }
    if (auto* rt = o.getComponent<RectTransform>()) {
        Rect r = rt->canvasRect();
        Rect screen{r.x * s, r.y * s, r.w * s, r.h * s};
        for (auto& c : o.components()) {
            auto* gr = dynamic_cast<Graphic*>(c.get());
            if (!gr || !gr->alive() || !gr->enabled()) continue;
            out.push_back({gr, screen, clipped, clip, tintOf(*gr, o, root, alpha), rays && gr->raycastTarget,
                           canvas.scaleFactor()});
        }
        // A scroll view clips what lies inside its viewport.
        if (auto* sv = o.getComponent<ScrollRect>(); sv && sv->enabled()) {
            // The object's own graphics were listed above with the outer clip, so this viewport
            // cuts only the children. Without a viewport the scroll view's own rectangle serves.
            RectTransform* v = sv->viewport ? sv->viewport.get() : rt;
            Rect vr = v->canvasRect();
            Rect vs{vr.x * s, vr.y * s, vr.w * s, vr.h * s};
            // A scroll view inside another shows only the part that both viewports share.
            clip = clipped ? Rect::intersect(clip, vs) : vs;
            clipped = true;
        }
    }
    // Nothing here changes the hierarchy: the children are walked in place.
    for (const auto& ch : o.children())
        walk(root, *ch, canvas, s, alpha, rays, clipped, clip, out);
}

// Climbs from the graphic's object to the root canvas, that one included, and stops at the first
// object with an enabled Selectable that targets the graphic. With none, the tint is white at the
// inherited alpha.
Color UiSystem::tintOf(const Graphic& gr, GameObject& o, const Canvas& root, float alpha) {
    // The state tint of a selectable whose target graphic this is, on this object or above it.
    Color tint{1, 1, 1, alpha};
    for (GameObject* p = &o; p; p = p->parent()) {
        bool found = false;
        for (auto& c : p->components()) {
            auto* sel = dynamic_cast<Selectable*>(c.get());
            if (sel && sel->alive() && sel->targetGraphic.get() == &gr && sel->enabled()) {
                Color st = sel->stateTint();
                tint = {st.r, st.g, st.b, st.a * alpha};
                found = true;
            }
        }
        if (found || p == &root.gameObject()) break;
    }
    return tint;
}

Graphic* UiSystem::raycast(Vec2 screen) const {
    // A list apart from drawVisits_, so a hit test made during buildDrawList() leaves the list
    // being iterated intact.
    collect(hitVisits_);
    for (auto it = hitVisits_.rbegin(); it != hitVisits_.rend(); ++it) {
        if (!it->raycastable || !it->screen.contains(screen)) continue;
        // A row scrolled out of its viewport is not drawn there and must not catch the pointer
        // either.
        if (it->clipped && !it->clip.contains(screen)) continue;
        return it->graphic;
    }
    return nullptr;
}

UiSystem::Hit UiSystem::hitTest(Vec2 screen) const {
    Hit hit;
    hit.graphic = raycast(screen);
    if (hit.graphic) findHandler(&hit.graphic->gameObject(), false, &hit.control);
    return hit;
}

void UiSystem::buildDrawList(DrawList2D& out) const {
    collect(drawVisits_);
    for (auto& v : drawVisits_) {
        out.setClip(v.clipped ? &v.clip : nullptr);
        v.graphic->populate(out, v.screen, v.tint, v.pixelsPerUnit);
    }
    // Whatever is added to the list afterwards must not inherit the last graphic's clip.
    out.setClip(nullptr);
    // A software GL pays for every layer under an opaque card; what it hides is left out.
    out.removeHidden();
}

InputField* UiSystem::focusedField() const {
    return dynamic_cast<InputField*>(focused_.get());
}

void UiSystem::setFocus(InputField* field) {
    InputField* old = focusedField();
    // Stored before the old field is told, so a focus query made inside unfocus() already sees the
    // new field. Setting the same field again notifies nobody.
    focused_ = Ref<Component>(field);
    if (old && old != field) old->unfocus();
}

// Drops the owners without calling them. If the button is still held afterwards, nothing is routed
// until the next press.
void UiSystem::sceneUnloading() {
    pressOwner_.reset();
    dragOwner_.reset();
    focused_.reset();
    dragging_ = false;
}

// Climbs to the first active component that handles the wanted gesture, stopping after the nearest
// object with a Canvas. acceptsPointer() is left to the caller, so a control that refuses the
// press still absorbs it instead of passing it to a parent.
PointerHandler* UiSystem::findHandler(GameObject* from, bool drag, Component** owner) const {
    for (GameObject* o = from; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->alive() || !c->isActiveAndEnabled()) continue;
            if (drag ? h->handlesDrag() : h->handlesPress()) {
                *owner = c.get();
                return h;
            }
        }
        if (o->getComponent<Canvas>()) break;
    }
    *owner = nullptr;
    return nullptr;
}

void UiSystem::beginFrame() {
    handlePointer();
}

void UiSystem::handlePointer() {
    Input& in = engine_.input();
    Vec2 pos = in.mousePosition();
    PointerEventData e;
    e.position = pos;
    e.pressPosition = pressPos_;
    e.unscaledDeltaTime = engine_.time().unscaledDeltaTime();
    auto handlerOf = [](const Ref<Component>& r) { return dynamic_cast<PointerHandler*>(r.get()); };

    if (in.mouseButtonDown(0)) {
        pressPos_ = lastPos_ = pos;
        e.pressPosition = pos;
        dragging_ = false;
        pressCancelled_ = false;
        pressOwner_.reset();
        dragOwner_.reset();
        Component* po = nullptr;
        Component* dO = nullptr;
        PointerHandler* ph = nullptr;
        PointerHandler* dh = nullptr;
        if (Graphic* g = raycast(pos)) {
            ph = findHandler(&g->gameObject(), false, &po);
            dh = findHandler(&g->gameObject(), true, &dO);
        }
        // A press anywhere but on the focused field ends its edit.
        if (InputField* f = focusedField(); f && f != po) f->unfocus();
        if (ph && ph->acceptsPointer()) {
            pressOwner_ = Ref<Component>(po);
            ph->uiPointerDown(e);
        }
        // The two owners may differ: on a button inside a scroll view, the button can own the
        // press and the scroll view the drag.
        if (dh && dh->acceptsPointer()) {
            dragOwner_ = Ref<Component>(dO);
            if (dh->dragStartsAtOnce()) {
                dragging_ = true;
                dh->uiBeginDrag(e);
            }
        }
        return;
    }

    // The release frame is included, so its last movement reaches uiDrag() before uiEndDrag().
    if (in.mouseButton(0) || in.mouseButtonUp(0)) {
        PointerHandler* dh = handlerOf(dragOwner_);
        // The distance is a straight line from the press: a move of (6, 8) is exactly 10 and does
        // not start a drag, (8, 8) is about 11.3 and does.
        if (dh && !dragging_ && Vec2::distance(pos, pressPos_) > DragThreshold) {
            dragging_ = true;
            // When another component takes the gesture over, the pressed control is cancelled and
            // gets no click on release. A control that owns both keeps its press.
            if (pressOwner_.get() != dragOwner_.get()) {
                if (PointerHandler* ph = handlerOf(pressOwner_)) ph->uiCancelPress();
                pressCancelled_ = true;
            }
            dh->uiBeginDrag(e);
        }
        if (dh && dragging_ && !(pos == lastPos_)) {
            // The delta covers this frame only: at x = 0, 6, 12 the drag begins at 12 with a delta
            // of 6, not 12.
            e.delta = pos - lastPos_;
            dh->uiDrag(e);
        }
        lastPos_ = pos;
    }

    if (in.mouseButtonUp(0)) {
        if (PointerHandler* dh = handlerOf(dragOwner_); dh && dragging_) dh->uiEndDrag(e);
        if (PointerHandler* ph = handlerOf(pressOwner_)) {
            bool inside = false;
            // The release counts as inside when it resolves to the same control, even over another
            // of its graphics; a graphic of another control now covering it makes it outside.
            if (Graphic* g = raycast(pos)) {
                Component* o = nullptr;
                findHandler(&g->gameObject(), false, &o);
                inside = o == pressOwner_.get();
            }
            ph->uiPointerUp(e, inside);
            // acceptsPointer() is asked again after uiPointerUp(), so a control that stopped
            // accepting since the press gets the release but no click.
            if (inside && !pressCancelled_ && ph->acceptsPointer()) ph->uiClick(e);
        }
        pressOwner_.reset();
        dragOwner_.reset();
        dragging_ = false;
    }
}

} // namespace fb::ui
