/*
 * Decides from one stored stamp whether a timed coin button stays on screen, and pays when it is
 * pressed. awake locks the button, writes its label and runs EnableFreeCoins, which either writes
 * the stamp or hides the object; start then begins the delay that unlocks it. A press goes through
 * GetFreeCoins, which pays and later reloads the scene. taken_ links the press with the delayed
 * unlocking.
 */
#include "soccer/menus/FreeCoinController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "services/StoredKeys.h"

#include <limits>

namespace soccer {

namespace keys = services::keys;

namespace {
constexpr int64_t SecondsPerHour = 3600;
} // namespace

void FreeCoinController::awake() {
    setPressable(false);
    if (auto* t = buttonLabel.get())
        t->text =
            std::to_string(prizeAmount) + " free coin every " + std::to_string(prizeTimeInterval) + " hours!";
    EnableFreeCoins();
}

void FreeCoinController::start() {
    startSequence(pressableLater());
}

void FreeCoinController::setPressable(bool on) {
    if (auto* b = gameObject().getComponent<fb::ui::Button>()) b->setInteractable(on);
}

void FreeCoinController::EnableFreeCoins() {
    // Unix second 100000 gives 100000 - 28800 = 71200; a clock earlier than baseTime gives a
    // negative count.
    int64_t seconds = device().utcNow().unixSeconds() - baseTime;
    constexpr int64_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    // The range is checked while the count is still 64-bit, because the cast below would turn an
    // out-of-range count into an unrelated stamp.
    if (seconds > Max || seconds < Min) {
        fb::Log::warn("FreeCoinController: the device clock lies " + std::to_string(seconds) +
                      " s from the time base, beyond a 32-bit stamp; the stamp is held at its limit");
        seconds = seconds > Max ? Max : Min;
    }
    timestamp = static_cast<int>(seconds);
    fb::Log::debug("Global System Time is: " + std::to_string(timestamp));

    fb::Profile& p = profile();
    if (!p.hasKey(keys::LastPlayTime)) {
        p.setInt(keys::LastPlayTime, timestamp);
        fb::Log::debug("Initial Timestamp saved...");
        return;
    }
    // In 64 bits: a stamp and a clock far apart must not wrap into a prize.
    int64_t since = static_cast<int64_t>(timestamp) - p.getInt(keys::LastPlayTime, 0);
    // With the default 6 hours the threshold is 21600: a difference of 21599 hides the button and
    // 21600 brings the prize.
    if (since < static_cast<int64_t>(prizeTimeInterval) * SecondsPerHour) {
        fb::Log::debug("No prize available. come back later!");
        gameObject().setActive(false);
        return;
    }
    fb::Log::debug("Wow, welcome back. You won something!");
    p.setInt(keys::LastPlayTime, timestamp);
}

fb::Sequence FreeCoinController::pressableLater() {
    co_await fb::Wait(PressDelay);
    // A hidden button ends this sequence, so reaching here means it still shows.
    if (!taken_) setPressable(true);
}

void FreeCoinController::GetFreeCoins() {
    if (taken_) return;
    // Set before paying, so a repeated call returns early and pressableLater cannot unlock the
    // button again if the claim comes within its delay.
    taken_ = true;
    profile().addInt(keys::PlayerMoney, prizeAmount, 0);
    setPressable(false);
    startSequence(reloadLater());
}

fb::Sequence FreeCoinController::reloadLater() {
    co_await fb::Wait(ReloadDelay);
    engine().reloadActiveScene();
}

void FreeCoinController::reflect(fb::Reflection& r) {
    r.op("GetFreeCoins", this, &FreeCoinController::GetFreeCoins);
    r.op("EnableFreeCoins", this, &FreeCoinController::EnableFreeCoins);
    r.field("prizeAmount", prizeAmount);
    r.field("prizeTimeInterval", prizeTimeInterval);
    r.field("buttonLabel", buttonLabel);
    r.field("timestamp", timestamp);
}

} // namespace soccer
