/*
 * Checks the result panel against the match state it reports. One test plays a short match to its
 * end and compares the panel's texts with the counters; the other opens the panel by hand and
 * compares its flag images with the chosen teams.
 */
#include "soccer/SoccerFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "soccer/match/GameSummaryManager.h"

namespace soccertest {
namespace {

using soccer::GameSummaryManager;

std::string text(const fb::Ref<fb::GameObject>& o) {
    return o->getComponent<fb::ui::Text>()->text;
}

TEST(Summary, TheResultPanelShowsTheFinishedMatchsCounts) {
    // Two players on one device: nobody shoots but the test.
    Match m = Match::open({{"GameTime", 8}, {"GameMode", 1}});
    m.settle();
    // A drag of 1.5 gives 9 × 1.5 × 1.2 = 16.2, above the 15 that splits shots from passes.
    m.shoot("PlayerUnit-2", {-1.5f, 0, 0});
    m.seconds(1);
    // Sends the ball into the goal directly, so the one goal does not depend on the shot's aim.
    m.ball().transform().setPosition({13.8f, -3.8f, -0.5f});
    m.ballBody().setVelocity({8, 0, 0});
    m.seconds(8);
    ASSERT_TRUE(matchState().gameIsFinished);
    ASSERT_TRUE(m.gc().gameStatusPlane->activeInHierarchy());
    auto& sm = *m.e().findObjectOfType<GameSummaryManager>();
    EXPECT_EQ(matchState().playerGoals, 1);
    EXPECT_EQ(text(sm.uiP1Goals), "1");
    EXPECT_EQ(text(sm.uiP2Goals), std::to_string(matchState().opponentGoals));
    EXPECT_EQ(text(sm.uiP1Shoots), std::to_string(matchState().playerShoots));
    EXPECT_EQ(text(sm.uiP1Pass), std::to_string(matchState().playerPasses));
    EXPECT_EQ(text(sm.uiP2Shoots), std::to_string(matchState().opponentShoots));
    EXPECT_EQ(text(sm.uiP1ShootsToGate), std::to_string(matchState().playerShootToGate));
    EXPECT_EQ(text(sm.uiP2ShootsToGate), std::to_string(matchState().opponentShootToGate));
    EXPECT_EQ(matchState().playerShoots + matchState().playerPasses, 1);
}

TEST(Summary, TheSecondFlagIsTheComputersTeamInATournamentElsePlayerTwos) {
    for (int tournament : {0, 1}) {
        Match m = Match::open(
            {{"PlayerFlag", 2}, {"Player2Flag", 3}, {"OpponentFlag", 5}, {"IsTournament", tournament}});
        m.seconds(0.2);
        // Looked up before the panel is activated, unlike in the test above.
        auto& sm = *m.e().findObjectOfType<GameSummaryManager>(true);
        m.gc().gameStatusPlane->setActive(true);
        m.e().runFrames(1);
        auto sprite = [](const fb::Ref<fb::GameObject>& o) {
            return o->getComponent<fb::ui::Image>()->sprite;
        };
        // Counted before the lines below index the flags themselves.
        EXPECT_EQ(sm.availableFlags.made(), 2) << "only the two flags shown";
        EXPECT_EQ(sprite(sm.uiP1Flag), sm.availableFlags[2]);
        // The three teams differ, so a flag taken from the wrong key would show.
        EXPECT_EQ(sprite(sm.uiP2Flag), sm.availableFlags[tournament ? 5 : 3]) << tournament;
    }
}

} // namespace
} // namespace soccertest
