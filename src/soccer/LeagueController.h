#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "soccer/LeagueProperties.h"

#include <string>

namespace soccer {

/// The league list "Leagues": shows the soccer coin balance; a league the player can afford (balance at
/// least the fee) takes the fee with a one-second count-down of the balance, writes "PlayerMoney",
/// "IsLeague" 1, "LeaguePrize", "LeagueID" and "LeagueDuration", and opens "Game-qz" 1.5 s after the
/// press. A league above the balance does nothing at all.
///
/// One league is taken per visit: once a league is accepted, further presses are ignored (the fee is
/// taken 0.25 s after the press, so a second press would otherwise pay twice).
class LeagueController : public fb::Component {
    FB_COMPONENT(LeagueController)
public:
    fb::AudioClipPtr tapSfx;
    fb::AudioClipPtr coinsCheckout;
    fb::Ref<fb::ui::Text> playerMoney;
    int availableMoney = 0;

    void awake() override;
    void start() override;
    void update() override;

    void LoadLeague(LeagueProperties& lp);
    /// "Config-qz" one second later.
    void GoBack();

protected:
    void reflect(fb::Reflection& r) override;

private:
    bool taken_ = false;
    void playSfx(const fb::AudioClipPtr& clip);
    /// LoadLeague for the LeagueProperties on the object at `path` (the scenario driver's way in).
    void loadLeagueAt(const std::string& path);
    fb::Sequence LoadLeagueCo(int id, int fee, int prize, int duration);
    fb::Sequence GoBackCo();
    fb::Sequence DeductEntryFee(float balance, float fee);
};

} // namespace soccer
