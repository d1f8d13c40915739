// The carrom scenario scripts (tests/carrom/scenarios) run through the real game binary, headless, on an
// in-memory profile, and their dumps are checked here.
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using fbtest::ScenarioRun;
using nlohmann::json;

// Adds the carrom script folder to a bare file name. The seed fixes the random draws, such as who
// breaks, so a test that expects a certain opening has to keep its seed.
ScenarioRun runScenario(const std::string& file, unsigned seed) {
    return fbtest::runScenario("tests/carrom/scenarios/" + file, seed);
}

TEST(CarromScenario, AFullPowerBreakAgainstTheComputerScattersThePackAndEndsTheShot) {
    // Seed 2: the first draw of who breaks gives white.
    ScenarioRun r = runScenario("break_against_computer.json", 2);
    // A run that failed has no results worth comparing, so the test stops here and prints the
    // run's error output.
    ASSERT_EQ(r.status, 0) << r.err;
    // Readings of one name come back in the order the script took them. The size is asserted
    // before indexing, because an index past the end would be undefined behaviour rather than a
    // failed check.
    ASSERT_EQ(r.gets("_Play_Controls.WhiteTurn").size(), 2u);
    EXPECT_EQ(r.gets("_Play_Controls.WhiteTurn")[0], true);
    EXPECT_EQ(r.gets("_Play_Controls.IsAI")[0], true);
    EXPECT_EQ(r.gets("_turn_Manager.IsStart")[0], true);
    ASSERT_EQ(r.gets("Striker.canHit").size(), 2u);
    EXPECT_EQ(r.gets("Striker.canHit")[0], false) << "the shot is running";
    EXPECT_EQ(r.gets("Striker.canHit")[1], true) << "the shot has ended";
    // Seen guards the count of moved discs: if the tags changed, no disc would match and the
    // failure would point at the tags instead of at a weak break.
    int moved = 0, seen = 0;
    const json scene = r.scene();
    for (const auto& o : scene["objects"]) {
        if (o["tag"] != "WhiteDisc" && o["tag"] != "BlackDisc") continue;
        ++seen;
        float x = o["position"][0], y = o["position"][1];
        // The whole "or" is the condition of the conditional expression. A disc counts as moved
        // when it is off the board or more than 0.6 from the centre, compared as squares: (0.5,
        // 0.4) gives 0.41, above 0.36, and counts; (0.4, 0.4) gives 0.32 and does not.
        moved += !o["active"].get<bool>() || x * x + y * y > 0.6f * 0.6f ? 1 : 0;
    }
    EXPECT_EQ(seen, 12);
    EXPECT_GE(moved, 6) << "the pack was not scattered";
    // The run is still in the match; the main menu has index 1.
    EXPECT_EQ(scene["index"], 2);
}

