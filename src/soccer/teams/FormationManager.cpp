/*
 * Holds the fixed formation table and answers questions about it: where a unit stands, what a
 * formation costs, whether it is owned and what it is called. The functions keep nothing between
 * calls, and ownership is read from the profile passed in.
 */
#include "soccer/teams/FormationManager.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <array>

namespace soccer {

namespace keys = services::keys;

namespace {

// The x is a pitch position as it stands, while dy is an offset from yFixer.
struct Spot {
    float x, dy;
};
using Formation = std::array<Spot, 5>;
// A row's index is the formation number used in stored keys, so reordering rows changes what a
// saved choice means; the labels in getFormationString follow the same order.
constexpr std::array<Formation, 5> Table{{
    {{{-15, 0}, {-10, 5}, {-10, -5}, {-4.5f, 2}, {-4.5f, -2}}},
    {{{-14, 0}, {-9.5f, 0}, {-7, 3.5f}, {-7, -3.5f}, {-3, 0}}},
    {{{-15, 0}, {-11, 3.5f}, {-11, -3.5f}, {-6, 0}, {-3, 0}}},
    {{{-14, 0}, {-11, 5.5f}, {-11, 2}, {-11, -2}, {-11, -5.5f}}},
    {{{-15, 0}, {-12.5f, 2.5f}, {-9, 4.5f}, {-5, 5.5f}, {-1.5f, 5.5f}}},
}};

} // namespace

// Formation 1, unit 2 has the spot (-7, 3.5), so the result is (-7, 2.75, -0.5).
fb::Vec3 FormationManager::getPositionInFormation(int formation, int unit) {
    if (formation < 0 || formation >= static_cast<int>(Table.size()) || unit < 0 || unit >= 5) return {};
    const Spot& s = Table[static_cast<size_t>(formation)][static_cast<size_t>(unit)];
    return {s.x, yFixer + s.dy, fixedZ};
}

FormationInfo FormationManager::getFormationInfo(const fb::Profile& profile, int formation) {
    FormationInfo info;
    info.x = formation >= 0 && formation <= 2 ? 100.0f : formation == 3 ? 200.0f : 300.0f;
    // The sign is tested first, so no key is composed for a negative number.
    bool bought = formation >= 0 && profile.getInt(keys::indexed(keys::ShopItem, formation), 0) == 1;
    info.y = formation == 0 || bought ? 1.0f : 0.0f;
    return info;
}

int FormationManager::storedFormation(const fb::Profile& profile, std::string_view key) {
    return profile.getIntIn(key, 0, 0, formations - 1, 0);
}

std::string FormationManager::getFormationString(int formation) {
    switch (formation) {
    case 1:
        return "1-3-1";
    case 2:
        return "1-2-1-1";
    case 3:
        return "1-4-0";
    case 4:
        return "1-1-1-1-1";
    default:
        return "1-2-2";
    }
}

void FormationManager::reflect(fb::Reflection& r) {
    r.field("formations", formations);
    r.field("fixedZ", fixedZ);
    r.field("yFixer", yFixer);
    r.op(
        "getFormationString",
        [](const fb::Reflection::Args& a) {
            fb::Log::info("getFormationString: " + getFormationString(fb::Reflection::argAs<int>(a.at(0))));
        },
        1);
}

} // namespace soccer
