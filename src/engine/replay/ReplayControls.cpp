/*
 * Builds a strip of speed buttons with a status line over the scene and turns the viewer's keys
 * and clicks into a chosen speed or a request to leave. The choice is one index shared by the
 * speed table, the labels and the button array, so build, read and paint must agree on its order.
 * Call build first, then read once a frame, and remove at the end; widgets are held by references
 * that are tested before use.
 */
#include "engine/replay/ReplayControls.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {

// Same order as Speeds: read relies on index 0 being pause and 2 being normal speed.
constexpr std::array<const char*, 4> Labels = {"PAUSE", "0.25x", "1x", "4x"};
constexpr Color Idle{0.18f, 0.2f, 0.24f, 0.92f};
constexpr Color Chosen{0.95f, 0.74f, 0.2f, 1};

ui::RectTransform& place(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& rt = o.addComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// Not a raycast target, since clicks are tested by hand in hit against the viewer's own input.
ui::Image& box(Engine& e, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               Color c) {
    GameObject& o = e.create(name, &parent);
    place(o, anchor, pos, size);
    auto& img = o.addComponent<ui::Image>();
    img.color = c;
    img.raycastTarget = false;
    return img;
}

// Anchors at opposite corners with a zero size delta make the text fill its parent, whatever the
// button's size.
ui::Text& label(Engine& e, GameObject& parent, const std::string& text, float size, Color c) {
    GameObject& o = e.create("Label", &parent);
    auto& rt = o.addComponent<ui::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    auto& t = o.addComponent<ui::Text>();
    t.text = text;
    t.fontSize = static_cast<int>(std::lround(size));
    t.bold = true;
    t.color = c;
    return t;
}

// False for an empty reference, which is how a strip built without a leave button never reports a
// click on it.
bool hit(const Ref<ui::Image>& b, Vec2 p) {
    const ui::Image* img = b.get();
    if (!img) return false;
    const auto* rt = img->gameObject().getComponent<ui::RectTransform>();
    return rt && rt->screenRect().contains(p);
}

} // namespace

void ReplayControls::build(Engine& e, double speed, bool withLeave) {
    // A speed that equals no table entry exactly leaves this at 1x.
    chosen_ = 2;
    for (size_t i = 0; i < Speeds.size(); ++i)
        if (Speeds[i] == speed) chosen_ = i;
    GameObject& root = e.create("ReplayControls");
    root.addComponent<ui::Canvas>().sortingOrder = 32000;
    root_ = &root;
    auto& bar = box(e, root, "Bar", {0.5f, 1}, {0, -FullHeight / 2}, {1080, FullHeight},
                    {0.05f, 0.06f, 0.08f, 0.85f});
    auto& barRt = *bar.gameObject().getComponent<ui::RectTransform>();
    // If the scene has an object of this name with a rect, the strip takes its exact place;
    // otherwise the placement above stands.
    if (GameObject* band = e.find(BandName))
        if (const auto* rt = band->getComponent<ui::RectTransform>()) {
            barRt.anchorMin = rt->anchorMin;
            barRt.anchorMax = rt->anchorMax;
            barRt.pivot = rt->pivot;
            barRt.anchoredPosition = rt->anchoredPosition;
            barRt.sizeDelta = rt->sizeDelta;
        }
    // A thinner band takes smaller buttons and words, never below what a finger and an eye still take.
    const float h = std::max(barRt.sizeDelta.y, LeastHeight);
    const float k = std::clamp(h / FullHeight, 0.6f, 1.0f);
    // Words shrink less than buttons: at half the full height k is 0.6, so buttons are 66 high,
    // while words stay at 0.8 and a 36 label becomes 29.
    const float words = std::max(k, 0.8f);
    GameObject& st = e.create("Status", &bar.gameObject());
    place(st, {0, 0.5f}, {120, 0}, {220, h - 40});
    status_ = &label(e, st, "REPLAY", 40 * words, Chosen);
    const float left = withLeave ? 300 : 340;
    const float step = withLeave ? 150 : 180;
    for (size_t i = 0; i < Speeds.size(); ++i) {
        auto& b = box(e, bar.gameObject(), std::string("Speed") + Labels[i], {0, 0.5f},
                      {left + step * static_cast<float>(i), 0}, {step - 16, 110 * k}, Idle);
        label(e, b.gameObject(), Labels[i], 36 * words, Color::white());
        buttons_[i] = &b;
    }
    if (withLeave) {
        auto& b =
            box(e, bar.gameObject(), "Leave", {1, 0.5f}, {-100, 0}, {170, 110 * k}, {0.72f, 0.16f, 0.14f, 1});
        label(e, b.gameObject(), "BACK", 36 * words, Color::white());
        leave_ = &b;
    }
    paint();
}

ReplayControls::Choice ReplayControls::read(const Input& viewer, Vec2 scale) {
    if (viewer.keyDown(Key::Escape)) return Choice::Leave;
    // Resuming goes to 1x, not to the speed held before the pause. When several keys go down in
    // one frame, the later test wins.
    if (viewer.keyDown(Key::Space) || viewer.keyDown(Key::P)) chosen_ = chosen_ == 0 ? 2 : 0;
    if (viewer.keyDown(Key::S)) chosen_ = 1;
    if (viewer.keyDown(Key::Return)) chosen_ = 2;
    if (viewer.keyDown(Key::F)) chosen_ = 3;
    if (viewer.mouseButtonDown(0)) {
        const Vec2 m = viewer.mousePosition();
        const Vec2 p{m.x * scale.x, m.y * scale.y};
        if (hit(leave_, p)) return Choice::Leave;
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (hit(buttons_[i], p)) chosen_ = i == 0 && chosen_ == 0 ? 2 : i;
    }
    paint();
    return Choice::None;
}

void ReplayControls::setStatus(const std::string& text) {
    if (ui::Text* t = status_.get()) t->text = text;
}

void ReplayControls::setButtonsShown(bool shown) {
    for (const auto& b : buttons_)
        fb::setActive(b, shown);
    fb::setActive(leave_, shown);
}

void ReplayControls::paint() {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (ui::Image* b = buttons_[i].get()) b->color = i == chosen_ ? Chosen : Idle;
}

// Does nothing if build has not run, as when a replay fails to begin.
void ReplayControls::remove(Engine& e) {
    if (GameObject* o = root_.get()) e.destroy(*o);
    root_.reset();
}

} // namespace fb