// Follows one foul through everything it touches: the popup, the count, the foul flag, the disc
// itself and the striker's place. Each of the paired readings shows the state with the foul
// pending and then after it was settled.
TEST(CarromScenario, AFoulOnOneDevicePutsTheDiscBackAndPassesTheTurn) {
    ScenarioRun r = runScenario("foul_on_one_device.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    auto popups = r.gets("Canvas/TurnPopup/Text.text");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0], "Ann Start");
    EXPECT_EQ(popups[1], "Ben's Turn");
    // The pocketed disc is counted first and taken off the count again when it returns, so the
    // count and the board have to agree at the end.
    auto counts = r.gets("_Play_Controls.NoOfWhiteDiscPocked");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(r.gets("_Play_Controls.IsFaul")[0], true);
    EXPECT_EQ(r.gets("_Play_Controls.IsFaul")[1], false);
    EXPECT_EQ(r.gets("_Play_Controls.BlackTurn")[0], true);
    json disc = r.object("Discs/White1");
    // Reading a field of a null value as a bool would throw, so a disc that is not found stops the
    // test here.
    ASSERT_FALSE(disc.is_null());
    EXPECT_TRUE(disc["active"].get<bool>()) << "the foul returns the pocketed white disc";
    json striker = r.object("Striker");
    EXPECT_NEAR(striker["position"][1].get<float>(), 1.26f, 1e-3)
        << "the striker glided to black's base line";
}

// Checks a match from the first shot to the payout. Who sank what is not recorded directly, so it
// is worked out from the differences between successive readings of the counts, together with
// whose turn it was at each reading.
TEST(CarromScenario, AWholeMatchAgainstTheComputerEndsOnTheResultPanelWithThePayout) {
    // The player's shots are drags through the pointer (the slider, then a pull on the striker); the
    // computer plays its turns by itself. The shots were chosen for this board's physics and seed.
    ScenarioRun r = runScenario("full_match_against_computer.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    auto white = r.gets("_Play_Controls.NoOfWhiteDiscPocked");
    auto black = r.gets("_Play_Controls.NoOfBlackDiscPocked");
    auto turn = r.gets("_Play_Controls.WhiteTurn");
    // The three lists are read side by side by index below, which works only if each reading took
    // all three values.
    ASSERT_EQ(white.size(), black.size());
    ASSERT_EQ(white.size(), turn.size());
    ASSERT_GE(white.size(), 6u);
    int computerSank = 0, playerSank = 0;
    // Starts at 1 because each step compares a reading with the one before. With turns white,
    // black, white and black counts 0, 0, 1, the last step adds 1 to the computer's total.
    for (size_t i = 1; i < white.size(); ++i) {
        int dw = white[i].get<int>() - white[i - 1].get<int>();
        int db = black[i].get<int>() - black[i - 1].get<int>();
        // A stretch that ends with the turn back at white after black's: the computer played it.
        if (turn[i] == true && turn[i - 1] == false) computerSank += db;
        // Credits the player with white discs from a stretch that began on white's turn, wherever
        // the turn went afterwards. White discs that fell in a stretch begun on black's turn are
        // left out, which is why the bound below is 5 although white ends with 6. The differences
        // are net, so a disc given back lowers the total.
        if (turn[i - 1] == true) playerSank += dw;
    }
    EXPECT_GE(computerSank, 1) << "the computer sank discs of its own";
    EXPECT_EQ(white.back(), 6);
    EXPECT_GE(playerSank, 5) << "the player's drags sank the rest";
    // Six would be black's full set, which would have ended the match the other way.
    EXPECT_LT(black.back().get<int>(), 6);
    EXPECT_EQ(r.gets("_Gameplay_UI.IsStopGame")[0], true);
    EXPECT_EQ(r.gets("Canvas/TurnPopup/Text.text")[0], "Finished");
    EXPECT_EQ(r.gets("_Gameplay_UI.Winner")[0], "White");
    // Read once when the result appears and once after the double-reward button, as are the
    // profiles below. The text is the balance after the prize, not the prize alone: 500 + 300 =
    // 800, then 800 + 300 = 1,100.
    auto prize = r.gets("Canvas/ResultPanel/Prize.text");
    ASSERT_EQ(prize.size(), 2u);
    EXPECT_EQ(prize[0], "800") << "500 coins and the 300 prize";
    EXPECT_EQ(prize[1], "1,100") << "the double-reward button pays the prize once more";
    EXPECT_EQ(r.gets("Canvas/ResultPanel/MyCard/Name.text")[0], "Guest_0417");
    EXPECT_EQ(r.gets("Canvas/ResultPanel/OtherCard/Name.text")[0], "Meera");
    auto p = r.profiles();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]["Coins"], 800);
    EXPECT_EQ(p[0]["TotalWins"], 1);
    EXPECT_EQ(p[1]["Coins"], 1100) << "the panel shows the stored balance";
    EXPECT_TRUE(r.object("Canvas/ResultPanel")["active"].get<bool>());
    EXPECT_FALSE(r.object("Canvas/ResultPanel/DoubleReward")["active"].get<bool>()) << "pressable once";
}

