#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soccertest {
namespace {

using fbtest::ScenarioRun;

void assertLeagueAgain(const ScenarioRun& r);

ScenarioRun run(const std::string& name) {
    return fbtest::runScenario("tests/soccer/scenarios/" + name + ".json", 7);
}

int getInt(const ScenarioRun& r, const std::string& what, size_t i = 0) {
    auto v = r.gets(what);
    return v.size() > i ? v[i].get<int>() : -1;
}

bool getBool(const ScenarioRun& r, const std::string& what, size_t i = 0) {
    auto v = r.gets(what);
    return v.size() > i && v[i].get<bool>();
}

TEST(SoccerScenario, AMatchAgainstTheComputerPlayedByDragsToTheMainMenu) {
    ScenarioRun r = run("match_vs_computer");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(getBool(r, "GameController.playersTurn"));
    EXPECT_TRUE(getBool(r, "GameController.shootHappened"));
    EXPECT_EQ(getInt(r, "GameController.playerShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.opponentsTurn"));
    EXPECT_GE(getInt(r, "GameController.opponentShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.gameIsFinished"));
    int mine = getInt(r, "GameController.playerGoals"), theirs = getInt(r, "GameController.opponentGoals");
    ASSERT_FALSE(r.profiles().empty());
    auto profile = r.profiles().back();
    // A win pays 100 soccer coins and counts; a draw or a loss pays nothing.
    EXPECT_EQ(profile.value("PlayerMoney", 0), mine > theirs ? 100 : 0);
    EXPECT_EQ(profile.value("PlayerWins", 0), mine > theirs ? 1 : 0);
    EXPECT_EQ(r.scene()["index"], 1);
}

TEST(SoccerScenario, AQuickTapOnAUnitThatShotBeforeFiresNoShot) {
    // Two players: the first side's unit 4 shoots, the second side answers, and on the first side's next
    // turn a press and a lift in consecutive frames land on unit 4 where it came to rest.
    ScenarioRun r = run("quick_tap");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(getBool(r, "GameController.playersTurn"));
    EXPECT_FALSE(getBool(r, "GameController.shootHappened", 0));
    EXPECT_EQ(getInt(r, "GameController.playerShoots", 0), 1);
    EXPECT_EQ(getInt(r, "GameController.playerPasses"), 0);
    EXPECT_LT(r.gets("Teams/PlayerUnit-4.currentDistance").at(0).get<double>(), 0.75);
    // The turn is still open: a real drag on the same unit shoots.
    EXPECT_TRUE(getBool(r, "GameController.shootHappened", 1));
    EXPECT_EQ(getInt(r, "GameController.playerShoots", 1), 2);
}

TEST(SoccerScenario, AMatchOnOneDeviceLetsBothSidesDragAndWritesNothing) {
    ScenarioRun r = run("match_two_players");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(getInt(r, "GameController.playerShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.opponentsTurn"));
    EXPECT_EQ(getInt(r, "GameController.opponentShoots"), 1);
    EXPECT_TRUE(getBool(r, "GameController.gameIsFinished"));
    auto profile = r.profiles().back();
    EXPECT_FALSE(profile.contains("PlayerMoney"));
    EXPECT_FALSE(profile.contains("PlayerWins"));
    EXPECT_EQ(r.scene()["index"], 1);
}

TEST(SoccerScenario, ACrazyMatchLetsBothSidesShootAtOnce) {
    ScenarioRun r = run("match_crazy");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.gets("GameController.timeStepToAdvanceRound").at(0).get<double>(), 1.0);
    EXPECT_TRUE(getBool(r, "GameController.gameIsFinished"));
    EXPECT_EQ(getInt(r, "GameController.playerShoots"), 2);
    EXPECT_GE(getInt(r, "GameController.opponentShoots") + getInt(r, "GameController.opponentPasses"), 3);
}

/// The UI image colour of the object at `path` in a scene dump.
nlohmann::json colorIn(const nlohmann::json& scene, const std::string& path) {
    const nlohmann::json object = ScenarioRun::objectIn(scene, path);
    for (const auto& c : object["components"])
        if (c["class"] == "Image") return c["fields"]["color"];
    return nullptr;
}

std::vector<bool> bools(const ScenarioRun& r, const std::string& what) {
    std::vector<bool> out;
    for (const auto& v : r.gets(what))
        out.push_back(v.get<bool>());
    return out;
}

