// Leaving a round, and the score board a phone can open.
#include "course/CourseFixture.h"
#include "course/RoundExit.h"
#include "engine/driver/ScenarioDriver.h"

#include <gtest/gtest.h>

#include <sstream>

namespace coursetest {
namespace {

/// A finger's taps on the course scene: each one fails when its control is covered.
struct Finger {
    explicit Finger(fb::Engine& engine) : e(engine) {}
    fb::Engine& e;
    std::ostringstream out, err;
    fb::ScenarioDriver driver{e, out, err};
    // Clicks by scene path, then runs two frames so that the result can be read. A step that fails
    // makes runSteps return non-zero, and the driver's error text goes into the failure message.
    void tap(const std::string& path) {
        ASSERT_EQ(driver.runSteps(nlohmann::json::array({{{"click", path}}, {{"frames", 2}}})), 0)
            << err.str();
    }
    void key(const char* k) {
        ASSERT_EQ(driver.runSteps(nlohmann::json::array({{{"key", k}, {"action", "tap"}}, {{"frames", 2}}})),
                  0)
            << err.str();
    }
    // Looks at the parents too, so a control on a closed panel counts as hidden. The path must
    // exist in the scene.
    bool shown(const std::string& path) const { return e.findPath(path)->activeInHierarchy(); }
    std::string scene() const { return e.activeScene()->name(); }
};

TEST(CourseBoard, MenuAndTheBackKeyAskBeforeTheRoundIsDropped) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    Finger f(*e);
    f.tap("Canvas/TopBar/MenuButton");
    EXPECT_TRUE(f.shown("Canvas/LeaveRound"));
    EXPECT_EQ(f.scene(), "Game");
    f.tap("Canvas/LeaveRound/Card/Stay");
    EXPECT_FALSE(f.shown("Canvas/LeaveRound"));
    f.key("Escape");
    EXPECT_TRUE(f.shown("Canvas/LeaveRound")) << "the back key asks too";
    f.key("Escape");
    EXPECT_FALSE(f.shown("Canvas/LeaveRound")) << "and takes the question back";
    EXPECT_EQ(f.scene(), "Game");
    // The question is opened a third time, by the key, since the second press closed it.
    f.key("Escape");
    f.tap("Canvas/LeaveRound/Card/Leave");
    EXPECT_EQ(f.scene(), "Menu");
}

TEST(CourseBoard, ThePhonesScoresButtonOpensAndClosesTheTotals) {
    auto e = openGame("Acorn Park", {"Ann", "Bo"});
    auto& gm = manager(*e);
    // One call gives the current player, Ann, a stroke value of 2, which the sink then records as
    // the score for this hole.
    gm.SetPlayerStroke();
    gm.SinkBall(0);
    Finger f(*e);
    f.tap("Canvas/TopBar/ScoresButton");
    ASSERT_TRUE(f.shown("Canvas/ScoreBoard"));
    EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Row0/TotalScore"), "2");
    f.tap("Canvas/ScoreBoard/Card/Close");
    EXPECT_FALSE(f.shown("Canvas/ScoreBoard"));
}

TEST(CourseBoard, TheFinalBoardNamesTheWinnerAndCountsDownToTheMenu) {
    // The lowest total wins: Bo's 1 a hole makes 6 over the six holes, against 12 and 18. In the
    // second case three players share 6 and are named together, and a lone player gets no winner's
    // name.
    struct Case {
        std::vector<std::string> names;
        std::vector<int> strokes; // each player's stroke value on every hole
        const char* result;
    } cases[] = {
        {{"Ann", "Bo", "Cy"}, {2, 1, 3}, "Bo wins!"},
        {{"Ann", "Bo", "Cy", "Di"}, {1, 3, 1, 1}, "Ann, Cy and Di tie!"},
        {{}, {0}, "Round complete!"},
    };
    for (const Case& c : cases) {
        auto e = openGame("Acorn Park", c.names, !c.names.empty());
        auto& gm = manager(*e);
        Finger f(*e);
        for (int hole = 0; hole < gm.holeCount; ++hole)
            for (size_t i = 0; i < gm.players.size(); ++i) {
                // Set again for each hole, because moving on resets the stroke values to zero.
                // Sinking the last player's ball is what moves the round on.
                gm.players[i].curStroke = c.strokes[i];
                gm.SinkBall(static_cast<int>(i));
            }
        ASSERT_TRUE(gm.courseFinished);
        e->runFrames(2);
        EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Footer"), c.result);
        EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Countdown"), "Back to the menu in 10");
        EXPECT_FALSE(f.shown("Canvas/ScoreBoard/Card/Close")) << "the final board stays";
        // About 6.5 seconds of the ten are left, and the countdown shows the started second, 7.
        e->runSeconds(3.5);
        EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Countdown"), "Back to the menu in 7");
        for (size_t i = 0; i < gm.players.size(); ++i)
            EXPECT_EQ(text(*e, "Canvas/ScoreBoard/Card/Row" + std::to_string(i) + "/TotalScore"),
                      std::to_string(c.strokes[i] * gm.holeCount));
    }
    // Once the course is over MENU leaves at once: nothing is left to lose.
    auto e = openGame("Acorn Park", {"Ann"}, false);
    // Acorn Park has six holes, so this finishes the course for the one player.
    for (int hole = 0; hole < 6; ++hole)
        manager(*e).SinkBall(0);
    e->findObjectOfType<course::RoundExit>()->Ask();
    e->runFrames(1);
    EXPECT_EQ(e->activeScene()->name(), "Menu");
}

} // namespace
} // namespace coursetest
