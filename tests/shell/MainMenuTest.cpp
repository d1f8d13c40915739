/*
 * Exercises the main menu inside a headless engine: stored profile values and button presses go
 * in; panels, texts, profile keys and the active scene are checked afterwards. Most tests set up
 * the profile first and then open the menu, because its start-up code reads the profile and
 * decides whether to give the first grant. After that they call the menu's methods directly or
 * press controls by their canvas path. Effects that the menu applies in its per-frame work or
 * through a scene change need frames to run before they are checked.
 */
#include "ShellTestSupport.h"

#include "engine/log/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/Ads.h"
#include "shell/MainMenu.h"

#include <gtest/gtest.h>

#include <regex>

using namespace shelltest;
using shell::MainMenu;

namespace {

struct Menu : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so each one starts with its own engine. Tests
    // that loop over cases replace it themselves.
    std::unique_ptr<fb::Engine> e = shellEngine();
    // Opens the menu scene and runs one frame so that its start-up work is done. Profile values
    // that should affect that work must be set before this call. Use the reference returned by the
    // latest call, since opening again or replacing the engine brings a new menu.
    MainMenu& open() {
        e->openScene(1);
        e->runFrames(1);
        auto* m = MainMenu::instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    fb::Profile& p() { return e->profile(); }
};

} // namespace

TEST_F(Menu, FirstStartGrantsCoinsAndGoesStraightIntoTheSearchForLocationZero) {
    MainMenu& m = open();
    EXPECT_EQ(p().getInt("Coins"), 1000);
    EXPECT_EQ(p().getInt("FirstTime"), 1);
    EXPECT_TRUE(fb::Log::contains("FirstTime"));
    EXPECT_EQ(p().getInt("FisrtPlay"), 1);
    EXPECT_TRUE(m.GlobalMatchPanel->activeInHierarchy());
    // The fallback of -1 tells a stored 0 from a key that was never written; with the plain
    // default a missing key could pass.
    EXPECT_EQ(p().getInt("ModeSelected", -1), 0);
    EXPECT_EQ(p().getInt("CounterType", -1), 0);
    EXPECT_EQ(p().getInt("IsPenalty", -1), 0);
    EXPECT_EQ(p().getInt("IsCrazyMode", -1), 1);
    EXPECT_EQ(p().getInt("Fee_ModeSelected"), m.LocationFees.at(0));
    EXPECT_EQ(p().getInt("Prize_ModeSelected"), m.LocationPrize.at(0));
    EXPECT_TRUE(m.GroupPanel.at(0)->activeSelf());
    EXPECT_EQ(m.TextCoins.at(0)->text, "1,000") << "balances are written with thousands separators";
}

TEST_F(Menu, TheFirstStartGrantAddsToCoinsAnotherProcessStoredAndComesOnce) {
    p().setInt("Coins", 100000); // a coin pack bought in another process sharing the profile
    open();
    EXPECT_EQ(p().getInt("Coins"), 101000);
    EXPECT_EQ(p().getInt("FirstTime"), 1);
    // The second opening finds FirstTime already at 1, so the total stays at 100000 + 1000 =
    // 101000.
    open();
    EXPECT_EQ(p().getInt("Coins"), 101000);
}

TEST_F(Menu, LaterStartsGrantNothingAndOpenNoSearch) {
    returningPlayer(*e, 40);
    p().setInt("Currency", 7);
    MainMenu& m = open();
    EXPECT_EQ(p().getInt("Coins"), 40);
    EXPECT_FALSE(m.GlobalMatchPanel->activeInHierarchy());
    ASSERT_FALSE(m.TextCoins.empty());
    // One index walks both lists, so there must be a gem text for each coin text.
    for (size_t i = 0; i < m.TextCoins.size(); ++i) {
        EXPECT_EQ(m.TextCoins[i]->text, "40");
        EXPECT_EQ(m.TextGems[i]->text, "7");
    }
}

TEST_F(Menu, LocationsLetTheFirstGrantBuySeveralMatches) {
    MainMenu& m = open();
    ASSERT_GE(m.LocationFees.size(), 4u);
    ASSERT_EQ(m.LocationFees.size(), m.LocationPrize.size());
    // Integer division: a first fee of 150 gives 6 matches, and 333 is the highest fee that still
    // gives 3. Together with the next check this keeps the first fee between 150 and 333.
    EXPECT_GE(1000 / m.LocationFees[0], 3);
    EXPECT_GE(m.LocationFees[0], 150); // every table the online button lets through is affordable
    // Fees must rise strictly from table to table; two equal neighbours fail.
    for (size_t i = 1; i < m.LocationFees.size(); ++i)
        EXPECT_GT(m.LocationFees[i], m.LocationFees[i - 1]);
}