TEST(SoccerScenario, TenScoredPenaltiesEndInADrawTwoTenthsOfASecondAfterTheTenthKick) {
    ScenarioRun r = run("penalty_all_scored");
    ASSERT_EQ(r.status, 0) << r.err;
    auto rounds = r.gets("PenaltyModeController.penaltyRound");
    ASSERT_EQ(rounds.size(), 11u);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(rounds[k], k + 1) << "after kick " << k;
    // Every look after kicks 1 to 9 (right after the kick and 3 s later) and 0.05 s after kick 10 sees
    // play going on; 0.25 s after kick 10 the match is over.
    std::vector<bool> finished = bools(r, "GameController.gameIsFinished");
    ASSERT_EQ(finished.size(), 20u);
    EXPECT_EQ(std::count(finished.begin(), finished.end() - 1, true), 0);
    EXPECT_TRUE(finished.back());
    EXPECT_EQ(getInt(r, "GameController.playerGoals"), 5);
    EXPECT_EQ(getInt(r, "GameController.opponentGoals"), 5);
    EXPECT_EQ(r.gets("PenaltyModeController.p1ResultArray").at(0), nlohmann::json::array({1, 1, 1, 1, 1}));
    EXPECT_EQ(r.gets("PenaltyModeController.p2ResultArray").at(0), nlohmann::json::array({1, 1, 1, 1, 1}));
    for (const char* side : {"P1Light", "P2Light"})
        for (int i = 1; i <= 5; ++i) {
            auto c = colorIn(r.scene(), "Canvas/ScoreCard/" + std::string(side) + std::to_string(i));
            ASSERT_TRUE(c.is_array()) << side << i;
            EXPECT_GT(c[1].get<double>(), 0.6) << side << i;
            EXPECT_LT(c[0].get<double>(), 0.4) << side << i;
        }
    // A draw says so on the result panel; its card waits behind the interstitial that is up.
    EXPECT_TRUE(r.object("Canvas/ResultPanel")["active"].get<bool>());
    const nlohmann::json words = r.object("Canvas/ResultPanel/Card/StatusTexture/StatusText");
    EXPECT_EQ(words["components"][1]["fields"]["text"], "Draw");
    EXPECT_FALSE(r.object("Canvas/ResultPanel/Card")["active"].get<bool>());
}

TEST(SoccerScenario, RealPenaltyKicksCountOnlyForTheKickerAndAMissPutsTheBallBack) {
    ScenarioRun r = run("penalty_kicks");
    ASSERT_EQ(r.status, 0) << r.err;
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 3u);
    auto ballAt = [](const nlohmann::json& scene) {
        return ScenarioRun::objectIn(scene, "Ball")["position"];
    };
    // The ball waits on its spot from the start.
    EXPECT_NEAR(ballAt(scenes[0])[0].get<double>(), 5, 1e-3);
    EXPECT_NEAR(ballAt(scenes[0])[1].get<double>(), -1, 1e-3);
    // Kick 1 by "Player" and kick 2 by "Player_2" both go into the same goal: each counts for its
    // kicker only, so only the kicking side's trigger was live.
    EXPECT_EQ(getInt(r, "GameController.playerGoals", 0), 1);
    EXPECT_EQ(getInt(r, "GameController.opponentGoals", 0), 0);
    EXPECT_EQ(getInt(r, "PenaltyModeController.penaltyRound", 0), 2);
    EXPECT_TRUE(getBool(r, "GameController.opponentsTurn"));
    EXPECT_EQ(getInt(r, "GameController.playerGoals", 1), 1);
    EXPECT_EQ(getInt(r, "GameController.opponentGoals", 1), 1);
    EXPECT_EQ(getInt(r, "PenaltyModeController.penaltyRound", 1), 3);
    // Kick 3 misses: the ball rolls off its spot, and is back on it once the kick is recorded.
    EXPECT_GT(std::abs(ballAt(scenes[1])[0].get<double>() - 5) +
                  std::abs(ballAt(scenes[1])[1].get<double>() + 1),
              1);
    EXPECT_EQ(getInt(r, "PenaltyModeController.penaltyRound", 2), 4);
    EXPECT_EQ(r.gets("PenaltyModeController.p1ResultArray").at(0), nlohmann::json::array({1, 0}));
    EXPECT_EQ(r.gets("PenaltyModeController.p2ResultArray").at(0), nlohmann::json::array({1}));
    EXPECT_EQ(getInt(r, "GameController.playerGoals", 2), 1);
    EXPECT_NEAR(ballAt(scenes[2])[0].get<double>(), 5, 1e-3);
    EXPECT_NEAR(ballAt(scenes[2])[1].get<double>(), -1, 1e-3);
    auto red = colorIn(scenes[2], "Canvas/ScoreCard/P1Light2");
    EXPECT_GT(red[0].get<double>(), 0.8);
    EXPECT_LT(red[1].get<double>(), 0.4);
}

TEST(SoccerScenario, TheKeepersHintShowsOnlyWhileThePlayerKeepsGoal) {
    // Looks at kick 1 (the player's), kick 2 (the computer's, kept by the player) and kick 3 (the
    // player's again).
    ScenarioRun r = run("penalty_hint");
    ASSERT_EQ(r.status, 0) << r.err;
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(getInt(r, "PenaltyModeController.penaltyRound", static_cast<size_t>(i)), i + 1);
        EXPECT_EQ(
            ScenarioRun::objectIn(scenes[static_cast<size_t>(i)], "PenaltyHelperArrow")["active"].get<bool>(),
            i == 1)
            << "kick " << i + 1;
    }
}

