/*
 * Checks the team and formation tables and then whether a real match uses them. The manager tests
 * read rows through the profile, since a shopItem key can make a locked entry available, and try
 * numbers outside the tables. The match tests open games with chosen keys and compare the units'
 * positions, names, tags and tops with what the tables and the game mode call for.
 */
#include "soccer/SoccerFixture.h"

#include "engine/render/MeshRenderer.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

#include <cstdint>
#include <set>

namespace soccertest {
namespace {

using soccer::FormationManager;
using soccer::TeamsManager;

// The four numbers are compared in order with x, y, z and w of the settings.
struct Row {
    int team;
    float power, turn, aim, available;
};

TEST(TeamsManager, TableRowsAndTheDefaultRow) {
    auto e = fbtest::makeEngine();
    // Teams 0 and 31 have rows of their own, while -1 and 32, one step outside, already give the
    // default row 3/3/0, which counts as available.
    const Row rows[] = {{0, 7, 5, 3, 1},
                        {3, 3, 6, 6, 0},
                        {4, 9, 3, 2, 0},
                        {14, 9, 3, 2, 1},
                        {31, 4, 3, 5, 0},
                        {-1, 3, 3, 0, 1},
                        {32, 3, 3, 0, 1},
                        {-500, 3, 3, 0, 1},
                        {1000, 3, 3, 0, 1},
                        // Near the ends of the range the purchase key is not looked for (no overflow).
                        {INT32_MAX, 3, 3, 0, 1},
                        {INT32_MAX - 100, 3, 3, 0, 1},
                        {INT32_MIN, 3, 3, 0, 1}};
    // The purchase key is the team number plus 101. For INT32_MAX - 100 that sum would be
    // 2147483648, one more than an int holds, so such a team must get the default row without the
    // sum being made.
    for (const Row& r : rows) {
        auto s = TeamsManager::getTeamSettings(e->profile(), r.team);
        EXPECT_EQ(s.x, r.power) << r.team;
        EXPECT_EQ(s.y, r.turn) << r.team;
        EXPECT_EQ(s.z, r.aim) << r.team;
        EXPECT_EQ(s.w, r.available) << r.team;
    }
}

TEST(TeamsManager, ABoughtTeamIsAvailable) {
    auto e = fbtest::makeEngine();
    EXPECT_EQ(TeamsManager::getTeamSettings(e->profile(), 3).w, 0);
    // Team 3 is recorded under 3 + 101 = 104. Only w may change with the purchase; the three
    // playing values stay as in the table.
    e->profile().setInt("shopItem-104", 1);
    auto s = TeamsManager::getTeamSettings(e->profile(), 3);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(s.y, 6);
    EXPECT_EQ(s.z, 6);
    EXPECT_EQ(s.w, 1);
    // Team 0 is available without a purchase, and a key on top of that must leave w at 1.
    e->profile().setInt("shopItem-101", 1);
    EXPECT_EQ(TeamsManager::getTeamSettings(e->profile(), 0).w, 1);
}

TEST(FormationManager, TableSpotsLabelsAndShopData) {
    // The last three cases lie outside the table, by formation or by unit, and must give the zero
    // position.
    struct Case {
        int formation, unit;
        fb::Vec3 spot;
    } cases[] = {{0, 0, {-15, -0.75f, -0.5f}},
                 {0, 1, {-10, 4.25f, -0.5f}},
                 {1, 4, {-3, -0.75f, -0.5f}},
                 {2, 2, {-11, -4.25f, -0.5f}},
                 {3, 4, {-11, -6.25f, -0.5f}},
                 {4, 4, {-1.5f, 4.75f, -0.5f}},
                 {5, 0, {0, 0, 0}},
                 {-1, 2, {0, 0, 0}},
                 {2, 5, {0, 0, 0}}};
    for (const Case& c : cases) {
        fb::Vec3 s = FormationManager::getPositionInFormation(c.formation, c.unit);
        EXPECT_FLOAT_EQ(s.x, c.spot.x) << c.formation << "/" << c.unit;
        EXPECT_FLOAT_EQ(s.y, c.spot.y) << c.formation << "/" << c.unit;
        EXPECT_FLOAT_EQ(s.z, c.spot.z) << c.formation << "/" << c.unit;
    }
    const char* labels[] = {"1-2-2", "1-3-1", "1-2-1-1", "1-4-0", "1-1-1-1-1"};
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(FormationManager::getFormationString(f), labels[f]);
    // An unknown formation gets the label of formation 0.
    EXPECT_EQ(FormationManager::getFormationString(9), "1-2-2");

    auto e = fbtest::makeEngine();
    // Entry 5 lies past the five formations: it is priced at 300 like formation 4 and is not
    // owned.
    const float prices[] = {100, 100, 100, 200, 300, 300};
    for (int f = 0; f < 6; ++f) {
        auto info = FormationManager::getFormationInfo(e->profile(), f);
        EXPECT_EQ(info.x, prices[f]) << f;
        EXPECT_EQ(info.y, f == 0 ? 1 : 0) << f;
    }
    e->profile().setInt("shopItem-3", 1);
    EXPECT_EQ(FormationManager::getFormationInfo(e->profile(), 3).y, 1);
}

TEST(Formations, EverySideLinesUpFromTheTableMirroredAndNamedUniquely) {
    for (int f = 0; f < 5; ++f)
        for (int mode : {0, 1}) {
            // The three sides get different formations, so a side that reads another side's key
            // ends up in the wrong places. For f = 4 they are 4, 0 and 1.
            Match m = Match::open({{"PlayerFormation", f},
                                   {"Player2Formation", (f + 1) % 5},
                                   {"OpponentFormation", (f + 2) % 5},
                                   {"GameMode", mode}});
            m.settle();
            // Shared by both calls of check, so a name used on both sides is caught as well.
            std::set<std::string> names;
            auto check = [&](const std::vector<fb::Ref<fb::GameObject>>& team, int formation, float sign,
                             const std::string& prefix) {
                // A failed ASSERT leaves only this lambda, not the test; the check of the other
                // side still runs.
                ASSERT_EQ(team.size(), 5u);
                for (size_t j = 0; j < team.size(); ++j) {
                    fb::Vec3 spot = FormationManager::getPositionInFormation(formation, static_cast<int>(j));
                    fb::Vec3 at = team[j]->transform().position();
                    // The right-hand side is mirrored in x only: unit 0 of formation 0 stands at
                    // -15 on the left and at 15 on the right, with the same y.
                    EXPECT_NEAR(at.x, spot.x * sign, 0.05f) << prefix << j << " formation " << formation;
                    EXPECT_NEAR(at.y, spot.y, 0.05f) << prefix << j;
                    // Units are numbered from 1 in their names but from 0 in the table.
                    EXPECT_EQ(team[j]->name(), prefix + std::to_string(j + 1));
                    EXPECT_TRUE(names.insert(team[j]->name()).second) << team[j]->name();
                }
            };
            check(matchState().playerTeam, f, 1, "PlayerUnit-");
            if (mode == 1)
                check(matchState().player2Team, (f + 1) % 5, -1, "Player2Unit-");
            else
                check(matchState().opponentTeam, (f + 2) % 5, -1, "Opponent-Player-");
        }
}

TEST(Formations, TheSideThatDoesNotPlayIsSwitchedOff) {
    Match single = Match::open({{"GameMode", 0}});
    EXPECT_TRUE(single.e().findGameObjectsWithTag("Player_2").empty());
    EXPECT_EQ(single.e().findGameObjectsWithTag("Opponent").size(), 5u);
    // The first match is still alive here, so each match is asked through its own engine.
    Match two = Match::open({{"GameMode", 1}});
    EXPECT_TRUE(two.e().findGameObjectsWithTag("Opponent").empty());
    EXPECT_EQ(two.e().findGameObjectsWithTag("Player_2").size(), 5u);
    EXPECT_EQ(two.e().findWithTag("opponentAI"), nullptr);
}

TEST(Formations, ComputerUnitsWearTheirTeamsTop) {
    Match m = Match::open({{"OpponentFlag", 5}});
    auto* top = matchState().opponentTeam.front()->findChild("Top");
    ASSERT_NE(top, nullptr);
    auto tex = top->getComponent<fb::MeshRenderer>()->sharedMaterial->mainTexture;
    ASSERT_NE(tex, nullptr);
    // The middle pixel must be nearly opaque, which a blank, fully transparent texture would fail.
    EXPECT_GT(tex->image().pixel(tex->width() / 2, tex->height() / 2).a, 0.9f);
}

} // namespace
} // namespace soccertest