// The popups tell the story of this match in order, so their exact number matters as much as their
// text: an extra turn change or a second foul would shift the later entries.
TEST(CarromScenario, ATwoPlayerMatchWithAFoulPassesTheTurnAndPaysTheResult) {
    // Ann's foul and both breaks are real drags; the match is then closed by dropping Ann's discs through
    // a pocket, so that it reaches the result panel whatever the breaks scattered.
    ScenarioRun r = runScenario("two_players_with_foul.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    auto popups = r.gets("Canvas/TurnPopup/Text.text");
    ASSERT_EQ(popups.size(), 5u);
    EXPECT_EQ(popups[0], "Ann Start");
    EXPECT_EQ(popups[1], "FAUL") << "Ann's drag sent the striker into a pocket";
    EXPECT_EQ(popups[2], "Ben's Turn");
    EXPECT_EQ(popups[3], "Ann's Turn") << "Ben's break sank nothing";
    EXPECT_EQ(popups[4], "Finished");
    EXPECT_EQ(r.gets("_Play_Controls.IsFaul")[0], true);
    EXPECT_EQ(r.gets("_Play_Controls.IsFaul")[1], false);
    EXPECT_EQ(r.gets("BlackBreakPoint.IsBreakPointBlack")[0], true);
    auto shots = r.gets("Striker.canHit");
    // Without this check an empty list would let the loop below pass without testing a single
    // shot.
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& s : shots)
        EXPECT_EQ(s, false) << "every drag fired a shot";
    EXPECT_EQ(r.gets("_Gameplay_UI.Winner")[0], "White");
    EXPECT_EQ(r.gets("Canvas/ResultPanel/MyCard/Name.text")[0], "Ann");
    EXPECT_EQ(r.gets("Canvas/ResultPanel/OtherCard/Name.text")[0], "Ben");
    // The last stored profile is the one that holds the payout; 140 less the 100 for the result
    // leaves 40 from before it.
    EXPECT_EQ(r.profiles().back()["Coins"], 140) << "a result on one device adds 100 coins";
    EXPECT_TRUE(r.object("Canvas/ResultPanel")["active"].get<bool>());
}

