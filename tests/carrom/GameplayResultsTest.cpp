/*
 * Carries matches to their result and beyond, and checks the payout, the rematch exchange, the
 * network watch and the panels on show. The result tests store balances and stakes in the profile,
 * end the match through finish(), and read back the profile, the texts and which canvas objects
 * are active. Where chance decides, the device's random numbers are reseeded just before the draw
 * with a seed found by search. Many delays are checked from both sides, by stopping just short of
 * the moment and then running just past it.
 */
#include "carrom/CarromFixture.h"

#include "carrom/CarromArt.h"
#include "carrom_flow/Matching.h"
#include "carrom_flow/MenuStandIn.h"
#include "carrom_flow/ResultBadge.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Clickable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "kit/MenuArt.h"
#include "services/BalanceLabel.h"

#include <optional>

using carrom::GameplayUi;
using carromtest::Match;

namespace {

/// A seed whose first draw of range(0, 100) satisfies `want`.
uint32_t seedForDraw(const std::function<bool(int)>& want) {
    // Tries seeds in turn and has no upper limit, so a condition that no draw can meet would loop
    // forever. Only the first draw after seeding is controlled: reseed as close to the draw as
    // possible.
    for (uint32_t s = 1;; ++s) {
        fb::Random r(s);
        if (want(r.range(0, 100))) return s;
    }
}

// Parents count too, so a panel inside a hidden one is not active. An object that does not exist
// also gives false; the result does not tell the two apart.
bool active(const Match& m, const std::string& path) {
    fb::GameObject* o = m.e().findPath(path);
    return o && o->activeInHierarchy();
}

// Calls the button directly, without the pointer, but first demands that the player could see it.
// A failed assertion returns from this helper and not from the test.
void click(const Match& m, const std::string& path) {
    fb::GameObject* o = m.e().findPath(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->getComponent<fb::ui::Button>()->click();
}

/// Ends the match with `winner` and runs until the result panel is up.
void finish(const Match& m, const std::string& winner) {
    // The winner must be set before ResultCall, which starts the delay to the panel. The panel
    // comes at 3 seconds, so callers go on 0.05 seconds after it appeared.
    m.ui().Winner = winner;
    m.ui().ResultCall();
    m.e().runSeconds(3.05);
    ASSERT_TRUE(m.ui().ResultPanel->activeSelf());
}

// The marker tells an unset reference from a label that is merely empty.
std::string text(const fb::Ref<fb::ui::Text>& t) {
    return t ? t->text : std::string("<none>");
}

// --- Payout --------------------------------------------------------------------------------------------

TEST(Results, ThePayoutFollowsTheWinnerAndTheKindOfMatch) {
    // A win over the computer adds the stake, 500 + 300 = 800; on one device a fixed 100 is added
    // whoever wins, 500 + 100 = 600. With no stored balance the count starts from 100, which gives
    // 400 and 200.
    struct Row {
        const char* winner;
        bool ai;
        std::optional<int> balance;
        int stored;
        const char* shown; ///< the coin figure on the result panel
        bool doubleButton;
        int wins;
        const char* mine;
        const char* theirs;
    } rows[] = {
        {"White", true, 500, 800, "800", true, 1, "Win", "Loss"},
        {"Black", true, 500, 500, "500", false, 0, "Loss", "Win"}, // the stored balance, not balance + prize
        {"White", true, std::nullopt, 400, "400", true, 1, "Win", "Loss"},
        {"White", false, 500, 600, "+100", false, 0, "Win", "Loss"},
        {"Black", false, 500, 600, "+100", false, 0, "Loss", "Win"},
        {"Black", false, std::nullopt, 200, "+100", false, 0, "Loss", "Win"},
    };
    for (const auto& r : rows) {
        // The stake is stored for the one-device rows as well; their payout of 100 shows that it
        // plays no part there.
        std::map<std::string, int> keys{{"MatchStake", 300}};
        // The key is left out rather than set to 0, because a profile without a balance starts
        // from a default.
        if (r.balance) keys["Coins"] = *r.balance;
        Match m = Match::open(r.ai ? scenes::buildMatchAI : scenes::buildMatchLocal, 0, keys);
        finish(m, r.winner);
        std::string row = std::string(r.winner) + (r.ai ? " against the computer" : " on one device");
        EXPECT_EQ(m.e().profile().getInt("Coins", -1), r.stored) << row;
        EXPECT_EQ(text(m.ui().payout.R_PrizeText), r.shown) << row;
        EXPECT_EQ(active(m, "Canvas/ResultPanel/DoubleReward"), r.doubleButton) << row;
        EXPECT_EQ(m.e().profile().getInt("TotalWins", 0), r.wins) << row;
        // Gives the animators time to enter the state for this result before it is read.
        m.e().runFrames(2);
        // rfind with position 0 finds the word only at the very start, so this accepts any state
        // name that begins with it.
        EXPECT_EQ(m.ui().MyPlayer_ResultAnimator->currentState().rfind(r.mine, 0), 0u)
            << row << ": " << m.ui().MyPlayer_ResultAnimator->currentState();
        EXPECT_EQ(m.ui().OtherPlayer_ResultAnimator->currentState().rfind(r.theirs, 0), 0u) << row;
        // The device's player losing to the computer hears the loss clip; any other result the fanfare.
        const bool lost = r.ai && std::string(r.winner) != "White";
        EXPECT_EQ(m.plays(fb::SoundBank::WinFanfare), lost ? 0 : 1) << row;
        EXPECT_EQ(m.plays(fb::SoundBank::LoseTone), lost ? 1 : 0) << row;
    }
}

TEST(Results, PayoutsAndCountsNearTheTopSaturateInsteadOfWrapping) {
    // INT32_MAX - 100 + 300 would pass the top by 200 and must stop at INT32_MAX, as must a win
    // count already there. The last row shows that a negative stake takes nothing away while the
    // win still counts.
    struct Row {
        bool ai;
        const char* winner;
        std::map<std::string, int> keys;
        int coins, wins;
    } rows[] = {
        {true,
         "White",
         {{"Coins", INT32_MAX - 100}, {"MatchStake", 300}, {"TotalWins", INT32_MAX}},
         INT32_MAX,
         INT32_MAX},
        {false, "Black", {{"Coins", INT32_MAX - 50}}, INT32_MAX, 0},
        {true, "White", {{"Coins", 500}, {"MatchStake", -300}}, 500, 1}, // a negative prize pays 0
    };
    for (const auto& r : rows) {
        Match m = Match::open(r.ai ? scenes::buildMatchAI : scenes::buildMatchLocal, 0, r.keys);
        finish(m, r.winner);
        EXPECT_EQ(m.e().profile().getInt("Coins"), r.coins);
        EXPECT_EQ(m.e().profile().getInt("TotalWins"), r.wins);
        // The one-device panel shows the amount won, not the balance, so this comparison holds
        // only against the computer.
        if (r.ai) {
            EXPECT_EQ(text(m.ui().payout.R_PrizeText), services::BalanceLabel::withSeparators(r.coins));
        }
    }
}

TEST(Results, TheDoubleRewardPaysThePrizeOnceMoreAndShowsTheStoredBalance) {
    Match m = Match::open(scenes::buildMatchAI, 0, {{"Coins", 500}, {"MatchStake", 300}});
    finish(m, "White");
    EXPECT_EQ(m.e().profile().getInt("Coins"), 800);
    // Changes the stored balance behind the match's back. Doubling must start from the stored 850
    // and reach 1150; starting from the 800 seen at the result would give 1100 and lose the gift.
    m.e().profile().addInt("Coins", 50); // a gift claimed meanwhile in another process
    click(m, "Canvas/ResultPanel/DoubleReward");
    EXPECT_EQ(m.e().profile().getInt("Coins"), 1150);
    EXPECT_EQ(text(m.ui().payout.R_PrizeText), "1,150");
    EXPECT_EQ(m.ui().payout.whitePrizeCoins, 1150);
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/DoubleReward")) << "pressable once";
    // The button is hidden by now, so the handler is called directly: it has to refuse repeats by
    // itself.
    for (int i = 0; i < 30; ++i)
        m.ui().Reward2xCoins();
    EXPECT_EQ(m.e().profile().getInt("Coins"), 1150);
    EXPECT_EQ(text(m.ui().payout.R_PrizeText), "1,150");

    // Nothing to double after a loss, on one device, or before the result.
    const std::pair<fb::SceneBuilder, const char*> others[] = {{scenes::buildMatchAI, "Black"},
                                                               {scenes::buildMatchLocal, "White"}};
    for (const auto& [builder, winner] : others) {
        Match other = Match::open(builder, 0, {{"Coins", 500}, {"MatchStake", 300}});
        other.ui().Reward2xCoins();
        finish(other, winner);
        // Read after the result because a one-device win has just paid its own 100; what matters
        // is that the next call adds nothing to it.
        const int stored = other.e().profile().getInt("Coins");
        other.ui().Reward2xCoins();
        EXPECT_EQ(other.e().profile().getInt("Coins"), stored) << winner;
    }
}

// The prize comes from MatchStake alone. With that key absent the balance stays at 1000, although
// Prize_ModeSelected holds 5000.
TEST(Results, AMatchWithoutAStakePaysNoPrizeOffersNo2XAndPlaysTheComputer) {
    // The menu's card opens the match straight after a table was looked at and its search cancelled:
    // the table's prize and the last opponent's name are stored, but no fee was taken.
    Match m = Match::open(scenes::buildMatchAI, 0, {{"Coins", 1000}, {"Prize_ModeSelected", 5000}},
                          [](fb::Engine& e) { e.profile().setString("OnlinePlayer2Name", "Meera"); });
    // The stored opponent name is passed over because there is no stake; with a stake the same key
    // is shown on the card.
    EXPECT_EQ(text(m.ui().hud.OtherPlayerNameText), "Computer");
    finish(m, "White");
    EXPECT_EQ(m.e().profile().getInt("Coins"), 1000);
    EXPECT_EQ(m.e().profile().getInt("TotalWins"), 1) << "a win all the same";
    EXPECT_EQ(text(m.ui().payout.R_PrizeText), "1,000");
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/DoubleReward"));
    m.ui().Reward2xCoins();
    EXPECT_EQ(m.e().profile().getInt("Coins"), 1000);
    EXPECT_EQ(text(m.ui().R_otherName), "Computer");
}

TEST(Results, TheStakeIsTakenByTheMatchAndKeptForItsRematchOnly) {
    Match m = Match::open(scenes::buildMatchAI, 0, {{"Coins", 500}, {"MatchStake", 300}});
    // Removing the key at once keeps the stake from paying out again in a later match that was
    // opened without one.
    EXPECT_FALSE(m.e().profile().hasKey("MatchStake")) << "taken when the match opened";
    // The profile no longer holds the stake here, so the replay itself has to carry it across the
    // reload. The final 800 is 500 + 300, which proves that it arrived.
    m.ui().WaiteFOrReplay(); // the rematch reloads the scene
    m.e().runFrames(2);
    finish(m, "White");
    EXPECT_EQ(m.e().profile().getInt("Coins"), 800) << "the rematch plays for the same stake";
    EXPECT_FALSE(m.e().profile().hasKey("MatchStake"));
}

TEST(Results, TheComputerOpponentHasANameWhenTheSearchLeftNone) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    EXPECT_EQ(text(m.ui().hud.OtherPlayerNameText), "Computer");
    finish(m, "Black");
    EXPECT_EQ(text(m.ui().R_otherName), "Computer");
    EXPECT_FALSE(m.e().profile().hasKey("OnlinePlayer2Name")) << "shown, not stored";
    Match local = Match::open(scenes::buildMatchLocal, 0);
    EXPECT_EQ(text(local.ui().hud.OtherPlayerNameText), "Player2");
}

TEST(Results, TheCardsShowTheNamesAndTheWinnersRibbon) {
    Match ai = Match::open(scenes::buildMatchAI, 0, {}, [](fb::Engine& e) {
        // The keys argument takes integers only, so the names are written in the tweak. It runs
        // before any component wakes, early enough for the match to read them.
        e.profile().setString("OnlinePlayer1Name", "Guest_0312");
        e.profile().setString("OnlinePlayer2Name", "Meera");
        e.profile().setInt("MatchStake", 300); // opened by the search that found Meera
    });
    EXPECT_EQ(text(ai.ui().hud.MyPlayerNameText), "Guest_0312");
    EXPECT_EQ(text(ai.ui().hud.OtherPlayerNameText), "Meera");
    finish(ai, "Black");
    ai.e().runFrames(2);
    EXPECT_EQ(text(ai.ui().R_myPlayerName), "Guest_0312");
    EXPECT_EQ(text(ai.ui().R_otherName), "Meera");
    auto& other = *ai.obj("Canvas/ResultPanel/OtherCard").getComponent<carrom::ResultBadge>();
    auto& mine = *ai.obj("Canvas/ResultPanel/MyCard").getComponent<carrom::ResultBadge>();
    EXPECT_EQ(other.Label->text, "WINNER");
    EXPECT_TRUE(other.Ribbon->gameObject().activeSelf());
    EXPECT_EQ(mine.Label->text, "LOST");

    // Opening a second match replaces the static instance that ui() reads, even when called
    // through the first match. All checks on the first one therefore come before this line.
    Match local = Match::open(scenes::buildMatchLocal, 0);
    EXPECT_EQ(text(local.ui().hud.MyPlayerNameText), "Player1");
    EXPECT_EQ(text(local.ui().hud.OtherPlayerNameText), "Player2");
    finish(local, "White");
    EXPECT_EQ(text(local.ui().R_myPlayerName), "Player1");
    EXPECT_EQ(text(local.ui().R_otherName), "Player2");
}

TEST(Results, PicturesComeFromTheMenuAndTheSearchWhileTheyStillExist) {
    // Two different avatars, so swapping the two sides would fail the test.
    auto mine = kit::art::avatar(1), found = kit::art::avatar(5);
    {
        // The search publishes itself when it starts: it is made before the match's objects here.
        auto withSearch = [&](fb::Engine& e) {
            e.create("Search").addComponent<carrom::Matching>().tempOtherPlayerSprite = found;
            e.create("Menu").addComponent<MenuStandIn>().DpSprite = mine;
            scenes::buildMatchAI(e);
        };
        Match m = Match::open(withSearch, 0, {{"FirstTime", 1}, {"FisrtPlay", 1}});
        EXPECT_EQ(m.ui().hud.MyPlayer_ProfilePic->sprite, mine);
        EXPECT_EQ(m.ui().hud.OtherPlayer_ProfilePic->sprite, found);
        finish(m, "White");
        EXPECT_EQ(m.ui().R_mypic->sprite, mine);
        EXPECT_EQ(m.ui().R_Otherpic->sprite, found);
    }
    // Without them (the usual case once the menu's scene is gone) the scene's pictures stay.
    Match plain = Match::open(scenes::buildMatchAI, 0);
    // The first match went out of scope above, and its search and menu objects with it, so nothing
    // supplies other pictures now.
    EXPECT_EQ(plain.ui().hud.MyPlayer_ProfilePic->sprite, kit::art::playerAvatar());
    EXPECT_NE(plain.ui().hud.OtherPlayer_ProfilePic->sprite, found);
    finish(plain, "White");
    EXPECT_EQ(plain.ui().R_mypic->sprite, kit::art::playerAvatar());
}

// --- Rematch ---------------------------------------------------------------------------------------------

TEST(Rematch, AnAcceptedRequestShowsTheMatchingPanelAndReloadsTheScene) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    finish(m, "White");
    // Seeded after the result is up, so draws made on the way there cannot use up the chosen one.
    // A draw of 30 or more is an acceptance.
    m.e().device().random().seed(seedForDraw([](int d) { return d >= 30; }));
    GameplayUi* before = &m.ui();
    click(m, "Canvas/ResultPanel/RematchButton");
    EXPECT_TRUE(active(m, "Canvas/ResultPanel/MyRequest"));
    // Counted from the press, the matching panel comes at 2 seconds and the loading panel 3
    // seconds later, at 5. The pauses stop at 1.95, 2.05, 4.95 and 5.05 to bracket both, and the
    // last 1.1 seconds cover the reload.
    m.e().runSeconds(1.95);
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/AgainMatchingPanel"));
    m.e().runSeconds(0.1);
    EXPECT_TRUE(active(m, "Canvas/ResultPanel/AgainMatchingPanel"));
    m.e().runSeconds(2.9);
    EXPECT_FALSE(active(m, "Canvas/LoadingPanel"));
    m.e().runSeconds(0.1);
    EXPECT_TRUE(active(m, "Canvas/LoadingPanel"));
    m.e().runSeconds(1.1);
    // The reload destroys the old interface object and makes another, so the instance is checked
    // before ui() dereferences it.
    ASSERT_TRUE(GameplayUi::Instance1);
    EXPECT_NE(&m.ui(), before) << "the scene opened anew";
    EXPECT_FALSE(m.ui().ResultPanel->activeSelf());
    EXPECT_FALSE(m.ui().once);
}

