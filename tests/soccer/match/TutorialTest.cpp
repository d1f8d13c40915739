#include "soccer/PenaltyFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"

namespace soccertest {
namespace {

bool shown(const fb::Ref<fb::GameObject>& o) {
    return o && o->activeInHierarchy();
}

/// The kicker's shot square at the ball on its spot, as a drag straight back from it would give.
void kick(const Match& m, float dy = 0) {
    m.shoot("PlayerUnit-1", {-2.5f, dy, 0});
}

TEST(Tutorial, TheGuidedKickShowsItsHintAndFinishesTwoSecondsAfterTheBallIsIn) {
    Match m = openTutorial();
    EXPECT_TRUE(m.gc().isTutorial);
    EXPECT_TRUE(matchState().isPenaltyKick);
    fb::Vec3 b = m.ball().transform().position();
    EXPECT_NEAR(b.x, matchState().penaltyKickBallPosition.x, 1e-4);
    EXPECT_NEAR(b.y, matchState().penaltyKickBallPosition.y, 1e-4);
    m.seconds(1.5);
    EXPECT_TRUE(shown(m.gc().tutorial));
    EXPECT_FALSE(shown(m.gc().tutorialCompletePanel));
    EXPECT_TRUE(matchState().playersTurn);
    EXPECT_FALSE(matchState().opponentsTurn);
    // No clock: the controller never writes one.
    EXPECT_EQ(m.gc().remainingTime, "");
    fb::Log::takeNew();
    m.ball().transform().setPosition({13.8f, -3.8f, -0.5f});
    m.ballBody().setVelocity({8, 0, 0});
    m.seconds(0.5);
    EXPECT_TRUE(m.gc().tutorialCompleted);
    EXPECT_TRUE(shown(m.gc().tutorial));
    m.seconds(1.9);
    EXPECT_TRUE(shown(m.gc().tutorialCompletePanel));
    EXPECT_FALSE(shown(m.gc().tutorial));
    EXPECT_TRUE(fb::Log::contains("completecalled"));
    // After the goal's restart the hint stays away.
    m.seconds(4);
    EXPECT_FALSE(shown(m.gc().tutorial));
    m.e()
        .find("Canvas/ToturialCompletePanel/Card/PlayButton")
        ->getComponent<fb::ui::Button>()
        ->onClick.invoke();
    m.e().runFrames(1);
    EXPECT_EQ(m.e().activeScene()->name(), "Menu-qz");
}

TEST(Tutorial, AMissedKickComesBackToThePlayerAndTheComputerNeverActs) {
    // "CounterType" 0 is the crazy mode, which a fresh profile reads: the tutorial still alternates
    // nothing and lets only the player kick.
    for (int counterType : {1, 0}) {
        Match m = openTutorial({{"CounterType", counterType}});
        m.seconds(3.5);
        const fb::Vec3 keeper = m.pos("Opponent-Player-1");
        EXPECT_NEAR(keeper.x, matchState().penaltyKickGKPosition.x, 1e-3);
        // Well wide of the goal.
        kick(m, 1.6f);
        // The turn opens once the kicker has glided back to its spot, a second after the kick is over.
        m.seconds(matchState().timeStepToAdvanceRound + 1.2);
        EXPECT_FALSE(m.gc().tutorialCompleted) << counterType;
        EXPECT_TRUE(matchState().playersTurn) << counterType;
        EXPECT_FALSE(matchState().opponentsTurn) << counterType;
        EXPECT_TRUE(shown(m.gc().tutorial));
        fb::Vec3 b = m.ball().transform().position();
        EXPECT_NEAR(b.x, matchState().penaltyKickBallPosition.x, 0.01f) << counterType;
        EXPECT_NEAR(b.y, matchState().penaltyKickBallPosition.y, 0.01f) << counterType;
        m.seconds(8);
        EXPECT_EQ(matchState().opponentShoots + matchState().opponentPasses, 0) << counterType;
        EXPECT_FLOAT_EQ(m.pos("Opponent-Player-1").y, keeper.y) << counterType;
        EXPECT_FALSE(matchState().gameIsFinished);
    }
}

} // namespace
} // namespace soccertest
