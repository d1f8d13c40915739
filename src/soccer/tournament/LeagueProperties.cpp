/*
 * Writes a league's fee, prize and duration into its labels once, at start. LeagueController reads
 * the same fields at each press, so a field changed later counts for the next press while its
 * label keeps the old number.
 */
#include "soccer/tournament/LeagueProperties.h"

#include <string>

namespace soccer {

void LeagueProperties::start() {
    if (auto* t = leagueEntreFeeUI.get()) t->text = "Entry fee: " + std::to_string(leagueEntryfee);
    if (auto* t = leaguePrizeUI.get()) t->text = "Prize: " + std::to_string(leaguePrize);
    if (auto* t = leagueDurationUI.get()) t->text = "Duration: " + std::to_string(leagueDuration) + " Sec";
}

void LeagueProperties::reflect(fb::Reflection& r) {
    r.field("leagueID", leagueID);
    r.field("leagueEntryfee", leagueEntryfee);
    r.field("leaguePrize", leaguePrize);
    r.field("leagueDuration", leagueDuration);
    r.field("leagueEntreFeeUI", leagueEntreFeeUI);
    r.field("leaguePrizeUI", leaguePrizeUI);
    r.field("leagueDurationUI", leagueDurationUI);
}

} // namespace soccer