TEST(Rematch, ARejectedRequestOffersOnlyTheWayOut) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    finish(m, "Black");
    // A draw below 30 is a refusal.
    m.e().device().random().seed(seedForDraw([](int d) { return d < 30; }));
    m.ui().CallRematch();
    // The refusal arrives at 3 seconds, later than an acceptance would; 2.95 and 3.05 bracket it.
    m.e().runSeconds(2.95);
    EXPECT_TRUE(active(m, "Canvas/ResultPanel/MyRequest"));
    m.e().runSeconds(0.1);
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/MyRequest"));
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/RematchButton"));
    EXPECT_TRUE(active(m, "Canvas/ResultPanel/QuitRequestPanel"));
    EXPECT_EQ(
        m.obj("Canvas/ResultPanel/MenuButton").getComponent<fb::ui::RectTransform>()->anchoredPosition.x, 0)
        << "MENU does not stay alone on the left";
    // Runs well past the moment at which an acceptance would have opened the matching panel, to
    // show that none is still pending.
    m.e().runSeconds(5);
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/AgainMatchingPanel"));
}

TEST(Rematch, TheOpponentAsksSixSecondsAfterTheResultInThreeMatchesOfTen) {
    for (bool asks : {true, false}) {
        Match m = Match::open(scenes::buildMatchAI, 0);
        // The steps of finish() are written out here, because the seed has to be set between
        // ResultCall and the panel at 3 seconds, when the opponent's draw is made.
        m.ui().Winner = "White";
        m.ui().ResultCall();
        m.e().runSeconds(2.9);
        m.e().device().random().seed(seedForDraw([asks](int d) { return asks ? d < 30 : d >= 30; }));
        m.e().runSeconds(0.2);
        ASSERT_TRUE(m.ui().ResultPanel->activeSelf()); // shown at 3 s
        // Time stands at 3.1 seconds, so this stops at 8.8 and the next step at 9.2, either side
        // of the offer at 3 + 6 = 9.
        m.e().runSeconds(5.7);
        EXPECT_FALSE(active(m, "Canvas/ResultPanel/OpponentRequest"));
        m.e().runSeconds(0.4);
        EXPECT_EQ(active(m, "Canvas/ResultPanel/OpponentRequest"), asks);
        if (!asks) continue;
        // From 9.2 this reaches 16.8, and the next step 17.2, either side of the lapse at 9 + 8 =
        // 17.
        m.e().runSeconds(7.6);
        EXPECT_TRUE(active(m, "Canvas/ResultPanel/OpponentRequest"));
        m.e().runSeconds(0.4);
        EXPECT_FALSE(active(m, "Canvas/ResultPanel/OpponentRequest")) << "the offer lapses after 8 seconds";
    }
}

