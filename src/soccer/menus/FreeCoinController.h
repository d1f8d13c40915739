#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace soccer {

/// The soccer free-coin button (put it on the button's own object): `prizeAmount` soccer coins at most
/// once every `prizeTimeInterval` hours of the device clock (DeviceServices, which tests and the scenario
/// driver can set).
///
/// When the button is created it is made unpressable and labelled "<prize> free coin every <interval>
/// hours!"; then EnableFreeCoins decides. The timer's stamp "lastPlayTime" counts whole seconds from
/// `baseTime` (1970-01-01 08:00:00 UTC). With no stamp stored (a first visit) the stamp is written and the
/// button stays; while fewer than interval × 3600 seconds have passed since the stamp (a clock set back
/// included) the button's object is hidden; otherwise the stamp is written anew and the button stays. A
/// shown button becomes pressable one second after it starts.
///
/// The timer restarts when the button shows with a prize, not when the coins are taken: a prize left
/// untaken is gone once the screen is left. A press adds the prize to "PlayerMoney" and reloads the scene a
/// second later (the button then hides itself); further presses meanwhile do nothing.
class FreeCoinController : public fb::Component {
    FB_COMPONENT(FreeCoinController)
public:
    /// Seconds from 1970-01-01 00:00:00 UTC to `baseTime`.
    static constexpr int64_t baseTime = 8 * 3600;
    /// Seconds after the start before a shown button can be pressed.
    static constexpr double PressDelay = 1;
    /// Seconds between a claim and the reload.
    static constexpr double ReloadDelay = 1;

    int prizeAmount = 10;
    int prizeTimeInterval = 6; ///< hours
    fb::Ref<fb::ui::Text> buttonLabel;
    /// Seconds from baseTime to now, as EnableFreeCoins last read the clock (a 32-bit count: a clock
    /// beyond its range is logged and held at the limit).
    int timestamp = 0;

    void awake() override;
    void start() override;

    void GetFreeCoins();
    void EnableFreeCoins();

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool taken_ = false;
    void setPressable(bool on);
    fb::Sequence pressableLater();
    fb::Sequence reloadLater();
};

} // namespace soccer
