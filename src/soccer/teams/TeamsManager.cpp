/*
 * Keeps the attributes and names of the teams and derives prices, opponents and availability from
 * them. tableSettings is the common entry: teamPrice uses its row as it is, while getTeamSettings
 * adds the purchase stored in the profile. Team numbers outside the table are answered with
 * defaults instead of failing.
 */
#include "soccer/teams/TeamsManager.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <array>
#include <cstdint>

namespace soccer {

namespace keys = services::keys;

namespace {

// The row index is the team number, and Names uses the same index, so the two lists must keep the
// same order. Saved team numbers and purchase keys depend on it too.
constexpr std::array<TeamSettings, TeamsManager::TeamCount> Table{{
    {7, 5, 3, 1}, {5, 6, 5, 0},  {4, 8, 2, 1}, {3, 6, 6, 0}, {9, 3, 2, 0},  {3, 10, 3, 1}, {5, 7, 4, 1},
    {4, 9, 5, 0}, {8, 3, 7, 1},  {5, 6, 2, 0}, {3, 9, 5, 1}, {5, 6, 2, 1},  {4, 8, 4, 0},  {3, 6, 6, 0},
    {9, 3, 2, 1}, {3, 10, 3, 1}, {5, 7, 4, 0}, {4, 9, 5, 1}, {8, 3, 7, 0},  {5, 6, 2, 1},  {3, 9, 5, 1},
    {5, 6, 2, 0}, {4, 8, 4, 1},  {3, 6, 6, 0}, {9, 3, 2, 0}, {3, 10, 3, 1}, {5, 7, 4, 1},  {4, 9, 5, 0},
    {8, 3, 7, 1}, {5, 6, 2, 0},  {3, 9, 5, 1}, {4, 3, 5, 0},
}};
// Its last value is 1, so an unknown team number counts as available.
constexpr TeamSettings DefaultRow{3, 3, 0, 1};
constexpr std::array<const char*, TeamsManager::TeamCount> Names{
    "Harbour Lions", "Red Foxes",     "Blue Herons",   "Iron Bulls",    "Golden Eagles", "River Otters",
    "Night Owls",    "Stone Rams",    "Coral Sharks",  "Forest Wolves", "Sun Hawks",     "Frost Bears",
    "Amber Tigers",  "Silver Swans",  "Storm Falcons", "Desert Camels", "Jade Dragons",  "Ocean Whales",
    "Thunder Bison", "Maple Moose",   "Copper Cobras", "Lunar Lynx",    "Canyon Pumas",  "Polar Seals",
    "Crimson Kites", "Emerald Frogs", "Valley Stags",  "Cloud Ravens",  "Tide Turtles",  "Ember Badgers",
    "Glacier Geese", "Meadow Hares",
};
/// What a team costs per point of each attribute, on top of a base price.
constexpr int BasePrice = 200;
constexpr int PricePerPower = 100;
constexpr int PricePerTurnTime = 50;
constexpr int PricePerAim = 100;
// Must stay equal to ShopItemProperties::TeamItemOffset. It places team items from 101 up, clear
// of the formation items, which use 0 to 4.
constexpr int ShopTeamOffset = 101;

} // namespace

TeamSettings TeamsManager::tableSettings(int teamID) {
    bool known = teamID >= 0 && teamID < static_cast<int>(Table.size());
    return known ? Table[static_cast<size_t>(teamID)] : DefaultRow;
}

std::string TeamsManager::teamName(int teamID) {
    bool known = teamID >= 0 && teamID < static_cast<int>(Names.size());
    return known ? Names[static_cast<size_t>(teamID)] : "Team " + std::to_string(teamID);
}

// Team 0 has the row (7, 5, 3, 1): 200 + 700 + 250 + 300 = 1450. The default row gives 200 + 300 +
// 150 + 0 = 650. The casts lose nothing, as the table holds whole numbers.
int TeamsManager::teamPrice(int teamID) {
    TeamSettings s = tableSettings(teamID);
    return BasePrice + PricePerPower * static_cast<int>(s.x) + PricePerTurnTime * static_cast<int>(s.y) +
           PricePerAim * static_cast<int>(s.z);
}

int TeamsManager::opponentFor(int playerTeam, int offset) {
    const int n = static_cast<int>(Table.size());
    // A player's team outside the table meets team 0 onwards; the offset never lands back on it.
    int from = playerTeam >= 0 && playerTeam < n ? playerTeam : n - 1;
    int step = offset >= 1 && offset < n ? offset : 1;
    // Team 30 with offset 5 meets 35 % 32 = 3. A step of 1 to 31 is never a full turn, so the
    // result differs from the start.
    return (from + step) % n;
}

TeamSettings TeamsManager::getTeamSettings(const fb::Profile& profile, int teamID) {
    TeamSettings s = tableSettings(teamID);
    // Composed keys carry no sign: a team number below -101 has no purchase key, and neither has one
    // whose item number would pass the 32-bit range.
    if (teamID < -ShopTeamOffset || teamID > INT32_MAX - ShopTeamOffset) return s;
    const int item = teamID + ShopTeamOffset;
    // A purchase can only switch availability on; without one, the table's value stands.
    if (profile.getInt(keys::indexed(keys::ShopItem, item), 0) == 1) s.w = 1;
    return s;
}

int TeamsManager::storedTeam(const fb::Profile& profile, std::string_view key, int def) {
    return profile.getIntIn(key, def, 0, TeamCount - 1);
}

void TeamsManager::reflect(fb::Reflection& r) {
    r.field("teams", teams);
    r.op(
        "getTeamSettings",
        [this](const fb::Reflection::Args& a) {
            TeamSettings s = getTeamSettings(profile(), fb::Reflection::argAs<int>(a.at(0)));
            fb::Log::info("getTeamSettings: (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
                          std::to_string(s.z) + ", " + std::to_string(s.w) + ")");
        },
        1);
}

} // namespace soccer
