#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fb {
class Profile;
}

namespace soccer {

/// One team's attributes as `getTeamSettings` returns them, in the order power, turn time, aim,
/// available (the components of a four-float vector).
struct TeamSettings {
    float x = 0; ///< power: scales a shot's force
    float y = 0; ///< turn time: seconds added to every turn of the side
    float z = 0; ///< aim: sizes the aim arrow
    float w = 0; ///< available: 1 when the team may be picked
};

/// The team attribute table: 32 team numbers, each with its power, extra turn time, aim and
/// availability. A class-level lookup; the component carries no state and may sit on any object (the
/// scenario driver reaches the table through it).
class TeamsManager : public fb::Component {
    FB_COMPONENT(TeamsManager)
public:
    /// Declared team count; no lookup uses it.
    static constexpr int32_t teams = 11;
    /// Rows of the table: team numbers 0 to TeamCount - 1.
    static constexpr int TeamCount = 32;

    /// The row of `teamID`; a number outside 0 to 31 gets the default row (3, 3, 0, 1). A team bought
    /// in the shop (stored "shopItem-" + (teamID + 101) equal to 1) is available whatever the table says.
    /// Reads the profile, changes nothing.
    static TeamSettings getTeamSettings(const fb::Profile& profile, int teamID);
    /// The team stored under `key` ("PlayerFlag", "Player2Flag", "OpponentFlag"), read with `def`: the
    /// menus write 0 to 31, and a number outside reads as the nearest of them (logged once), so every
    /// part of a match plays the same team.
    static int storedTeam(const fb::Profile& profile, std::string_view key, int def);
    /// The table's own row of `teamID`, before any purchase: what the team is, whoever owns it (the
    /// shop prices teams by it). A number outside 0 to 31 gets the default row.
    static TeamSettings tableSettings(int teamID);

    /// The team's name as the set-up, the match and the result show it ("Harbour Lions"); a number
    /// outside 0 to 31 is named "Team " + number.
    static std::string teamName(int teamID);
    /// The team's price in the shop of teams, in soccer coins: it rises with each of the team's power,
    /// turn time and aim (the table's values, whether or not the team is bought).
    static int teamPrice(int teamID);
    /// The computer's team against `playerTeam`: the team `offset` places on, wrapping round the 32
    /// teams, where `offset` (1 to 31) is drawn once per set-up, so it is never the player's team and
    /// follows the player's choice the same way each time.
    static int opponentFor(int playerTeam, int offset);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