TEST(Rematch, ASecondPressIsNotASecondRequest) {
    // Two draws would be one acceptance and one refusal: both panels, and a reload under the refusal.
    const uint32_t seed = [] {
        // seedForDraw controls a single draw, so this search looks at two: the first accepts and
        // the second would refuse. If the second press drew again, the refusal panel would appear.
        for (uint32_t s = 1;; ++s) {
            fb::Random r(s);
            const int first = r.range(0, 100), second = r.range(0, 100);
            if (first >= 30 && second < 30) return s;
        }
    }();
    Match m = Match::open(scenes::buildMatchAI, 0);
    finish(m, "White");
    m.e().device().random().seed(seed);
    click(m, "Canvas/ResultPanel/RematchButton");
    click(m, "Canvas/ResultPanel/RematchButton");
    // Long enough for both answers, the acceptance at 2 seconds and a refusal at 3.
    m.e().runSeconds(3.5);
    EXPECT_TRUE(active(m, "Canvas/ResultPanel/AgainMatchingPanel"));
    EXPECT_FALSE(active(m, "Canvas/ResultPanel/QuitRequestPanel"));
    EXPECT_TRUE(active(m, "Canvas/ResultPanel/RematchButton"));
}

TEST(Rematch, OnOneDeviceThereIsNoRematchExchange) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    // This draw would make the opponent ask in a match against the computer, so the absence of an
    // offer is not down to luck.
    m.e().device().random().seed(seedForDraw([](int d) { return d < 30; }));
    finish(m, "White");
    m.e().runSeconds(8);
    // The references themselves are unset on one device, so code that uses them has to allow for
    // null.
    EXPECT_FALSE(m.ui().rematch.OpponentRequest);
    EXPECT_FALSE(m.ui().payout.DoubleRewardVideoButton);
    click(m, "Canvas/ResultPanel/RematchButton");
    // There is no request to wait for, so the loading panel comes at once instead of after 5
    // seconds.
    m.e().runSeconds(0.05);
    EXPECT_TRUE(active(m, "Canvas/LoadingPanel")) << "play again reloads at once";
}

