#include "services/BackStack.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "services/HouseAdView.h"

#include <cstddef>

namespace services {

namespace {

/// The sibling indices from the root down to `o`, and the root: what draw order compares.
std::vector<size_t> placeOf(const fb::GameObject& o, const fb::GameObject*& root) {
    std::vector<size_t> chain;
    const fb::GameObject* at = &o;
    for (const fb::GameObject* up = o.parent(); up; at = up, up = up->parent()) {
        const auto& kids = up->children();
        size_t i = 0;
        while (i < kids.size() && kids[i].get() != at)
            ++i;
        chain.insert(chain.begin(), i);
    }
    root = at;
    return chain;
}

/// Whether `a` is drawn after `b` (over it); objects under different roots count in listing order.
bool drawnAfter(const fb::GameObject& a, const fb::GameObject& b) {
    const fb::GameObject *ra = nullptr, *rb = nullptr;
    const auto pa = placeOf(a, ra), pb = placeOf(b, rb);
    if (ra != rb) return true;
    // A descendant is drawn after its ancestor: a longer chain with the same start comes later.
    return pb < pa;
}

bool pressable(fb::ui::Button* b) {
    return b && b->enabled() && b->gameObject().activeInHierarchy() && b->interactable();
}

} // namespace

void BackStack::closeWith(fb::GameObject& panel, fb::ui::Button& button) {
    entries_.push_back({fb::Ref<fb::GameObject>(&panel), fb::Ref<fb::ui::Button>(&button)});
}

void BackStack::hold(fb::GameObject& panel) {
    entries_.push_back({fb::Ref<fb::GameObject>(&panel), {}});
}

void BackStack::update() {
    if (input().keyDown(fb::Key::Escape)) back();
}

bool BackStack::back() {
    // A full-screen ad lies over every screen: the key closes it first, as its close button does.
    if (auto* ads = engine().findObjectOfType<HouseAdView>()) {
        const auto shown = ads->shownObjects();
        if (!shown.empty() && shown.back()->name() != "Banner") {
            fb::GameObject* close = shown.back()->findChild("Close");
            auto* b = close ? close->getComponent<fb::ui::Button>() : nullptr;
            if (!pressable(b)) return false;
            b->click();
            return true;
        }
    }
    const Entry* top = nullptr;
    for (const auto& e : entries_) {
        const fb::GameObject* p = e.panel.get();
        if (!p || !p->activeInHierarchy()) continue;
        if (!top || drawnAfter(*p, *top->panel)) top = &e;
    }
    fb::ui::Button* b = top ? top->button.get() : whenNothingShows.get();
    if (!pressable(b)) return false;
    b->click();
    return true;
}

} // namespace services
