#include "soccer/SoccerFixture.h"

#include <cmath>
#include <random>

namespace soccertest {
namespace {

/// The "Player" unit a player would shoot: the nearest one behind the ball as seen from the goal it
/// attacks (positive X), else the nearest at all.
std::string shooter(const Match& m) {
    const fb::Vec3 b = m.ball().transform().position();
    std::string best;
    float bestD = 1e9f;
    bool bestBehind = false;
    for (const auto& u : matchState().playerTeam) {
        if (!u) continue;
        const fb::Vec3 p = u->transform().position();
        const bool behind = p.x < b.x - 0.5f;
        const float d = (p - b).length();
        if ((behind && !bestBehind) || (behind == bestBehind && d < bestD)) {
            best = u->name();
            bestD = d;
            bestBehind = behind;
        }
    }
    return best;
}

TEST(DragBot, TwentyMatchesAgainstTheComputerAllEndByTheClock) {
    // A closed-loop bot with a shaky hand plays every turn through the pointer: it drags back from the
    // unit behind the ball, away from the goal's centre, with a few degrees of error and a random pull.
    constexpr int Length = 300; // the match length of a fresh profile
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Match m = Match::open({{"GameTime", Length}}, {}, seed);
        std::mt19937 hand(seed);
        std::uniform_real_distribution<float> error(-0.12f, 0.12f), pull(1.2f, 3.5f);
        int shots = 0;
        while (!matchState().gameIsFinished && m.now() < Length + 30) {
            if (matchState().playersTurn && matchState().humanCanShoot && !matchState().shootHappened &&
                !matchState().goalHappened && m.now() > 1.6) {
                const std::string name = shooter(m);
                const fb::Vec3 u = m.pos(name);
                const fb::Vec3 b = m.ball().transform().position();
                fb::Vec3 d = (b - u).normalized();
                const float a = error(hand);
                d = {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), 0};
                m.drag(name, u - d * pull(hand));
                ++shots;
            }
            m.e().runFrames(5);
        }
        ASSERT_TRUE(matchState().gameIsFinished) << "seed " << seed;
        EXPECT_EQ(m.gc().remainingTime, "00 : 00") << "seed " << seed;
        EXPECT_LE(matchState().playerGoals, matchState().goalLimit) << "seed " << seed;
        EXPECT_LE(matchState().opponentGoals, matchState().goalLimit) << "seed " << seed;
        EXPECT_GT(shots, 3) << "seed " << seed;
        EXPECT_GT(matchState().opponentShoots + matchState().opponentPasses, 3) << "seed " << seed;
    }
}

} // namespace
} // namespace soccertest