// --- Network watch ----------------------------------------------------------------------------------------

TEST(NetworkWatch, ALostNetworkStopsAMatchAgainstTheComputerAndCountsDown) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.e().runSeconds(1.5);
    m.e().device().overrideNetwork(false);
    // A single frame is enough for the watch to notice the loss, and it already takes one frame's
    // time off the count.
    m.e().runFrames(1);
    EXPECT_TRUE(m.ui().network.isDisconnected);
    EXPECT_TRUE(m.ui().IsStopGame);
    EXPECT_TRUE(active(m, "Canvas/InternetAlertPanel"));
    // Read after the game has stopped, so any change from here on would mean that the turn timer
    // kept running.
    float left = m.timer().TurnTime;
    m.e().runSeconds(2);
    EXPECT_FLOAT_EQ(m.timer().TurnTime, left) << "the turn timer waits";
    // The count starts at 15 and has lost 2 seconds and one frame, which leaves about 12.98; the
    // text cuts the fraction and shows 12.
    EXPECT_NEAR(m.ui().network.WaitForReconnection, 15 - 2 - 1.0 / 60, 1e-3);
    EXPECT_EQ(text(m.ui().network.WaitText), "Please Connect in 12 sec");
    EXPECT_FALSE(active(m, "Canvas/InternetLostPanel"));
}

