/*
 * Redraws a week of reward cards, a claim button and a running total from the current calendar and
 * the profile. Enabling the view draws it at once, and update repeats the same full redraw about
 * five times a second. The view keeps no reward state of its own, only the time since the last
 * redraw, so a change made elsewhere shows at the next one.
 */
#include "economy/DailyCalendarView.h"

#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/storage/Profile.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <cstdio>

namespace keys = services::keys;

namespace economy {

namespace pal = fb::palette;

namespace {
constexpr float RefreshSeconds = 0.2f;

// Gives null for an index outside the list as well as for an unset reference, so lists shorter
// than seven entries are simply drawn as far as they go.
template <class T> T* at(const std::vector<fb::Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}

// Rounds up, so 59.2 seconds shows "00:01:00" and zero appears only when no time is left.
std::string clock(double seconds) {
    const long long s = seconds > 0 ? static_cast<long long>(std::ceil(seconds)) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}
} // namespace

void DailyCalendarView::onEnable() {
    Refresh();
}

void DailyCalendarView::update() {
    sinceRefresh_ += time().unscaledDeltaTime();
    if (sinceRefresh_ >= RefreshSeconds) Refresh();
}

void DailyCalendarView::Refresh() {
    // Reset here and not in update, so a direct call also starts a full new interval.
    sinceRefresh_ = 0;
    if (fb::ui::Text* t = totalText.get())
        t->text = "Stars collected: " +
                  services::BalanceLabel::withSeparators(profile().getInt(keys::DailyRewardTotal, 0));
    // Looked up at every redraw, so a calendar that starts later is picked up. Without one the
    // cards keep their last look.
    fb::DailyRewards* cal = fb::DailyRewards::instance.get();
    if (!cal) {
        if (fb::ui::Button* b = claimButton.get()) b->setInteractable(false);
        if (fb::ui::Text* t = claimLabel.get()) t->text = "CALENDAR CLOSED";
        return;
    }
    const bool open = cal->canClaim();
    const int next = cal->dayToClaim();
    const int last = cal->lastClaimedDay();
    for (int i = 0; i < fb::DailyRewards::DayCount; ++i) {
        const int day = i + 1;
        // Days before the next one are this week's claims; the next one is today's or tomorrow's.
        const bool claimed = open ? day < next : day <= last;
        const bool current = day == next && !claimed;
        fb::Color colour = pal::NavyLight;
        std::string label = "DAY " + std::to_string(day);
        if (claimed)
            colour = pal::Teal;
        else if (current && open) {
            colour = pal::Gold;
            label = "TODAY";
        } else if (current) {
            colour = pal::PanelEdge;
            label = "TOMORROW";
        }
        if (fb::ui::Image* img = at(dayCards, i)) img->color = colour;
        if (fb::GameObject* m = at(claimedMarks, i)) m->setActive(claimed);
        if (fb::ui::Text* t = at(dayLabels, i)) {
            t->text = label;
            // Dark text goes with the gold card only, so this condition must match the one that
            // picks gold above.
            t->color = current && open ? pal::TextDark : pal::TextLight;
        }
        if (fb::ui::Text* t = at(amountTexts, i)) {
            const fb::DailyReward r = cal->GetReward(day);
            t->text = "+" + std::to_string(r.amount);
            t->color = current && open ? pal::TextDark : pal::TextLight;
        }
    }
    if (fb::ui::Button* b = claimButton.get()) b->setInteractable(open);
    if (fb::ui::Text* t = claimLabel.get())
        t->text =
            open ? "CLAIM DAY " + std::to_string(next) : "NEXT IN " + clock(cal->secondsUntilNextClaim());
}

void DailyCalendarView::reflect(fb::Reflection& r) {
    r.op("Refresh", this, &DailyCalendarView::Refresh);
    r.field("dayCards", dayCards);
    r.field("claimedMarks", claimedMarks);
    r.field("dayLabels", dayLabels);
    r.field("amountTexts", amountTexts);
    r.field("claimButton", claimButton);
    r.field("claimLabel", claimLabel);
    r.field("totalText", totalText);
}

} // namespace economy
