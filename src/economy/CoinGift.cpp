/*
 * Hands out a row of five gifts and runs the wait that follows the fifth. A claim takes two calls:
 * CallGift records the index, then Awardgift credits it and has CheckAvailableVideos redraw the
 * buttons from the stored count. The profile holds the lasting state, and awake loads the working
 * copies from it. While the wait runs, update calls Countdown until endWait clears the wait and
 * reopens the row. The balance texts change only through RefreshCoin, which Awardgift leaves to
 * its caller.
 */
#include "economy/CoinGift.h"

#include "engine/device/DeviceServices.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/BalanceLabel.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <cstdio>

namespace keys = services::keys;

namespace economy {

fb::EngineLocal<CoinGift> CoinGift::instance;

namespace {

// One credit: the stored balance to add to and how much. A gift's index is its position in Gifts,
// so reordering the entries reorders the rewards.
struct Gift {
    std::string_view key;
    int amount;
};
// Gifts 0 to 3; gift 4 (5000 coins) also starts the wait and is handled on its own.
constexpr Gift Gifts[4] = {
    {keys::Coins, 500}, {keys::Currency, 20}, {keys::Coins, 1000}, {keys::Currency, 50}};

} // namespace

std::string CoinGift::waitText(double seconds) {
    // Rounds down to whole seconds and lets the hours run on: 3661.9 becomes 3661, shown as
    // 01:01:01. Zero, negative and NaN input all give 0.
    const int64_t total = seconds > 0 ? static_cast<int64_t>(std::floor(seconds)) : 0;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Come back in %02lld:%02lld:%02lld for your next reward",
                  static_cast<long long>(total / 3600), static_cast<long long>(total / 60 % 60),
                  static_cast<long long>(total % 60));
    return buf;
}

void CoinGift::awake() {
    instance = fb::Ref<CoinGift>(this);
    UnlockGifts = profile().getInt(keys::UnlockGifts, 0);
    RefreshCoin();
    if (profile().getInt(keys::IsWaitForgift, 0) == 1) isWaitforNextGift = true;
    fb::Log::info(std::string("iswait is = ") + (isWaitforNextGift ? "True" : "False"));
    if (isWaitforNextGift) {
        // Read only while the wait flag is 1, so the old moment that endWait leaves stored is
        // ignored.
        const std::string stored = profile().getString(keys::RemainingTime);
        if (auto t = fb::DateTime::parse(stored)) {
            leaveDateTime = *t;
            leaveDateTimeText = leaveDateTime.toRoundTrip();
            fb::setActive(WaittimeText, true);
        } else {
            fb::Log::warn("CoinGift: the stored \"RemainingTime\" value \"" + stored +
                          "\" is not a date and time; the wait is over and the gift row opens again");
            endWait();
        }
    } else {
        fb::setActive(WaittimeText, false);
        if (UnlockGifts < 0 || UnlockGifts >= GiftCount) {
            // Five claimed but no wait recorded (or a count out of range) would close the row for good.
            fb::Log::warn("CoinGift: the stored \"UnlockGifts\" " + std::to_string(UnlockGifts) +
                          " does not fit a row that is not waiting; the gift row opens again");
            // Corrects only the store; CheckAvailableVideos below reads it back into UnlockGifts.
            profile().setInt(keys::UnlockGifts, 0);
        }
    }
    CheckAvailableVideos();
    // A wait that ended while the app was closed resets the row now, before the panel is first drawn.
    if (isWaitforNextGift) Countdown();
}

void CoinGift::update() {
    if (isWaitforNextGift) Countdown();
}

// Works on UTC microseconds, so a change of time zone does not alter the wait: 2.5 hours after the
// claim, 18000 - 9000 leaves 9000 seconds, shown as 02:30:00. At zero or below, endWait clears the
// flag, which also stops update from calling this again.
void CoinGift::Countdown() {
    const fb::DateTime now = device().now();
    WaitTime = WaitSeconds - static_cast<double>(now.utcMicros - leaveDateTime.utcMicros) / 1e6;
    if (fb::ui::Text* t = WaittimeText.get()) t->text = waitText(WaitTime);
    if (WaitTime <= 0) {
        fb::Log::info("gift");
        endWait();
    }
}

// The stored count must be 0 before ResetVideobuttons, which ends by reading it; with 5 still
// stored, the claim buttons would be hidden again at once.
void CoinGift::endWait() {
    isWaitforNextGift = false;
    profile().setInt(keys::IsWaitForgift, 0);
    profile().setInt(keys::UnlockGifts, 0);
    ResetVideobuttons();
    fb::setActive(WaittimeText, false);
}