TEST(NetworkWatch, TheCountdownTextTruncatesTowardZeroNeverShowsLessThanZeroAndTheLostPanelComesBelowOne) {
    const float dt = 1.0f / 60;
    // The text and the panel follow different rules. At 1.2 the text shows 1 and no panel; at 0.99
    // it shows 0 and the lost panel is already up, a second before the count runs out. Negative
    // values still show 0.
    struct Row {
        float left;
        const char* text;
        bool lost;
    } rows[] = {{12.5f, "Please Connect in 12 sec", false}, {1.2f, "Please Connect in 1 sec", false},
                {0.99f, "Please Connect in 0 sec", true},   {0.5f, "Please Connect in 0 sec", true},
                {-0.5f, "Please Connect in 0 sec", true},   {-1.5f, "Please Connect in 0 sec", true},
                {-3.2f, "Please Connect in 0 sec", true}};
    for (const auto& r : rows) {
        Match m = Match::open(scenes::buildMatchAI, 0);
        m.e().device().overrideNetwork(false);
        // The frame below takes dt off first, so the extra dt makes the text and panel see exactly
        // the row's value.
        m.ui().network.WaitForReconnection = r.left + dt;
        m.e().runFrames(1);
        EXPECT_EQ(text(m.ui().network.WaitText), r.text) << r.left;
        EXPECT_EQ(active(m, "Canvas/InternetLostPanel"), r.lost) << r.left;
    }
}

