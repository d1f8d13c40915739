/*
 * Checks how a league is entered: a press counts the fee down on the screen, and only at the end
 * is the fee taken, the league stored in the profile and the match opened. Until then the profile
 * keeps the old balance, so leaving costs nothing. The tests run frames or seconds to land before
 * or after that moment, then compare the label, the stored keys and the scene. Most use the
 * leagues helper, which puts a chosen fee on the second league.
 */
#include "soccer/MenuFixture.h"

#include "engine/input/Input.h"
#include "soccer/tournament/LeagueController.h"
#include "soccer/tournament/LeagueProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace soccertest {
namespace {

/// The leagues screen with a test league at the fee given, the shipped buttons left as they are.
std::unique_ptr<fb::Engine> leagues(int balance, int fee, std::map<std::string, int> keys = {}) {
    // The balance given replaces any PlayerMoney among the keys.
    keys["PlayerMoney"] = balance;
    auto e = menuEngine(keys);
    open(*e, "Leagues");
    // The fields are changed after the screen has opened, so a press has to read them at that
    // time. The prize of 140 and the length of 95 must turn up in the profile after an entry.
    auto* lp = e->findPath("Canvas/League2")->getComponent<soccer::LeagueProperties>();
    lp->leagueEntryfee = fee;
    lp->leaguePrize = 140;
    lp->leagueDuration = 95;
    return e;
}

TEST(Leagues, TheShippedLadderStartsFreeAndRises) {
    auto e = menuEngine({{"PlayerMoney", 30}});
    open(*e, "Leagues");
    // Starting at -1 lets the free first league pass the strict comparison, as 0 is greater than
    // -1.
    int lastFee = -1, lastPrize = -1, lastLength = -1;
    for (int id = 1; id <= 4; ++id) {
        std::string path = "Canvas/League" + std::to_string(id);
        auto* lp = e->findPath(path)->getComponent<soccer::LeagueProperties>();
        ASSERT_NE(lp, nullptr) << id;
        if (id == 1) {
            EXPECT_EQ(lp->leagueEntryfee, 0) << "the first league is free";
        }
        EXPECT_GT(lp->leagueEntryfee, lastFee) << id;
        EXPECT_GT(lp->leaguePrize, lastPrize) << id;
        EXPECT_GT(lp->leagueDuration, lastLength) << id;
        lastFee = lp->leagueEntryfee, lastPrize = lp->leaguePrize, lastLength = lp->leagueDuration;
        EXPECT_EQ(textAt(*e, path + "/EntryFee"), "Entry fee: " + std::to_string(lp->leagueEntryfee));
        EXPECT_EQ(textAt(*e, path + "/Prize"), "Prize: " + std::to_string(lp->leaguePrize));
        EXPECT_EQ(textAt(*e, path + "/Duration"), "Duration: " + std::to_string(lp->leagueDuration) + " Sec");
    }
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "30");
}

TEST(Leagues, AnAffordableLeagueCountsTheFeeDownAndOpensTheMatch) {
    auto e = leagues(50, 50, {{"IsLeague", 0}});
    ASSERT_TRUE(tap(*e, "Canvas/League2"));
    std::set<std::string> shown;
    bool whole = true;
    // The 85 frames end just before the match opens: the label has reached 0, but the fee is not
    // yet taken.
    for (int f = 0; f < 85; ++f) {
        e->runFrames(1);
        std::string t = textAt(*e, "Canvas/PlayerMoney/Amount");
        shown.insert(t);
        // Only digits may show on the way down, so no minus sign, no fraction and no empty label.
        whole = whole && !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    }
    EXPECT_TRUE(whole);
    // More than ten different texts prove that the amount runs down instead of jumping from 50 to
    // 0.
    EXPECT_GT(shown.size(), 10u);
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "0");
    EXPECT_EQ(sceneName(*e), "Leagues");
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 50) << "the fee is taken as the match opens";
    EXPECT_EQ(e->profile().getInt("IsLeague", -1), 0);
    e->runSeconds(0.2);
    EXPECT_EQ(sceneName(*e), "Game-qz");
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 0);
    EXPECT_EQ(e->profile().getInt("IsLeague", -1), 1);
    EXPECT_EQ(e->profile().getInt("LeaguePrize", -1), 140);
    EXPECT_EQ(e->profile().getInt("LeagueID", -1), 2);
    EXPECT_EQ(e->profile().getInt("LeagueDuration", -1), 95);
    EXPECT_EQ(e->profile().getInt("LeagueEntryFee", -1), 50);
}

TEST(Leagues, LeavingDuringTheCountDownTakesNothing) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "BACK");
        auto e = leagues(100, 50);
        ASSERT_TRUE(tap(*e, "Canvas/League2"));
        // Half a second is in the middle of the count down.
        e->runSeconds(0.5);
        if (escape) {
            e->input().keyEvent(fb::Key::Escape, true);
            e->runFrames(2);
        } else {
            ASSERT_TRUE(tap(*e, "Canvas/Back"));
            // BACK waits a second before it leaves, while Escape above needs just two frames. With
            // the half second before, 1.6 seconds have passed, enough for an entry to be paid in
            // the other tests, so the press must also stop the payment.
            e->runSeconds(1.1);
        }
        EXPECT_EQ(sceneName(*e), "Config-qz");
        EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 100);
        EXPECT_FALSE(e->profile().hasKey("IsLeague"));
    }
}