// Compares readings during the pull with readings after the cancel. Besides the missing shot, the
// turn has to stay usable: the timer goes on and the slider works again.
TEST(CarromScenario, ACancelledAimFiresNothingAndGivesTheSliderBack) {
    ScenarioRun r = runScenario("cancelled_aim.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.gets("_Input_Controls.preparingHit")[0], true);
    // The pull had built up real power, so the cancel is not tested on a mere touch that could not
    // have fired anyway.
    EXPECT_GT(r.gets("_Input_Controls.hitPower")[0].get<float>(), 15);
    EXPECT_EQ(r.gets("_Input_Controls.preparingHit")[1], false);
    EXPECT_EQ(r.gets("Striker.canHit")[0], true) << "no shot";
    EXPECT_EQ(r.gets("WhiteBreakPoint.IsBreakPoint")[0], true);
    EXPECT_EQ(r.gets("_turn_Manager.IsStop")[0], false);
    auto left = r.gets("_turn_Manager.TurnTime");
    // The margin asks for nearly a second of lost time, not just a frame: from 20.0 the second
    // reading must be below 19.1.
    EXPECT_LT(left[1].get<float>(), left[0].get<float>() - 0.9f) << "the timer kept running";
    json striker = r.object("Striker");
    EXPECT_NEAR(striker["position"][0].get<float>(), -1.15f, 1e-4) << "the slider moves the striker again";
    EXPECT_FALSE(r.object("AimLines/Arrow")["active"].get<bool>());
}

// The pointer is still held when the time runs out. The turn has to pass at once, and the release
// that comes later belongs to a turn that is over, so it must not fire the next player's striker.
TEST(CarromScenario, ATimeOutDuringAnAimPassesTheTurnAndTheReleaseFiresNothing) {
    ScenarioRun r = runScenario("timeout_during_aim.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.gets("_Input_Controls.preparingHit")[0], true);
    EXPECT_EQ(r.gets("_Play_Controls.WhiteTurn")[0], true);
    // Each name has its own list, so index 0 here is not the same moment as index 0 above: white
    // had the turn during the aim, black has it after the time-out.
    EXPECT_EQ(r.gets("_Play_Controls.BlackTurn")[0], true);
    // The flag stays set from the time-out until the pointer is released, and the release clears
    // it; otherwise the next player's first real release would be swallowed as well.
    EXPECT_EQ(r.gets("_Input_Controls.IstimeFinish")[0], true);
    EXPECT_EQ(r.gets("_Input_Controls.preparingHit")[1], false);
    EXPECT_EQ(r.gets("Canvas/TurnPopup/Text.text")[0], "Ben's Turn");
    EXPECT_EQ(r.gets("_Input_Controls.IstimeFinish")[1], false) << "the release was swallowed";
    for (const auto& s : r.gets("Striker.canHit"))
        EXPECT_EQ(s, true) << "nothing was shot";
    EXPECT_EQ(r.gets("BlackBreakPoint.IsBreakPointBlack")[0], true);
    EXPECT_NEAR(r.object("Striker")["position"][1].get<float>(), 1.26f, 1e-3);
    EXPECT_FALSE(r.object("AimLines/Arrow")["active"].get<bool>());
}

// Covers the way back after a retry and the way out through the lost panel, with the countdown
// between them.
TEST(CarromScenario, ALostNetworkStopsTheMatchAndCountsDownToTheLostPanel) {
    ScenarioRun r = runScenario("network_lost.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.gets("_Gameplay_UI.IsStopGame")[0], true);
    auto texts = r.gets("Canvas/InternetAlertPanel/Card/WaitText.text");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Please Connect in 12 sec");
    EXPECT_EQ(texts[1], "Please Connect in 0 sec");
    auto later = r.gets("Canvas/InternetAlertPanel/Card/WaitText.text");
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[2], "Please Connect in 0 sec") << "three seconds past the end: never a negative count";
    auto left = r.gets("_turn_Manager.TurnTime");
    // Exact equality is meant: while the match is stopped the turn timer must not lose even one
    // frame.
    EXPECT_EQ(left[0], left[1]) << "the turn timer waits";
    EXPECT_EQ(r.gets("_Gameplay_UI.IsStopGame")[1], false) << "retry once the network is back";
    // The field runs on below zero while the text holds at 0, so three seconds past the end leave
    // -3. The tolerance allows for the countdown moving in frame steps.
    EXPECT_NEAR(r.gets("_Gameplay_UI.WaitForReconnection")[0].get<float>(), -3.0f, 0.02f)
        << "the count itself is not restored by the reconnection";
    auto scenes = r.scenes();
    // The first dump is taken with both panels up, the second after the lost panel's button was
    // pressed.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_TRUE(ScenarioRun::objectIn(scenes[0], "Canvas/InternetAlertPanel")["active"].get<bool>());
    EXPECT_TRUE(ScenarioRun::objectIn(scenes[0], "Canvas/InternetLostPanel")["active"].get<bool>())
        << "fewer than 1 second left";
    EXPECT_EQ(scenes[1]["index"], 1) << "the lost panel's button leads to the main menu";
}

TEST(CarromScenario, AgainstAPlayerWhoNeverShootsTheComputerWinsWithinTenMinutes) {
    // The player lets every turn run out; the computer must still pot its way to the result, in the
    // classic game (its six discs) and in the points game (all thirteen pieces).
    struct Game {
        const char* script;
        // Selects which count proves the end: all pieces off the board in the points game, black's
        // own discs in the classic one.
        bool points;
    };
    // Two scripts with five seeds each make ten full matches, so the computer cannot pass on one
    // lucky break.
    for (Game g : {Game{"idle_player_classic.json", false}, Game{"idle_player_points.json", true}})
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            // Names the script and the seed in a failure message, since the same checks run for
            // each match.
            SCOPED_TRACE(std::string(g.script) + " seed " + std::to_string(seed));
            ScenarioRun r = runScenario(g.script, seed);
            // A failed assertion leaves the whole test, not just this round, so the remaining
            // seeds are not run.
            ASSERT_EQ(r.status, 0) << r.err;
            // The flag is cleared when the result is declared, so a true value here means the
            // match was still going.
            EXPECT_EQ(r.gets("_Play_Controls.once")[0], false) << "no result after ten minutes";
            EXPECT_EQ(r.gets("_Gameplay_UI.Winner")[0], "Black");
            if (g.points)
                EXPECT_EQ(r.gets("_Play_Controls.TotalBallPockedCounter")[0], 13);
            else
                EXPECT_EQ(r.gets("_Play_Controls.NoOfBlackDiscPocked")[0], 6);
        }
}

// The cancelled search leaves its table in the profile. The result must depend on whether a fee
// was paid for this match, not on the table last selected.
TEST(CarromScenario, AWinFromTheCardAfterACancelledSearchPaysNoPrizeAndPlaysTheComputer) {
    // The 5,000 table is picked and its search cancelled before the fee; VS COMPUTER on the card is then
    // won. Nothing was staked: no prize, no 2X, and the opponent is not the last online one.
    ScenarioRun r = runScenario("cancelled_search_then_vs_computer.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.gets("Canvas/Groups/HomeGroup/CarromCard/OnlineNote.text")[0], "Online play is classic")
        << "the card's game type does not reach the online search, and the card says so";
    EXPECT_EQ(r.gets("Canvas/BlackPanel/BlackName.text")[0], "Computer");
    EXPECT_EQ(r.gets("_Gameplay_UI.Winner")[0], "White");
    // The panel shows the balance, here the same 10,000 that the profile holds, so a prize added
    // to only one of them would show up.
    EXPECT_EQ(r.gets("Canvas/ResultPanel/Prize.text")[0], "10,000");
    EXPECT_EQ(r.gets("Canvas/ResultPanel/OtherCard/Name.text")[0], "Computer");
    auto p = r.profiles();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]["Prize_ModeSelected"], 5000) << "the table was looked at";
    EXPECT_EQ(p[0]["Coins"], 10000);
    // The win is still counted although it pays nothing.
    EXPECT_EQ(p[0]["TotalWins"], 1);
    EXPECT_FALSE(r.object("Canvas/ResultPanel/DoubleReward")["active"].get<bool>());
}