TEST(NetworkWatch, RetryWorksOnlyOnceTheNetworkIsBackAndTheCountIsNotRestored) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.e().device().overrideNetwork(false);
    m.e().runSeconds(3);
    // Pressed while still offline, the button must leave both the alert and the stop in place.
    click(m, "Canvas/InternetAlertPanel/Card/Retry");
    EXPECT_TRUE(m.ui().network.isDisconnected) << "still offline";
    EXPECT_TRUE(m.ui().IsStopGame);
    m.e().device().overrideNetwork(true);
    click(m, "Canvas/InternetAlertPanel/Card/Retry");
    EXPECT_FALSE(m.ui().network.isDisconnected);
    EXPECT_FALSE(m.ui().IsStopGame);
    EXPECT_FALSE(active(m, "Canvas/InternetAlertPanel"));
    float kept = m.ui().network.WaitForReconnection;
    // Three seconds offline leave about 12 of the 15; coming back does not refill the count.
    EXPECT_LT(kept, 12.1f);
    m.e().runSeconds(2);
    // The count stands still while the network is there.
    EXPECT_FLOAT_EQ(m.ui().network.WaitForReconnection, kept);
    m.e().device().overrideNetwork(false);
    m.e().runSeconds(1);
    EXPECT_NEAR(m.ui().network.WaitForReconnection, kept - 1, 0.05f)
        << "a second loss goes on with the old count";
}

TEST(NetworkWatch, AMatchOnOneDeviceIgnoresTheNetwork) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    m.e().device().overrideNetwork(false);
    m.e().runSeconds(2);
    EXPECT_FALSE(m.ui().network.isDisconnected);
    EXPECT_FALSE(m.ui().IsStopGame);
    EXPECT_FALSE(active(m, "Canvas/InternetAlertPanel"));
    // The count is still at its starting value, so the watch never began to run.
    EXPECT_FLOAT_EQ(m.ui().network.WaitForReconnection, 15);
}