TEST(Leagues, ARefusalSaysWhatTheLeagueNeedsAndAFreeLeagueIsAlwaysTaken) {
    auto e = leagues(49, 1250);
    ASSERT_TRUE(tap(*e, "Canvas/League2"));
    e->runSeconds(2);
    EXPECT_EQ(sceneName(*e), "Leagues");
    EXPECT_FALSE(e->profile().hasKey("IsLeague"));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 49);
    // The message names the fee and the missing part, 1250 - 49 = 1201, both with separators.
    EXPECT_EQ(textAt(*e, "Canvas/Message"), "This league needs 1,250 coins: 1,201 more");

    // A fee of 0 is more than a balance of -30, so a plain comparison would refuse it. The free
    // league must be taken all the same and leave the balance as it was.
    for (int balance : {0, -30}) {
        auto free = leagues(balance, 0);
        ASSERT_TRUE(tap(*free, "Canvas/League2"));
        free->runSeconds(1.6);
        EXPECT_EQ(sceneName(*free), "Game-qz") << balance;
        EXPECT_EQ(free->profile().getInt("PlayerMoney", -1), balance);
    }
}

// The fee is checked and taken against the stored balance when it is paid: coins another game on the same
// profile added or spent since the screen opened count.
TEST(Leagues, TheFeeGoesByTheStoredBalanceWhenItIsPaid) {
    auto e = leagues(50, 50);
    ASSERT_TRUE(tap(*e, "Canvas/League2"));
    // Stored during the count down: 80 - 50 leaves 30, where the balance at the press would have
    // left 0.
    e->profile().setInt("PlayerMoney", 80);
    e->runSeconds(1.6);
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 30);
    EXPECT_EQ(e->profile().getInt("IsLeague", -1), 1);

    auto poor = leagues(50, 50);
    ASSERT_TRUE(tap(*poor, "Canvas/League2"));
    // The press was affordable but the payment is not, so the entry is dropped, nothing is taken
    // and the label returns to the stored 20.
    poor->profile().setInt("PlayerMoney", 20);
    poor->runSeconds(2);
    EXPECT_EQ(sceneName(*poor), "Leagues");
    EXPECT_EQ(poor->profile().getInt("PlayerMoney", -1), 20);
    EXPECT_FALSE(poor->profile().hasKey("IsLeague"));
    EXPECT_EQ(textAt(*poor, "Canvas/PlayerMoney/Amount"), "20");
}

// 20,000,001 is beyond 16,777,216, above which a float no longer holds every whole number, so a
// count down in floats could end on a wrong amount. The other cases use the largest int, as
// balance and as fee.
TEST(Leagues, TheCountDownEndsExactlyOnTheBalanceAtAnySize) {
    struct Case {
        int balance, fee;
        const char* last;
    } cases[] = {
        {20000001, 50, "19,999,951"}, {2147483647, 1, "2,147,483,646"}, {2147483647, 2147483647, "0"}};
    for (const Case& c : cases) {
        auto e = leagues(c.balance, c.fee);
        ASSERT_TRUE(tap(*e, "Canvas/League2"));
        long long previous = c.balance;
        bool falling = true;
        for (int f = 0; f < 80; ++f) {
            e->runFrames(1);
            std::string t = textAt(*e, "Canvas/PlayerMoney/Amount");
            // The separators must go first, as stoll stops at a comma and would read 19,999,951 as
            // 19.
            t.erase(std::remove(t.begin(), t.end(), ','), t.end());
            long long v = std::stoll(t);
            // The amount may never rise, nor drop below the balance less the fee.
            falling = falling && v <= previous && v >= static_cast<long long>(c.balance) - c.fee;
            previous = v;
        }
        EXPECT_TRUE(falling) << c.balance;
        EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), c.last) << c.balance;
    }
}

TEST(Leagues, ASecondPressIsIgnored) {
    // 120 would pay the fee of 50 twice, and League1 is free, so only the ignored presses can
    // explain a balance of 70 and league 2.
    auto e = leagues(120, 50);
    ASSERT_TRUE(tap(*e, "Canvas/League2"));
    e->runSeconds(0.2);
    ASSERT_TRUE(tap(*e, "Canvas/League2"));
    ASSERT_TRUE(tap(*e, "Canvas/League1"));
    e->runSeconds(1.5);
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 70);
    EXPECT_EQ(e->profile().getInt("LeagueID", -1), 2);
}

TEST(Leagues, BackAndEscapeReturnToTheSetUp) {
    auto e = leagues(10, 50);
    ASSERT_TRUE(tap(*e, "Canvas/Back"));
    // BACK takes a second, so the screen is still open at 0.9 and gone at 1.1.
    e->runSeconds(0.9);
    EXPECT_EQ(sceneName(*e), "Leagues");
    e->runSeconds(0.2);
    EXPECT_EQ(sceneName(*e), "Config-qz");

    auto esc = leagues(10, 50);
    esc->input().keyEvent(fb::Key::Escape, true);
    esc->runFrames(2);
    EXPECT_EQ(sceneName(*esc), "Config-qz");
}

} // namespace
} // namespace soccertest
