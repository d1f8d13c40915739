/*
 * Polls one stored integer and writes it into a text. Enabling the component refreshes at once;
 * after that the update adds up unscaled frame time and refreshes whenever 0.2 seconds have
 * gathered. Each refresh, requested from outside or not, starts that count again.
 */
#include "services/BalanceLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Profile.h"

#include <string>

namespace services {

namespace {
// Often enough to look immediate, rarely enough to keep profile reads off every frame.
constexpr float RefreshSeconds = 0.2f;
} // namespace

std::string BalanceLabel::withSeparators(long long value) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose positive
    // counterpart does not fit the signed type.
    unsigned long long v =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "12000" gets it at i = 2.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void BalanceLabel::onEnable() {
    Refresh();
}

void BalanceLabel::update() {
    sinceRefresh_ += time().unscaledDeltaTime();
    if (sinceRefresh_ >= RefreshSeconds) Refresh();
}

void BalanceLabel::Refresh() {
    sinceRefresh_ = 0;
    fb::ui::Text* t = target ? target.get() : gameObject().getComponent<fb::ui::Text>();
    if (!t) return;
    int value = profile().getInt(key, 0);
    t->text = separators ? withSeparators(value) : std::to_string(value);
}

void BalanceLabel::reflect(fb::Reflection& r) {
    r.op("Refresh", this, &BalanceLabel::Refresh);
    r.field("key", key);
    r.field("target", target);
    r.field("separators", separators);
}

} // namespace services