TEST(NetworkWatch, TheWatchStopsWithTheMatchAndNoAlertCoversTheResult) {
    {
        Match m = Match::open(scenes::buildMatchAI, 0);
        finish(m, "White");
        m.e().device().overrideNetwork(false);
        // Longer than the whole count of 15 seconds, so a watch still running would have opened
        // both panels.
        m.e().runSeconds(20);
        EXPECT_FALSE(m.ui().network.isDisconnected);
        EXPECT_FALSE(active(m, "Canvas/InternetAlertPanel"));
        EXPECT_FALSE(active(m, "Canvas/InternetLostPanel"));
        EXPECT_FLOAT_EQ(m.ui().network.WaitForReconnection, 15);
    }
    // Lost during the last shot: the alert is up when the match ends, and the result takes its place.
    Match m = Match::open(scenes::buildMatchAI, 0);
    m.e().device().overrideNetwork(false);
    // Leaves about half a second on the count, below the 1 at which the lost panel opens.
    m.e().runSeconds(14.5);
    ASSERT_TRUE(active(m, "Canvas/InternetLostPanel"));
    finish(m, "Black");
    EXPECT_FALSE(active(m, "Canvas/InternetAlertPanel"));
    EXPECT_FALSE(active(m, "Canvas/InternetLostPanel"));
    // Read once the result is up, since what matters is that the count does not move from then on.
    const float left = m.ui().network.WaitForReconnection;
    m.e().runSeconds(2);
    EXPECT_FLOAT_EQ(m.ui().network.WaitForReconnection, left) << "the countdown stopped";
    EXPECT_FALSE(active(m, "Canvas/InternetAlertPanel"));
}

TEST(NetworkWatch, AfterTheEndOfTheMatchRetryLeavesItStopped) {
    Match m = Match::open(scenes::buildMatchAI, 0);
    finish(m, "White");
    m.e().device().overrideNetwork(false);
    m.e().runFrames(2);
    m.e().device().overrideNetwork(true);
    // Called directly because the alert panel that holds the button stays closed after the result,
    // and click() insists on a visible one.
    m.ui().RetryConnection();
    EXPECT_FALSE(m.ui().network.isDisconnected);
    EXPECT_TRUE(m.ui().IsStopGame) << "a finished match does not resume";
}

// --- Board, background and panels
// ---------------------------------------------------------------------------

TEST(Display, TheBoardPictureFollowsBoardSkinIndex) {
    // Indexes from 0 to BoardCount - 1 pick their own board; anything else, such as -1, falls back
    // to board 0.
    for (int index : {0, 1, 2, 7, -1}) {
        Match m = Match::open(scenes::buildMatchLocal, 0, {{"BoardSkinIndex", index}});
        int shown = index >= 0 && index < carrom::CarromArt::BoardCount ? index : 0;
        EXPECT_EQ(m.ui().hud.BoardSpriteRender->sprite, carrom::CarromArt::board(shown)) << index;
    }
}

TEST(Display, TheBackgroundTintFollowsBgSkinIndexAndOtherValuesLeaveTheScenesTint) {
    // Differs from the four tints of the table, so a tint left alone can be told from one that was
    // written.
    const fb::Color sceneTint{0.2f, 0.4f, 0.6f, 1};
    // Unlike the board picture, an index out of range does not fall back to the first entry but
    // leaves the scene's own colour. A key that was never stored counts as 0 and gives white.
    struct Row {
        std::optional<int> index;
        fb::Color tint;
    } rows[] = {{std::nullopt, fb::Color::hex(0xFFFFFF)},
                {0, fb::Color::hex(0xFFFFFF)},
                {1, fb::Color::hex(0x6AFF5D)},
                {2, fb::Color::hex(0x995DFF)},
                {3, fb::Color::hex(0xFF8134)},
                {7, sceneTint},
                {4, sceneTint},
                {-1, sceneTint}};
    for (const auto& r : rows) {
        std::map<std::string, int> keys;
        if (r.index) keys["BgSkinIndex"] = *r.index;
        Match m = Match::open(scenes::buildMatchAI, 0, keys, [&](fb::Engine& e) {
            // Set after the scene is built and before its components wake, so a tint chosen by
            // index can still overwrite it.
            e.findPath("Background")->getComponent<fb::SpriteRenderer>()->color = sceneTint;
        });
        EXPECT_EQ(m.ui().hud.BGSpriteRendere->color, r.tint) << (r.index ? *r.index : -99);
    }
    EXPECT_EQ(GameplayUi::backgroundTints(),
              (std::vector<std::string>{"#FFFFFF", "#6AFF5D", "#995DFF", "#FF8134"}));
}

TEST(Display, ThePointsGameShowsPointsAgainstTheComputerItShowsCounts) {
    Match points = Match::open(scenes::buildMatchLocal, 0, {{"CounterType", 1}});
    // Checked before the second match opens, since ui() follows the static instance and would then
    // read the other match.
    EXPECT_TRUE(points.ui().IsCounterType);
    EXPECT_TRUE(active(points, "Canvas/CounterAssets"));
    EXPECT_FALSE(active(points, "Canvas/StandardCarromAssets"));
    // Scene and stored value both differ from the first match: CounterType 1 selects points there,
    // 100 the standard display here. One of the two asset groups is active at a time.
    Match standard = Match::open(scenes::buildMatchAI, 0, {{"CounterType", 100}});
    EXPECT_FALSE(standard.ui().IsCounterType);
    EXPECT_FALSE(active(standard, "Canvas/CounterAssets"));
    EXPECT_TRUE(active(standard, "Canvas/StandardCarromAssets"));
}