TEST_F(Menu, OnlineButtonNeedsOneHundredFiftyCoins) {
    struct Case {
        int coins;
        bool online;
    };
    for (Case c : {Case{149, false}, Case{150, true}, Case{0, false}, Case{5000, true}}) {
        // A new engine per case keeps a panel opened by one case from showing in the next. The
        // assignment destroys the old engine before open() reads the static instance.
        e = shellEngine();
        returningPlayer(*e, c.coins);
        MainMenu& m = open();
        ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/CarromCard/PlayOnline")) << c.coins;
        EXPECT_EQ(m.GlobalPanel->activeSelf(), c.online) << c.coins;
        EXPECT_EQ(m.NotEnoughCoinPanel->activeSelf(), !c.online) << c.coins;
    }
}

TEST_F(Menu, GameTypeChoosesThePenaltyFlagAndTheCrazyFlag) {
    struct Case {
        int gameType, penalty, crazy;
    };
    // Only type 1 is the penalty game. Everything else, even the out-of-range -1, sets the crazy
    // flag, so exactly one of the two flags is 1 in each case.
    for (Case c : {Case{1, 1, 0}, Case{0, 0, 1}, Case{2, 0, 1}, Case{-1, 0, 1}}) {
        e = shellEngine();
        returningPlayer(*e, 500);
        MainMenu& m = open();
        // The location has to be set first: SelectLocation stores it as ModeSelected and takes the
        // fee from that index.
        m.SetCurrentLocation(2);
        m.SelectLocation(c.gameType);
        EXPECT_EQ(p().getInt("IsPenalty", -1), c.penalty) << c.gameType;
        EXPECT_EQ(p().getInt("IsCrazyMode", -1), c.crazy) << c.gameType;
        EXPECT_EQ(p().getInt("IsTournament", -1), 0);
        EXPECT_EQ(p().getInt("GameMode", -1), 0);
        EXPECT_EQ(p().getInt("IsLeague", -1), 0);
        EXPECT_EQ(p().getInt("CounterType", -1), c.gameType);
        EXPECT_EQ(p().getInt("ModeSelected", -1), 2);
        EXPECT_EQ(p().getInt("Fee_ModeSelected"), m.LocationFees[2]);
        EXPECT_EQ(p().getInt("Coins"), 500) << "no coin check and no fee when the search opens";
    }
}

TEST_F(Menu, LocationOutsideTheListsCostsNothingAndIsLogged) {
    returningPlayer(*e, 500);
    MainMenu& m = open();
    m.SetCurrentLocation(99);
    m.SelectLocation(0);
    // Reading with -1 shows that zeros were really written. The index itself is stored unchanged
    // as 99, so a reader of ModeSelected can't assume it fits the lists.
    EXPECT_EQ(p().getInt("Fee_ModeSelected", -1), 0);
    EXPECT_EQ(p().getInt("Prize_ModeSelected", -1), 0);
    EXPECT_EQ(p().getInt("ModeSelected", -1), 99);
}

TEST_F(Menu, LocalGameStoresBothNamesOnlyWhenBothAreGiven) {
    struct Case {
        std::string a, b;
        std::string stored1, stored2;
    };
    // The first two cases leave one field empty. Neither name is stored then, so the expected
    // Player1 and Player2 are just the fallbacks passed to getString below.
    for (const Case& c : {Case{"Ann", "", "Player1", "Player2"}, Case{"", "Bob", "Player1", "Player2"},
                          Case{"Ann", "Bob", "Ann", "Bob"}}) {
        e = shellEngine();
        returningPlayer(*e, 500);
        MainMenu& m = open();
        ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/CarromCard/PlayWithFriend"));
        EXPECT_TRUE(m.LocalPanel->activeSelf());
        // Opening the panel writes 100. This is checked before the start button is pressed,
        // because starting the match writes the game type over it.
        EXPECT_EQ(p().getInt("CounterType"), 100);
        m.LocalPlayer1Name->setText(c.a);
        m.LocalPlayer2Name->setText(c.b);
        ASSERT_TRUE(press(*e, "Canvas/LocalPanel/Card/StartButton"));
        e->runFrames(1);
        EXPECT_EQ(sceneIndex(*e), 3);
        EXPECT_EQ(p().getString("OfflinePlayer1Name", "Player1"), c.stored1);
        EXPECT_EQ(p().getString("OfflinePlayer2Name", "Player2"), c.stored2);
    }
}

