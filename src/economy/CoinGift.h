#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/device/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace economy {

/// The free-gift row of the main menu: five gifts claimed in order (500 coins, 20 gems, 1000 coins,
/// 50 gems, 5000 coins); the fifth starts a five-hour wait, after which the row starts again.
///
/// Stored: "UnlockGifts" (gifts claimed in this row, 0 to 5), "IsWaitForgift" (1 while waiting) and
/// "RemainingTime" (the local moment of the fifth claim in the round-trip form
/// "2026-12-22T10:00:00.0000000+01:00"). The wait is measured from that moment on the device clock, so
/// it runs on while the app is closed; a clock set back lengthens it by as much.
///
/// Bad data and input are handled, never fatal: a waiting row whose "RemainingTime" does not parse opens
/// again at once (logged); a gift index outside 0 to 4 credits nothing; missing designer references are
/// skipped. The countdown shows whole hours beyond a day ("29:00:00"), never hours modulo a day.
///
/// Published as `instance` when created; the handle is not cleared when its scene unloads.
class CoinGift : public fb::Component {
    FB_COMPONENT(CoinGift)
public:
    static fb::EngineLocal<CoinGift> instance;
    /// The text format of "RemainingTime": the ISO 8601 round-trip form.
    static constexpr const char* FMT = "O";
    static constexpr int GiftCount = 5;
    /// The waiting period, in seconds (5 hours).
    static constexpr double WaitSeconds = 5 * 3600;

    /// Countdown line; shown only while waiting.
    fb::Ref<fb::ui::Text> WaittimeText;
    /// The balances on the panel, refreshed by RefreshCoin only.
    fb::Ref<fb::ui::Text> CoinText;
    fb::Ref<fb::ui::Text> GemText;
    /// The row is in its waiting period.
    bool isWaitforNextGift = false;
    /// One claim button per gift, by gift index 0 to 4.
    std::vector<fb::Ref<fb::ui::Button>> VideoButtons;
    /// One collected marker per gift.
    std::vector<fb::Ref<fb::GameObject>> CollectedButtons;
    /// One claim animation per gift.
    std::vector<fb::Ref<fb::GameObject>> CoinAnimations;
    /// Copy of the stored claimed count.
    int UnlockGifts = 0;
    /// Local moment of the fifth claim.
    fb::DateTime leaveDateTime;
    /// Time left of the waiting period, in seconds (negative once it is over).
    double WaitTime = 0;

    /// The panel's creation: reads the row and its wait, shows the balances and the claim buttons.
    void awake() override;
    /// The countdown, while waiting.
    void update() override;

    void CallGift(int giftIndex);
    /// Claims gift `awardindex`.
    void Awardgift();
    /// CoinText shows "Coins", GemText "Currency" (both default 0).
    void RefreshCoin();
    /// Only the next gift of the row can be claimed; claimed ones show their collected marker.
    void CheckAvailableVideos();
    /// A new row: every claim button shown, every collected marker hidden, then CheckAvailableVideos.
    void ResetVideobuttons();

    int chosenGift() const { return awardindex; }
    /// "Come back in HH:MM:SS for your next reward" for a wait of `seconds` (0 or less shows 00:00:00).
    static std::string waitText(double seconds);

protected:
    void reflect(fb::Reflection& r) override;

private:
    /// The gift chosen last.
    int awardindex = 0;
    /// Also mirrored for inspection: leaveDateTime in the round-trip form.
    std::string leaveDateTimeText;

    void Countdown();
    void endWait();
};

} // namespace economy