TEST(CarromScenario, TheCountsStandOnceTheResultIsDeclared) {
    // White's sixth disc decides the match; two black discs that roll in afterwards leave the board
    // uncounted, on the display too.
    ScenarioRun r = runScenario("result_counts_stand.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    auto winner = r.gets("_Gameplay_UI.Winner");
    // One reading from the declaration and one from after the black discs rolled in; the late
    // discs must not change the winner.
    ASSERT_EQ(winner.size(), 2u);
    EXPECT_EQ(winner[0], "White");
    EXPECT_EQ(winner[1], "White");
    EXPECT_EQ(r.gets("_Play_Controls.NoOfWhiteDiscPocked")[0], 6);
    EXPECT_EQ(r.gets("_Play_Controls.NoOfBlackDiscPocked")[0], 0);
    // The display is checked apart from the counters, because a score text updated on its own
    // would go wrong while the counts above stayed right.
    EXPECT_EQ(r.gets("Canvas/StandardCarromAssets/WhiteScore.text")[0], "6");
    EXPECT_EQ(r.gets("Canvas/StandardCarromAssets/BlackScore.text")[0], "0");
}

} // namespace

// Stands outside the unnamed namespace and can still call runScenario, since names declared there
// are visible in the rest of this source file.
TEST(CarromScenario, TheTutorialBringsTheStrikerBackAfterEveryShotAndEndsOnTheWayToTheMenu) {
    // Five real drags on the striker; each shot ends with the striker back on the base line, the slider
    // on, and the fifth with the "well played" card, whose button leads to the main menu.
    ScenarioRun r = runScenario("tutorial_to_menu.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    auto shots = r.gets("Striker.canHit");
    ASSERT_EQ(shots.size(), 5u);
    for (const auto& s : shots)
        EXPECT_EQ(s, false) << "every drag fired a shot";
    auto placing = r.gets("WhiteBreakPoint.IsBreakPoint");
    ASSERT_EQ(placing.size(), 5u);
    for (const auto& p : placing)
        EXPECT_EQ(p, true) << "the slider is white's again after the shot";
    auto done = r.gets("TutorialCoach.Finished");
    // The fourth and fifth readings together pin the card to the fifth shot, neither earlier nor
    // later.
    ASSERT_EQ(done.size(), 5u);
    EXPECT_EQ(done[3], false);
    EXPECT_EQ(done[4], true) << "the card after the fifth shot";
    EXPECT_EQ(r.scene()["index"], 1) << "the card's button leads to the main menu";
    // The second player's place shows the coach, with no slider of its own and no counts.
    EXPECT_EQ(r.gets("Canvas/BlackPanel/BlackName.text")[0], "Coach");
    EXPECT_EQ(r.gets("Canvas/WhitePanel/WhiteName.text")[0], "You");
    // The first dump still shows the tutorial and is the one to search for its panels; the last is
    // already the main menu.
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_TRUE(ScenarioRun::objectIn(scenes[0], "Canvas/BlackPanel")["active"].get<bool>());
    EXPECT_FALSE(ScenarioRun::objectIn(scenes[0], "Canvas/BlackSlider")["active"].get<bool>());
    // Both score displays have to be off, the classic one and the points one, since hiding just
    // one could leave the other showing counts.
    EXPECT_FALSE(ScenarioRun::objectIn(scenes[0], "Canvas/StandardCarromAssets")["active"].get<bool>());
    EXPECT_FALSE(ScenarioRun::objectIn(scenes[0], "Canvas/CounterAssets")["active"].get<bool>());
}