TEST_F(Menu, ComputerButtonAndRestartLoadTheirScenes) {
    returningPlayer(*e, 500);
    open();
    ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/CarromCard/PlayVsComputer"));
    e->runFrames(1);
    EXPECT_EQ(sceneIndex(*e), 2);
    e->openScene(1);
    e->runFrames(1);
    // The instance is read again here because the menu was reopened after the computer match's
    // scene took its place.
    MainMenu::instance->Restart();
    e->runFrames(1);
    EXPECT_EQ(sceneIndex(*e), 0);
}

TEST_F(Menu, GuestNameIsDrawnFromOneHundredTo499) {
    returningPlayer(*e, 500);
    p().deleteKey("OnlinePlayer1Name");
    MainMenu& m = open();
    EXPECT_TRUE(m.LoginPanel->activeSelf()) << "a returning player without a name is asked first";
    // The 0 belongs to the fixed prefix and the group captures the three digits after it:
    // Guest_0499 gives 499.
    std::regex shape("Guest_0([0-9]{3})");
    // The name is random, so many draws are taken to make a value outside the range likely to
    // show. Each call overwrites the previous name.
    for (int i = 0; i < 200; ++i) {
        m.PlayAsGuest();
        std::smatch sm;
        // The match results point into this string, so it has to be a named variable that outlives
        // them.
        std::string name = p().getString("OnlinePlayer1Name");
        ASSERT_TRUE(std::regex_match(name, sm, shape)) << name;
        int n = std::stoi(sm[1]);
        EXPECT_GE(n, 100);
        EXPECT_LE(n, 499);
    }
    EXPECT_FALSE(m.LoginPanel->activeSelf());
}

TEST_F(Menu, OfflineDisablesOnlineButtonsAndKeepsShowingTheFailedPanelUntilPlayOffline) {
    returningPlayer(*e, 500);
    MainMenu& m = open();
    ASSERT_FALSE(m.OfflineOffButtons.empty());
    e->device().overrideNetwork(false);
    e->runFrames(1);
    for (auto& b : m.OfflineOffButtons)
        EXPECT_FALSE(b->interactable()) << b->gameObject().path();
    EXPECT_TRUE(m.IC_FailedPanel->activeSelf());
    // Hiding the panel by hand doesn't last: while the network is down and Isoffline is unset, the
    // next frame shows it again.
    m.IC_FailedPanel->setActive(false);
    e->runFrames(1);
    EXPECT_TRUE(m.IC_FailedPanel->activeSelf()) << "shown again every frame";
    ASSERT_TRUE(press(*e, "Canvas/IC_FailedPanel/Card/PlayOfflineButton"));
    EXPECT_TRUE(m.Isoffline);
    // Several frames pass to show that Isoffline keeps the panel closed, though the network is
    // still down.
    e->runFrames(3);
    EXPECT_FALSE(m.IC_FailedPanel->activeSelf());
    // A press on a button that is not interactable reports false.
    EXPECT_FALSE(press(*e, "Canvas/Groups/HomeGroup/CarromCard/PlayOnline"));
    // Play on one device and against the computer still work.
    ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/CarromCard/PlayWithFriend"));
    EXPECT_TRUE(m.LocalPanel->activeSelf());
    e->device().overrideNetwork(true);
    e->runFrames(1);
    for (auto& b : m.OfflineOffButtons)
        EXPECT_TRUE(b->interactable());
    ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/CarromCard/PlayVsComputer"));
    e->runFrames(1);
    EXPECT_EQ(sceneIndex(*e), 2);
}

TEST_F(Menu, PanelGroupsShowExactlyOne) {
    returningPlayer(*e, 500);
    MainMenu& m = open();
    ASSERT_GE(m.GroupPanel.size(), 3u);
    for (int g = 0; g < static_cast<int>(m.GroupPanel.size()); ++g) {
        m.SelectMainPanel(g);
        for (int i = 0; i < static_cast<int>(m.GroupPanel.size()); ++i)
            EXPECT_EQ(m.GroupPanel[static_cast<size_t>(i)]->activeSelf(), i == g);
    }
}

