/*
 * Eases a scroll view of cards to a chosen snap point and records the chosen location for the
 * match. `start` builds the snap points; `DragEnd` and `ButtScroll` pick a card and arm the snap
 * through `startSnap`, and `update` then moves the view and the card scales until the target is
 * reached. A new drag cancels a running snap. `targetValue` ties the parts together: it selects
 * the enlarged card as well as the fee and prize that `GoOnLocation` stores.
 */
#include "carrom_flow/LocationCarousel.h"

#include "carrom_flow/LocationCard.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "services/MenuLink.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace keys = services::keys;

namespace carrom {

fb::EngineLocal<LocationCarousel> LocationCarousel::instance;

namespace {
// Shared lookup for both lists; `what` only names the missing value in the log.
int entry(const std::vector<int>& list, int index, const char* what) {
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    fb::Log::warn(std::string("_Player_Search: no ") + what + " for card " + std::to_string(index) +
                  "; 0 is used");
    return 0;
}
} // namespace

int LocationCarousel::prizeOf(int index) const {
    return entry(ModePrizes, index, "prize");
}
int LocationCarousel::feeOf(int index) const {
    return entry(ModeFees, index, "entry fee");
}

bool LocationCarousel::approximately(float a, float b) {
    // The tolerance scales with the larger value: near 0.5 it is about 5e-7. The tiny floor keeps
    // it above zero, because the strict comparison would otherwise call two zeros unequal.
    float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

int LocationCarousel::FindNearest(float f, const std::vector<float>& array) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < array.size(); ++i) {
        float d = std::fabs(array[i] - f);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void LocationCarousel::setButtons(fb::GameObject* next, fb::GameObject* previous) {
    incButton = next;
    decButton = previous;
}

float LocationCarousel::position() const {
    auto* s = scroll.get();
    return s ? s->horizontalNormalizedPosition() : 0.0f;
}

void LocationCarousel::start() {
    instance = this;
    scroll = gameObject().getComponent<fb::ui::ScrollRect>();
    if (auto* s = scroll.get())
        s->inertia = true;
    else
        fb::Log::warn("_Player_Search: no scroll view on " + gameObject().path() +
                      "; the carousel cannot move");
    points.clear();
    // One card would make the step below divide by zero. Five cards give a step of 0.25 and the
    // points 0, 0.25, 0.5, 0.75 and 1.
    if (screens < 2) {
        fb::Log::warn("_Player_Search: " + std::to_string(screens) + " card(s); a carousel needs 2 or more");
        stepSize = 0;
        points.push_back(0);
    } else {
        stepSize = 1.0f / static_cast<float>(screens - 1);
        for (int i = 0; i < screens; ++i)
            points.push_back(stepSize * static_cast<float>(i));
    }
    // The focused card is enlarged at once, because `update` changes scales only while a snap
    // runs.
    if (targetValue >= 0 && targetValue < static_cast<int>(LerpContant.size()))
        if (auto* card = LerpContant[static_cast<size_t>(targetValue)].get())
            card->transform().setLocalScale({1.1f, 1.1f, 1.1f});
    // The texts come from this carousel's own lists, and a missing entry shows as 0. Empty slots
    // and objects without a `LocationCard` are skipped.
    for (size_t i = 0; i < LerpContant.size(); ++i) {
        auto* card = LerpContant[i].get();
        auto* info = card ? card->getComponent<LocationCard>() : nullptr;
        if (!info) continue;
        int index = static_cast<int>(i);
        if (auto* t = info->prizeText.get()) t->setText("Prize : " + std::to_string(prizeOf(index)));
        if (auto* t = info->FeeText.get()) t->setText("Entry Fee : " + std::to_string(feeOf(index)));
    }
}

void LocationCarousel::update() {
    if (!LerpH) return;
    auto* s = scroll.get();
    if (!s) {
        LerpH = false;
        return;
    }
    // Share of the remaining way covered this frame. At speed 10, a 0.02 s frame gives 0.2, so a
    // move from 0 to 0.5 reaches 0.1, then 0.18. The clamp stops a frame longer than 0.1 s from
    // overshooting.
    float t = std::clamp(snapSpeed * time().deltaTime(), 0.0f, 1.0f);
    float pos = s->horizontalNormalizedPosition();
    float next = pos + (targetH - pos) * t;
    s->setHorizontalNormalizedPosition(next);
    // Scales ease with the same share as the scroll, so the old card shrinks to 1 while the new
    // one grows to 1.1.
    for (size_t i = 0; i < LerpContant.size(); ++i) {
        auto* card = LerpContant[i].get();
        if (!card) continue;
        float goal = static_cast<int>(i) == targetValue ? 1.1f : 1.0f;
        fb::Vec3 sc = card->transform().localScale();
        fb::Vec3 to{goal, goal, goal};
        card->transform().setLocalScale(sc + (to - sc) * t);
    }
    // The position is read back from the scroll view, so the snap ends on what the view really
    // holds.
    if (approximately(s->horizontalNormalizedPosition(), targetH)) LerpH = false;
}

void LocationCarousel::OnDrag() {
    // Only the first step of a drag records the starting card; `DragEnd` and `ButtScroll` arm this
    // again for the next drag.
    if (dragInit) {
        dragStartNearest = FindNearest(position(), points);
        dragInit = false;
    }
    // Cleared on each drag step, otherwise `update` would pull the view against the pointer.
    LerpH = false;
}

// Only arms the move, which `update` carries out; an index without a snap point leaves the current
// state alone.
void LocationCarousel::startSnap(int card) {
    if (card < 0 || card >= static_cast<int>(points.size())) return;
    LerpH = true;
    targetH = points[static_cast<size_t>(card)];
}

void LocationCarousel::DragEnd() {
    float pos = position();
    int target = FindNearest(pos, points);
    fb::Log::info("DrageEnd" + std::to_string(dragStartNearest));
    // A fling counts only when the nearest card is still the one the drag started from; a longer
    // drag has already changed the card. Squared lengths are compared, so no root is needed: with
    // a cutoff of 600, a velocity of (-800, 0) gives 640000 against 360000 and moves on one card.
    if (auto* s = scroll.get(); s && target == dragStartNearest) {
        fb::Vec2 v = s->velocity;
        if (v.x * v.x + v.y * v.y > inertiaCutoffMagnitude * inertiaCutoffMagnitude) {
            if (v.x < 0)
                target = dragStartNearest + 1;
            else if (v.x > 1)
                target = dragStartNearest - 1;
        }
    }
    // A fling past the last card stays on it: with three points, 3 becomes 2. The inner maximum
    // keeps the upper bound from falling to -1 when there are no points.
    target = std::clamp(target, 0, std::max(0, static_cast<int>(points.size()) - 1));
    // Released at or beyond either end, the view gets no snap, but the focus and buttons below
    // still follow the target.
    if (auto* s = scroll.get(); s && s->horizontal && snapInH && pos > 0 && pos < 1) startSnap(target);
    targetValue = target;
    fb::setActive(incButton, target != screens - 1);
    fb::setActive(decButton, target != 0);
    fb::Log::info("target =" + std::to_string(target));
    dragInit = true;
}

void LocationCarousel::ButtScroll(int value) {
    // Any step the button gives, however large, stays within the int range instead of wrapping.
    targetValue = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(targetValue) + value,
                                                       std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    fb::Log::info("DrageEnd" + std::to_string(dragStartNearest));
    // Widened before adding 1, since the focus may sit at the largest int here.
    fb::setActive(incButton, static_cast<int64_t>(targetValue) + 1 != screens);
    fb::setActive(decButton, targetValue != 0);
    fb::Log::info("target =" + std::to_string(targetValue));
    dragStartNearest = targetValue;
    // Clamped before the snap, because `startSnap` ignores an index outside the points.
    targetValue = std::clamp(targetValue, 0, std::max(0, static_cast<int>(points.size()) - 1));
    startSnap(targetValue);
    dragInit = true;
}

bool LocationCarousel::canAffordFocused() const {
    return profile().getInt(keys::Coins, 1000) >= feeOf(targetValue);
}

// Takes no coins: it stores the location index, prize and fee, and the matching screen charges the
// stored fee later. When the balance is short, nothing is stored and only the menu's panel opens;
// a balance equal to the fee is enough.
void LocationCarousel::GoOnLocation() {
    auto& p = profile();
    int fee = feeOf(targetValue);
    if (!canAffordFocused()) {
        if (auto* menu = services::MenuLink::instance.get()) fb::setActive(menu->NotEnoughCoinPanel, true);
        return;
    }
    p.setInt(keys::ModeSelected, targetValue);
    p.setInt(keys::PrizeModeSelected, prizeOf(targetValue));
    p.setInt(keys::FeeModeSelected, fee);
}

void LocationCarousel::reflect(fb::Reflection& r) {
    r.op("ButtScroll", this, &LocationCarousel::ButtScroll);
    r.op("OnDrag", this, &LocationCarousel::OnDrag);
    r.op("DragEnd", this, &LocationCarousel::DragEnd);
    r.op("GoOnLocation", this, &LocationCarousel::GoOnLocation);
    r.field("points", points);
    r.field("screens", screens);
    r.field("snapSpeed", snapSpeed);
    r.field("inertiaCutoffMagnitude", inertiaCutoffMagnitude);
    r.field("stepSize", stepSize);
    r.field("scroll", scroll);
    r.field("LerpH", LerpH);
    r.field("targetH", targetH);
    r.field("snapInH", snapInH);
    r.field("dragInit", dragInit);
    r.field("dragStartNearest", dragStartNearest);
    r.field("incButton", incButton);
    r.field("decButton", decButton);
    r.field("ModePrizes", ModePrizes);
    r.field("ModeFees", ModeFees);
    r.field("LerpContant", LerpContant);
    r.field("targetValue", targetValue);
}

} // namespace carrom
