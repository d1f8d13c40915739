/*
 * Looks up a team's attributes by number and then lets a stored shop purchase override the
 * availability. tableSettings gives the plain row, and getTeamSettings builds on a copy of it, so
 * the shared table never changes; reflect offers the same lookup as a logged operation.
 */
#include "soccer/TeamsManager.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <array>

namespace soccer {

namespace keys = services::keys;

int32_t TeamsManager::teams = 11;

namespace {

constexpr std::array<TeamSettings, 32> Table{{
    {7, 5, 3, 1}, {5, 6, 5, 0},  {4, 8, 2, 1}, {3, 6, 6, 0}, {9, 3, 2, 0},  {3, 10, 3, 1}, {5, 7, 4, 1},
    {4, 9, 5, 0}, {8, 3, 7, 1},  {5, 6, 2, 0}, {3, 9, 5, 1}, {5, 6, 2, 1},  {4, 8, 4, 0},  {3, 6, 6, 0},
    {9, 3, 2, 1}, {3, 10, 3, 1}, {5, 7, 4, 0}, {4, 9, 5, 1}, {8, 3, 7, 0},  {5, 6, 2, 1},  {3, 9, 5, 1},
    {5, 6, 2, 0}, {4, 8, 4, 1},  {3, 6, 6, 0}, {9, 3, 2, 0}, {3, 10, 3, 1}, {5, 7, 4, 1},  {4, 9, 5, 0},
    {8, 3, 7, 1}, {5, 6, 2, 0},  {3, 9, 5, 1}, {4, 3, 5, 0},
}};
constexpr TeamSettings DefaultRow{3, 3, 0, 1};
constexpr int ShopTeamOffset = 101;

} // namespace

TeamSettings TeamsManager::tableSettings(int teamID) {
    // The range is checked while the number is still signed; cast first, a negative number would
    // become a huge index.
    bool known = teamID >= 0 && teamID < static_cast<int>(Table.size());
    return known ? Table[static_cast<size_t>(teamID)] : DefaultRow;
}

TeamSettings TeamsManager::getTeamSettings(const fb::Profile& profile, int teamID) {
    TeamSettings s = tableSettings(teamID);
    // Composed keys carry no sign: a team number below -101 has no purchase key.
    int item = teamID + ShopTeamOffset;
    // Only w can change here, and only to 1. Team 4 has w 0 in the table and item 4 + 101 = 105,
    // so a stored 1 under that item makes it available; any other stored value leaves the table's
    // w.
    if (item >= 0 && profile.getInt(keys::indexed(keys::ShopItem, item), 0) == 1) s.w = 1;
    return s;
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
