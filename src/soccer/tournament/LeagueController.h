#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "soccer/tournament/LeagueProperties.h"

#include <cstdint>
#include <string>

namespace soccer {

/// The league list "Leagues": shows the soccer coin balance; a league the player can afford (balance at
/// least the fee; a free league at any balance) counts the balance down by the fee over a second, and
/// 1.5 s after the press takes the fee, writes "IsLeague" 1, "LeaguePrize", "LeagueID",
/// "LeagueDuration" and "LeagueEntryFee" in the same transaction (a kill between them cannot take the
/// fee for no league), and opens "Game-qz". The fee is taken only as the match
/// opens: leaving during the count-down (BACK, Escape) takes nothing. A league above the balance
/// changes nothing and says under `message` how many coins it needs.
///
/// One league is taken per visit: once a league is accepted, further presses are ignored.
class LeagueController : public fb::Component {
    FB_COMPONENT(LeagueController)
public:
    fb::AudioClipPtr tapSfx;
    fb::AudioClipPtr coinsCheckout;
    fb::Ref<fb::ui::Text> playerMoney;
    /// Why a league press was refused (optional).
    fb::Ref<fb::ui::Text> message;
    int availableMoney = 0;

    /// Takes a league's entry fee from the stored balance: a fee of 0 always passes, even below 0;
    /// another fee only when the balance is at least the fee; a negative fee (bad data) never. Returns
    /// whether the league may be played.
    static bool payEntry(fb::Profile& profile, int fee);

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
    /// BACK was pressed: a league counting down is not paid for.
    bool leaving_ = false;
    void playSfx(const fb::AudioClipPtr& clip);
    /// LoadLeague for the LeagueProperties on the object at `path` (the scenario driver's way in).
    void loadLeagueAt(const std::string& path);
    fb::Sequence LoadLeagueCo(int id, int fee, int prize, int duration);
    fb::Sequence GoBackCo();
    /// Counts the balance text from `balance` down to `balance` - `fee` over one second, in whole coins.
    fb::Sequence DeductEntryFee(int64_t balance, int64_t fee);
    void showBalance(int64_t value);
};

} // namespace soccer