TEST(Display, TheTurnPopupAnimatesInAndOutAndReplaysWhenShownAgain) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    auto& popup = *m.ui().hud.TurnPopup;
    auto& anim = *popup.getComponent<fb::ui::Animator>();
    auto& fade = *popup.getComponent<fb::ui::CanvasGroup>();
    // The popup is already playing when the match opens, so a few frames find it early in Show,
    // before it reaches its full scale.
    m.e().runFrames(3);
    EXPECT_EQ(anim.currentState(), "Show");
    EXPECT_LT(popup.transform().localScale().x, 1.2f);
    m.e().runSeconds(1);
    EXPECT_EQ(anim.currentState(), "Hold");
    EXPECT_FLOAT_EQ(fade.alpha, 1);
    m.e().runSeconds(1.2);
    EXPECT_EQ(anim.currentState(), "Hide");
    EXPECT_NEAR(fade.alpha, 0, 1e-3) << "gone again";
    m.ui().ShowTurnPopup("FAUL");
    m.e().runFrames(1);
    EXPECT_EQ(anim.currentState(), "Show");
    // A state time near zero shows that the animation started over rather than carrying on from
    // its earlier run.
    EXPECT_LT(anim.stateTime(), 0.05f);
    EXPECT_EQ(m.popup(), "FAUL");
}

TEST(Display, ExitPanelAndResume) {
    Match m = Match::open(scenes::buildMatchLocal, 0);
    click(m, "Canvas/BlackPanel/ExitButton");
    EXPECT_TRUE(active(m, "Canvas/ExitPanel"));
    // Stopped by hand, so that the resume has something visible to undo.
    m.ui().IsStopGame = true;
    click(m, "Canvas/ExitPanel/Card/Resume");
    EXPECT_FALSE(active(m, "Canvas/ExitPanel"));
    EXPECT_FALSE(m.ui().IsStopGame);
    m.ui().IsStopGame = true;
    m.ui().CallResumeGame();
    EXPECT_FALSE(m.ui().IsStopGame);
    // Once the result has been called, neither way back into the game may clear the stop, or play
    // would go on behind the result.
    m.ui().ResultCall();
    m.ui().BackToGame();
    m.ui().CallResumeGame();
    EXPECT_TRUE(m.ui().IsStopGame) << "a finished match stays stopped";
}

TEST(Display, TheTutorialPanelClosesAndItsHintGoesAtThePress) {
    Match m = Match::open(scenes::buildFirstPlay, 0);
    EXPECT_TRUE(active(m, "Canvas/ToturialPanel"));
    EXPECT_TRUE(active(m, "Canvas/AimTutorial"));
    click(m, "Canvas/ToturialPanel/Card/GotIt");
    EXPECT_FALSE(active(m, "Canvas/ToturialPanel"));
    // The press needs the frame that down() runs; the hint goes when the finger lands, before any
    // drag or release.
    m.down(m.strikerAt());
    EXPECT_FALSE(active(m, "Canvas/AimTutorial"));
}

TEST(Display, MenuButtonsGoToBuildIndexOne) {
    for (const char* button : {"Canvas/ResultPanel/MenuButton", "Canvas/ExitPanel/Card/Leave",
                               "Canvas/InternetLostPanel/Card/Menu"}) {
        // Built by hand because Match::open adds a single scene, and the buttons need a menu to go
        // to.
        auto e = fbtest::makeEngine();
        e->device().overrideNetwork(true);
        // Build indexes follow the order of adding: Zero is 0, Menu 1 and Match 2. The scene at 0
        // is there to catch a button that loads the first scene instead.
        e->addScene("Zero", [](fb::Engine& en) { en.create("Zero"); });
        e->addScene("Menu", [](fb::Engine& en) { en.create("MenuMarker"); });
        e->addScene("Match", scenes::buildMatchAI);
        e->openScene(2);
        fb::GameObject* o = e->findPath(button);
        ASSERT_TRUE(o) << button;
        // The buttons sit in panels that open at other moments of a match, so the button and each
        // of its parents are switched on by hand.
        for (fb::GameObject* p = o; p; p = p->parent())
            p->setActive(true);
        // Between frames the load happens at once.
        o->getComponent<fb::ui::Button>()->click();
        e->runFrames(1);
        EXPECT_EQ(e->activeScene()->buildIndex(), 1) << button;
        EXPECT_TRUE(e->findPath("MenuMarker")) << button;
    }
}

} // namespace