TEST(SoccerScenario, PauseByKeysAndTheFormationPickerFromThePausePanel) {
    // The script taps the 3D buttons where a finger would on a 540 x 960 screen (its screen_size): the
    // screen points of "P1-newFormationButton", "BtnFormation-03", "BtnFormation-05", "BtnDone" and
    // "ResumeBtn". A moved button breaks the picks below, not this run.
    ScenarioRun r = run("pause_and_picker");
    ASSERT_EQ(r.status, 0) << r.err;
    // P pauses on its press (its release changes nothing) and resumes on the next press; Escape acts
    // on its release only; the clock stands still meanwhile.
    EXPECT_EQ(bools(r, "PauseManager.isPaused"), (std::vector<bool>{true, true, false, false, true, false}));
    auto clock = r.gets("GameController.remainingTime");
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0], clock[1]);
    // "Player 1" on the pause panel opens the picker for the first side; formation 2 (bought) is
    // picked, the locked formation 4 is refused.
    EXPECT_EQ(getInt(r, "IngameFormation.formationChangeRequestID"), 1);
    auto profiles = r.profiles();
    ASSERT_EQ(profiles.size(), 2u);
    for (const auto& p : profiles) {
        EXPECT_EQ(p.value("PlayerFormation", -1), 2);
        EXPECT_FALSE(p.contains("Player2Formation"));
    }
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 2u);
    auto tick = ScenarioRun::objectIn(scenes[0], "Main Camera/FormationPlane/Tick")["position"];
    auto picked = ScenarioRun::objectIn(scenes[0], "Main Camera/FormationPlane/BtnFormation-03")["position"];
    EXPECT_NEAR(tick[0].get<double>(), picked[0].get<double>(), 1e-3);
    EXPECT_NEAR(tick[1].get<double>(), picked[1].get<double>(), 1e-3);
    EXPECT_NEAR(tick[2].get<double>(), picked[2].get<double>() - 1, 1e-3);
    // "Done" closes the picker and "Resume" the pause panel.
    EXPECT_FALSE(ScenarioRun::objectIn(scenes[1], "Main Camera/FormationPlane")["active"].get<bool>());
    EXPECT_FALSE(ScenarioRun::objectIn(scenes[1], "Main Camera/PausePlane")["active"].get<bool>());
}

// A won league match in a phone-sized window with the ads up: the interstitial comes first with the card
// waiting behind it; then the card shows the words, the prize and the balance, and its buttons take a
// finger's tap beside the banners (a covered button would refuse the click). PLAY AGAIN takes the fee
// again and plays the same league; the second result leads on to the soccer menu.
TEST(SoccerScenario, AWonLeagueMatchEndsOnACardClearOfTheAdsWhosePlayAgainPaysTheFeeAgain) {
    ScenarioRun r = run("result_league_again");
    ASSERT_EQ(r.status, 0) << r.err;
    assertLeagueAgain(r);
}

// Screens with less room than the card needs beside both banners: the rectangle banner goes, so every tap
// on the card still lands on it.
TEST(SoccerScenario, OnEveryScreenTheResultCardTakesItsTapsBesideTheBanners) {
    for (const auto& size : {nlohmann::json::array({480, 800}), nlohmann::json::array({720, 1280}),
                             nlohmann::json::array({1080, 1920})}) {
        SCOPED_TRACE(size.dump());
        fbtest::TempFolder dir("soccer-result");
        std::ifstream in(std::string(FB_SOURCE_DIR) + "/tests/soccer/scenarios/result_league_again.json");
        nlohmann::json steps = nlohmann::json::parse(in);
        steps[0] = {{"screen_size", size}};
        std::ofstream(dir.file("s.json")) << steps.dump();
        ScenarioRun r =
            fbtest::runGame("--profile ':memory:' --seed 7 --script '" + dir.file("s.json") + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        assertLeagueAgain(r);
    }
}

void assertLeagueAgain(const ScenarioRun& r) {
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_FALSE(ScenarioRun::objectIn(scenes[0], "Canvas/ResultPanel/Card")["active"].get<bool>());
    EXPECT_TRUE(ScenarioRun::objectIn(scenes[0], "AdsManager/HouseAds/Interstitial")["active"].get<bool>());
    EXPECT_TRUE(ScenarioRun::objectIn(scenes[1], "Canvas/ResultPanel/Card")["active"].get<bool>());
    EXPECT_EQ(r.gets("Canvas/ResultPanel/Card/StatusTexture/StatusText.text").at(0), "You Win");
    EXPECT_EQ(r.gets("Canvas/ResultPanel/Card/Prize.text").at(0), "+150");
    EXPECT_EQ(r.gets("Canvas/ResultPanel/Card/Balance.text").at(0), "Balance 270");
    ASSERT_EQ(r.profiles().size(), 1u);
    EXPECT_EQ(r.profiles()[0].value("PlayerMoney", -1), 220) << "120 + 150 prize - 50 fee";
    auto finished = r.gets("GameController.gameIsFinished");
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_FALSE(finished[1].get<bool>()) << "a new match after PLAY AGAIN";
    EXPECT_EQ(r.gets("Canvas/ResultPanel/Card/StatusTexture/StatusText.text").at(1), "Draw");
    EXPECT_EQ(r.scene()["name"], "Menu-qz");
}

} // namespace
} // namespace soccertest