TEST_F(Menu, GroupOneShowsTheBannersAndGroupZeroHidesThem) {
    returningPlayer(*e, 500);
    e->openScene(1);
    // The menu scene is opened directly, without the splash that normally makes the ad manager, so
    // the test adds one itself.
    auto& ads = e->create("AdsManager").addComponent<services::Ads>();
    e->runFrames(2);
    MainMenu& m = *MainMenu::instance;
    ASSERT_EQ(services::Ads::Instance.get(), &ads);
    // Group 1 comes first so that group 0 has a visible banner to take down.
    m.SelectMainPanel(1);
    EXPECT_TRUE(ads.isBannerVisible);
    m.SelectMainPanel(0);
    EXPECT_FALSE(ads.isBannerVisible);
    EXPECT_FALSE(ads.isRectBannerAdVisible);
    m.SelectMainPanel(2);
    EXPECT_FALSE(ads.isBannerVisible) << "other groups change no ads";
}

TEST_F(Menu, ClosingTheSpecialOfferWaitsOneAndAHalfSeconds) {
    returningPlayer(*e, 500);
    MainMenu& m = open();
    ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/OfferButton"));
    EXPECT_TRUE(m.MegaBundlePanel->activeSelf());
    ASSERT_TRUE(press(*e, "Canvas/MegaBundlePanel/Card/Close"));
    EXPECT_EQ(p().getInt("IsshowSpecial"), 1);
    EXPECT_FALSE(m.MegaBundlePanel->activeSelf());
    EXPECT_TRUE(m.waitingPanel->activeSelf());
    // The two runs bracket the 1.5 second wait: still waiting at 1.4, over by 1.6.
    e->runSeconds(1.4);
    EXPECT_TRUE(m.waitingPanel->activeSelf());
    e->runSeconds(0.2);
    EXPECT_FALSE(m.waitingPanel->activeSelf());
}

TEST_F(Menu, MatchTimeIsStoredAndTheStoreSkinsAndGiftParentsOpen) {
    returningPlayer(*e, 500);
    MainMenu& m = open();
    // The buttons pressed next belong to this group, so it is shown first; the same goes for group
    // 1 below.
    m.SelectMainPanel(2);
    ASSERT_TRUE(press(*e, "Canvas/Groups/SettingsGroup/Card/Time180"));
    EXPECT_EQ(p().getInt("GameTime"), 180);
    m.SelectMainPanel(1);
    // Nothing closes a panel between presses, so all three are open together when they are
    // checked.
    for (const char* b : {"StoreButton", "SkinsButton", "GiftButton"})
        ASSERT_TRUE(press(*e, std::string("Canvas/Groups/RewardsGroup/") + b)) << b;
    EXPECT_TRUE(shown(*e, "Canvas/StorePanel"));
    EXPECT_TRUE(shown(*e, "Canvas/SkinsPanel"));
    EXPECT_TRUE(shown(*e, "Canvas/GiftPanel"));
    EXPECT_EQ(m.AdsGiftPanel.get(), e->findPath("Canvas/GiftPanel"));
}

TEST_F(Menu, GameTilesAreComingSoonUntilTheirScenesExist) {
    returningPlayer(*e, 500);
    open();
    EXPECT_TRUE(shown(*e, "Canvas/Groups/HomeGroup/SoccerTile/ComingSoon"));
    ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/SoccerTile"));
    e->runFrames(1);
    EXPECT_EQ(sceneIndex(*e), 1);
    EXPECT_TRUE(shown(*e, "Canvas/ComingSoonNote"));
    e->runSeconds(2);
    EXPECT_FALSE(shown(*e, "Canvas/ComingSoonNote"));

    // Registering a scene under this name is what opens the soccer tile. The menu is then opened
    // again, and the course tile, whose own scene is still absent, keeps its mark.
    e->addScene("Menu-qz", [](fb::Engine& en) { en.create("SoccerMenu"); });
    e->openScene(1);
    e->runFrames(1);
    EXPECT_FALSE(shown(*e, "Canvas/Groups/HomeGroup/SoccerTile/ComingSoon"));
    EXPECT_TRUE(shown(*e, "Canvas/Groups/HomeGroup/CourseTile/ComingSoon"));
    ASSERT_TRUE(press(*e, "Canvas/Groups/HomeGroup/SoccerTile"));
    e->runFrames(1);
    EXPECT_EQ(e->activeScene()->name(), "Menu-qz");
}
