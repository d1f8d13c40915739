#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace soccer {

/// The settings one league button carries: its number, entry fee, prize and match length in seconds.
/// When the button starts, its three labels show "Entry fee: " + fee, "Prize: " + prize and
/// "Duration: " + length + " Sec"; a missing label is skipped.
class LeagueProperties : public fb::Component {
    FB_COMPONENT(LeagueProperties)
public:
    int leagueID = 1;
    int leagueEntryfee = 50;
    int leaguePrize = 100;
    int leagueDuration = 120;
    fb::Ref<fb::ui::Text> leagueEntreFeeUI;
    fb::Ref<fb::ui::Text> leaguePrizeUI;
    fb::Ref<fb::ui::Text> leagueDurationUI;

    void start() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
