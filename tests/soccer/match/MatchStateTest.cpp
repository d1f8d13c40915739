#include "soccer/SoccerFixture.h"

#include "soccer/match/MatchState.h"

namespace soccertest {
namespace {

using soccer::MatchState;

int reflectedInt(const Match& m, const char* field) {
    return m.gc().reflection().findField(field)->get().get<int>();
}

/// Every unit a side lists is an object of that engine.
bool teamsBelongTo(const Match& m) {
    const MatchState& s = MatchState::of(m.e());
    for (const auto* team : {&s.playerTeam, &s.opponentTeam})
        for (const auto& u : *team) {
            bool found = false;
            m.e().forEachObject([&](fb::GameObject& g) {
                if (&g == u.get()) found = true;
            });
            if (!u || !found) return false;
        }
    return !s.playerTeam.empty() && !s.opponentTeam.empty();
}

TEST(MatchState, TwoEnginesInOneProcessPlayTheirOwnMatches) {
    Match a = Match::open();
    a.settle();
    // A goal for "Player" in the first match, through the physics.
    a.ball().transform().setPosition({13.5f, -3.5f, -0.5f});
    a.ballBody().setVelocity({8, 0, 0});
    a.seconds(1);
    ASSERT_EQ(MatchState::of(a.e()).playerGoals, 1);

    // A second match opening resets its own state only.
    Match b = Match::open({}, {}, 11);
    EXPECT_EQ(MatchState::of(b.e()).playerGoals, 0);
    EXPECT_EQ(MatchState::of(a.e()).playerGoals, 1);
    EXPECT_TRUE(MatchState::of(a.e()).goalHappened);
    EXPECT_FALSE(MatchState::of(b.e()).goalHappened);

    // An own goal in the second match, while the first one's celebration is still on.
    b.settle();
    b.ball().transform().setPosition({-13.5f, -3.5f, -0.5f});
    b.ballBody().setVelocity({-8, 0, 0});
    b.seconds(1);
    EXPECT_EQ(MatchState::of(b.e()).opponentGoals, 1);
    EXPECT_EQ(MatchState::of(a.e()).opponentGoals, 0);

    // Each referee reads and shows its own match to scripts.
    EXPECT_EQ(reflectedInt(a, "playerGoals"), 1);
    EXPECT_EQ(reflectedInt(a, "opponentGoals"), 0);
    EXPECT_EQ(reflectedInt(b, "playerGoals"), 0);
    EXPECT_EQ(reflectedInt(b, "opponentGoals"), 1);
    EXPECT_TRUE(teamsBelongTo(a));
    EXPECT_TRUE(teamsBelongTo(b));

    // The first match plays on from where it was: the celebration ends and the conceding side kicks off.
    a.seconds(4.5);
    EXPECT_FALSE(MatchState::of(a.e()).goalHappened);
    EXPECT_TRUE(MatchState::of(a.e()).opponentsTurn);
    EXPECT_EQ(MatchState::of(b.e()).playerGoals, 0);
}

} // namespace
} // namespace soccertest