void CoinGift::CallGift(int giftIndex) {
    awardindex = giftIndex;
}

// Gift 2, for example, stores a count of 3 and adds 1000 coins. An index outside 0 to 4 returns
// before the buttons are redrawn.
void CoinGift::Awardgift() {
    if (awardindex >= 0 && awardindex < static_cast<int>(CoinAnimations.size()))
        fb::setActive(CoinAnimations[static_cast<size_t>(awardindex)], true);
    if (awardindex >= 0 && awardindex < 4) {
        const Gift& g = Gifts[awardindex];
        // The claimed count and the reward last together or not at all.
        profile().transaction([&] {
            profile().setInt(keys::UnlockGifts, awardindex + 1);
            services::Balances(profile()).add(g.key, g.amount, 0);
            return true;
        });
    } else if (awardindex == 4) {
        // Taken before the transaction, because its text is stored there together with the count,
        // the reward and the wait flag.
        leaveDateTime = device().now();
        leaveDateTimeText = leaveDateTime.toRoundTrip();
        profile().transaction([&] {
            profile().setString(keys::RemainingTime, leaveDateTimeText);
            profile().setInt(keys::UnlockGifts, 5);
            services::Balances(profile()).add(keys::Coins, 5000, 0);
            profile().setInt(keys::IsWaitForgift, 1);
            return true;
        });
        isWaitforNextGift = true;
        fb::setActive(WaittimeText, true);
        fb::Log::info("Setwait = True");
        Countdown();
    } else {
        fb::Log::warn("CoinGift: there is no gift " + std::to_string(awardindex) +
                      " (0 to 4); nothing is credited");
        return;
    }
    CheckAvailableVideos();
}

void CoinGift::RefreshCoin() {
    // The menu's one balance format, thousands separated.
    if (fb::ui::Text* t = CoinText.get())
        t->text = services::BalanceLabel::withSeparators(profile().getInt(keys::Coins, 0));
    if (fb::ui::Text* t = GemText.get())
        t->text = services::BalanceLabel::withSeparators(profile().getInt(keys::Currency, 0));
}

// With a stored count of 2, buttons 0 and 1 are hidden and their markers shown, button 2 can be
// pressed, and 3 and 4 are disabled. A hidden button is not shown again here; that takes
// ResetVideobuttons.
void CoinGift::CheckAvailableVideos() {
    UnlockGifts = profile().getInt(keys::UnlockGifts, 0);
    for (int i = 0; i < static_cast<int>(VideoButtons.size()); ++i) {
        fb::ui::Button* b = VideoButtons[static_cast<size_t>(i)].get();
        if (!b) continue;
        if (i == UnlockGifts) {
            b->setInteractable(true);
        } else if (i < UnlockGifts) {
            b->gameObject().setActive(false);
            if (i < static_cast<int>(CollectedButtons.size()))
                fb::setActive(CollectedButtons[static_cast<size_t>(i)], true);
        } else {
            b->setInteractable(false);
        }
    }
}

void CoinGift::ResetVideobuttons() {
    for (auto& b : VideoButtons)
        fb::setActive(b, true);
    for (auto& m : CollectedButtons)
        fb::setActive(m, false);
    CheckAvailableVideos();
}

void CoinGift::reflect(fb::Reflection& r) {
    r.op("CallGift", this, &CoinGift::CallGift);
    r.op("Awardgift", this, &CoinGift::Awardgift);
    r.op("RefreshCoin", this, &CoinGift::RefreshCoin);
    // Published under a spelling that differs from the method's; a binding by name has to use this
    // one.
    r.op("CheckAvailbleVideos", this, &CoinGift::CheckAvailableVideos);
    r.op("ResetVideobuttons", this, &CoinGift::ResetVideobuttons);
    r.field("WaittimeText", WaittimeText);
    r.field("CoinText", CoinText);
    r.field("GemText", GemText);
    r.field("isWaitforNextGift", isWaitforNextGift);
    r.field("VideoButtons", VideoButtons);
    r.field("CollectedButtons", CollectedButtons);
    r.field("CoinAnimations", CoinAnimations);
    r.field("UnlockGifts", UnlockGifts);
    r.field("leaveDateTime", leaveDateTimeText);
    r.field("WaitTime", WaitTime);
    r.field("awardindex", awardindex);
}

} // namespace economy
