/*
 * Checks that the soccer shop sells teams and formations at the right price, and that the set-up
 * screen then offers what was bought. Most tests build an engine with the profile keys they need,
 * press buttons by path and compare labels, keys and the scene name. The profile is the shared
 * state: a purchase writes PlayerMoney and a shopItem key at once, while the item's label changes
 * with the scene's reload a second later. Timing checks therefore look just before and just after
 * that second. The last test plays a scenario file and reads the values it reports.
 */
#include "soccer/MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/ui/Image.h"
#include "scenes/SoccerShopScenes.h"
#include "services/BalanceLabel.h"
#include "soccer/art/TeamArt.h"
#include "soccer/menus/ConfigController.h"
#include "soccer/shop/FormationController.h"
#include "soccer/shop/ShopController.h"
#include "soccer/shop/ShopItemProperties.h"
#include "soccer/shop/ShopManager.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

using soccer::FormationManager;
using soccer::TeamsManager;
using Keys = std::map<std::string, int>;

/// An engine with the three shop screens, the real set-up and stand-ins for the rest; `keys` are stored
/// first and `scene` is opened.
std::unique_ptr<fb::Engine> shop(const std::string& scene, const Keys& keys = {}) {
    auto e = fbtest::makeEngine();
    // The keys must be stored before the scene opens, because a screen shows the balance it opened
    // with.
    for (const auto& [k, v] : keys)
        e->profile().setInt(k, v);
    auto stub = [](fb::Engine& en) { en.create("Stand-in"); };
    e->addScene("Menu-qz", stub);
    // The set-up is the real scene, since some tests go there after a purchase to see that the
    // lock is gone.
    e->addScene("Config-qz", scenes::buildSoccerSetup);
    e->addScene("Shop-qz", scenes::buildSoccerShop);
    e->addScene("ShopTeam-qz", scenes::buildSoccerShopTeams);
    e->addScene("ShopFormation-qz", scenes::buildSoccerShopFormations);
    for (const char* name : {"Leagues", "Game-qz", "Tournament-qz", "Penalty-qz"})
        e->addScene(name, stub);
    open(*e, scene);
    return e;
}

std::string team(int t) {
    return "Canvas/Items/Content/Team" + std::to_string(t);
}
std::string formation(int f) {
    return "Canvas/Items/Formation" + std::to_string(f);
}
// The word stays singular whatever the price, so 200 gives "Unlock for 200 coin".
std::string priceLabel(int price) {
    return "Unlock for " + std::to_string(price) + " coin";
}

// Needs an open scene with a ShopController and an AudioSource on the same object, as both are
// dereferenced. The controller is looked up on each call, so a reload does not leave a stale
// reference.
fb::AudioSource& audio(fb::Engine& e) {
    return *e.findObjectOfType<soccer::ShopController>()->gameObject().getComponent<fb::AudioSource>();
}

// False means either that the object has no button or that its button is switched off. The path
// itself must exist.
bool pressable(fb::Engine& e, const std::string& path) {
    auto* b = e.findPath(path)->getComponent<fb::ui::Button>();
    return b && b->interactable();
}

TEST(TeamShop, OnAnEmptyProfileTheAvailableTeamsAreUnlockedAndTheOthersPriced) {
    auto e = shop("ShopTeam-qz");
    auto* sc = e->findObjectOfType<soccer::ShopController>();
    ASSERT_EQ(sc->totalItemsForSale.size(), static_cast<size_t>(soccer::TeamArt::TeamCount));
    int locked = 0;
    for (int t = 0; t < soccer::TeamArt::TeamCount; ++t) {
        auto* props = e->findPath(team(t))->getComponent<soccer::ShopItemProperties>();
        ASSERT_NE(props, nullptr) << t;
        // The index decides the profile key: team 3 has index 104 and is recorded under
        // shopItem-104. Formations use their bare number, so the keys of the five formations do
        // not meet those of the teams.
        EXPECT_EQ(props->itemIndex, t + 101) << t;
        EXPECT_EQ(props->itemPrice, scenes::soccerTeamPrice(t)) << t;
        // The expected label, button state and colours all follow from w, which is 1 for a team
        // that may be used.
        bool open = TeamsManager::getTeamSettings(e->profile(), t).w == 1;
        EXPECT_EQ(textAt(*e, team(t) + "/Label"), open ? "Unlocked!" : priceLabel(props->itemPrice)) << t;
        EXPECT_EQ(pressable(*e, team(t)), !open) << t;
        auto* img = e->findPath(team(t))->getComponent<fb::ui::Image>();
        auto* label = e->findPath(team(t) + "/Label")->getComponent<fb::ui::Text>();
        if (open) {
            EXPECT_EQ(img->color, fb::Color(0, 0.5f, 0, 1)) << t;
            EXPECT_EQ(label->color, fb::Color(0, 1, 0, 1)) << t;
        }
        locked += open ? 0 : 1;
    }
    EXPECT_EQ(textAt(*e, team(0) + "/Label"), "Unlocked!");
    // These teams are named outright because the loop above takes its expectation from
    // getTeamSettings, and a wrong answer there could agree with itself. The fixed count of locked
    // teams below serves the same purpose.
    for (int t : {1, 3, 4})
        EXPECT_EQ(textAt(*e, team(t) + "/Label"), priceLabel(scenes::soccerTeamPrice(t))) << t;
    EXPECT_EQ(locked, 15);
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "0");
}

TEST(TeamShop, TheShopSellsEveryTeamOfTheSetUp) {
    auto e = shop("Config-qz");
    size_t setUpTeams = e->findObjectOfType<soccer::ConfigController>()->availableTeams.size();
    open(*e, "ShopTeam-qz");
    EXPECT_EQ(e->findObjectOfType<soccer::ShopController>()->totalItemsForSale.size(), setUpTeams);
}

// Compares every ordered pair of teams, a team with itself included. A row of 9/3/2 must cost more
// than one of 3/3/0, and equal rows must cost the same. Rows such as 7/5/3 and 3/6/6 are skipped,
// because neither is at least as good in all three values.
TEST(TeamShop, PricesRiseWithEveryAttribute) {
    for (int a = 0; a < soccer::TeamArt::TeamCount; ++a) {
        for (int b = 0; b < soccer::TeamArt::TeamCount; ++b) {
            auto x = TeamsManager::tableSettings(a), y = TeamsManager::tableSettings(b);
            bool atLeast = x.x >= y.x && x.y >= y.y && x.z >= y.z;
            bool more = x.x > y.x || x.y > y.y || x.z > y.z;
            if (!atLeast) continue;
            if (more) {
                EXPECT_GT(scenes::soccerTeamPrice(a), scenes::soccerTeamPrice(b)) << a << " " << b;
            } else {
                EXPECT_EQ(scenes::soccerTeamPrice(a), scenes::soccerTeamPrice(b)) << a << " " << b;
            }
        }
        EXPECT_GT(scenes::soccerTeamPrice(a), 0);
    }
}

TEST(TeamShop, BuyingTeam3WithTheExactPriceUnlocksItEverywhere) {
    const int price = scenes::soccerTeamPrice(3);
    auto e = shop("ShopTeam-qz", {{"PlayerMoney", price}});
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), services::BalanceLabel::withSeparators(price));
    // The reload opens a scene of the same name, so the name cannot show that it happened. This
    // reference turns false once the old controller is gone, which does.
    fb::Ref<soccer::ShopController> before(e->findObjectOfType<soccer::ShopController>());
    ASSERT_TRUE(tap(*e, team(3)));
    // The money and the purchase key are checked straight after the tap, before any time runs: the
    // sale is stored at once and does not wait for the reload.
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 0);
    EXPECT_EQ(e->profile().getInt("shopItem-104", -1), 1);
    EXPECT_EQ(audio(*e).clip(), fb::SoundBank::shared().clip(fb::SoundBank::CoinJingle));
    EXPECT_TRUE(audio(*e).isPlaying());
    EXPECT_EQ(TeamsManager::getTeamSettings(e->profile(), 3).w, 1);
    e->runSeconds(0.9);
    EXPECT_TRUE(before) << "the reload waits a second";
    // Until the reload the label still shows the price, although the profile already holds the
    // purchase.
    EXPECT_EQ(textAt(*e, team(3) + "/Label"), priceLabel(price));
    // Together with the 0.9 seconds above this makes 1.1, just past the one second wait.
    e->runSeconds(0.2);
    EXPECT_FALSE(before);
    EXPECT_EQ(sceneName(*e), "ShopTeam-qz");
    EXPECT_EQ(textAt(*e, team(3) + "/Label"), "Unlocked!");
    EXPECT_FALSE(pressable(*e, team(3)));
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "0");

    // The same engine and profile go on to the set-up, where three presses of Next bring the
    // counter to team 3.
    open(*e, "Config-qz");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
    e->runFrames(1);
    auto* config = e->findObjectOfType<soccer::ConfigController>();
    ASSERT_EQ(config->p1TeamCounter, 3);
    EXPECT_FALSE(shownAt(*e, "Canvas/P1TeamSel/Lock"));
    EXPECT_TRUE(pressable(*e, "Canvas/Start"));
    // Team 4 is still locked, and keeps the start button down.
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
    e->runFrames(1);
    EXPECT_TRUE(shownAt(*e, "Canvas/P1TeamSel/Lock"));
    EXPECT_FALSE(pressable(*e, "Canvas/Start"));
}

TEST(TeamShop, APriceAboveTheBalanceDoesNothing) {
    const int price = scenes::soccerTeamPrice(1);
    // One coin short is the closest balance that must still be refused.
    auto e = shop("ShopTeam-qz", {{"PlayerMoney", price - 1}});
    fb::Ref<soccer::ShopController> before(e->findObjectOfType<soccer::ShopController>());
    ASSERT_TRUE(tap(*e, team(1)));
    // Twice as long as the wait before a reload, so a reload started by mistake would have
    // happened by now.
    e->runSeconds(2);
    EXPECT_TRUE(before) << "no reload";
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), price - 1);
    EXPECT_FALSE(e->profile().hasKey("shopItem-102"));
    EXPECT_EQ(audio(*e).clip(), nullptr);
    EXPECT_FALSE(audio(*e).isPlaying());
    // The refused press still logs the item's index and price, which shows that the tap reached
    // team 1 and was turned down there.
    EXPECT_TRUE(fb::Log::contains("ShopItemProperties ID: 102"));
    EXPECT_TRUE(fb::Log::contains("ShopItemProperties Price: " + std::to_string(price)));
}

// The screen shows the balance it opened with; a purchase is checked and taken against the stored one,
// which another game on the same profile may have changed meanwhile.
TEST(TeamShop, APurchaseGoesByTheStoredBalanceNotTheOneShown) {
    const int price = scenes::soccerTeamPrice(3);
    struct Case {
        const char* what;
        int meanwhile;
        bool bought;
        int after;
    };
    // In the second case the stored balance is the price plus 500, so 500 must remain. Working
    // from the balance on the screen, which equals the price, would leave 0.
    for (const Case& c : {Case{"spent elsewhere", price - 1, false, price - 1},
                          Case{"added elsewhere", price + 500, true, 500}}) {
        SCOPED_TRACE(c.what);
        auto e = shop("ShopTeam-qz", {{"PlayerMoney", price}});
        // Changed after the screen has opened, so the label and the stored balance now differ.
        e->profile().setInt("PlayerMoney", c.meanwhile);
        ASSERT_TRUE(tap(*e, team(3)));
        EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), c.after);
        EXPECT_EQ(e->profile().getInt("shopItem-104", 0), c.bought ? 1 : 0);
        // A refusal starts no reload, so the label has to be brought up to the stored balance by
        // the press itself.
        if (!c.bought) {
            EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"),
                      services::BalanceLabel::withSeparators(c.after));
        }
    }
}

TEST(TeamShop, OnePurchaseIsTakenBeforeTheReload) {
    const int p3 = scenes::soccerTeamPrice(3), p1 = scenes::soccerTeamPrice(1);
    // Enough for all three presses below, so a missing second purchase can only come from the
    // press being ignored, not from lack of money.
    const int balance = 2 * p3 + p1;
    auto e = shop("ShopTeam-qz", {{"PlayerMoney", balance}});
    ASSERT_TRUE(tap(*e, team(3)));
    // Still inside the second before the reload, when both a repeat of the same team and a press
    // on another one must be ignored.
    e->runSeconds(0.3);
    ASSERT_TRUE(tap(*e, team(3)));
    ASSERT_TRUE(tap(*e, team(1)));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), balance - p3);
    EXPECT_FALSE(e->profile().hasKey("shopItem-102"));
    e->runSeconds(1);
    ASSERT_EQ(textAt(*e, team(3) + "/Label"), "Unlocked!");
    // After the reload the next purchase is taken again.
    ASSERT_TRUE(tap(*e, team(1)));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), balance - p3 - p1);
    EXPECT_EQ(e->profile().getInt("shopItem-102", -1), 1);
}

TEST(TeamShop, ABoughtItemIsNotSoldAgainThroughItsOperation) {
    auto e = shop("ShopTeam-qz", {{"PlayerMoney", 5000}, {"shopItem-104", 1}});
    // Calling the operation by name goes round the button, which is switched off for an owned
    // team, so the operation has to do its own check.
    const auto* buy = e->findObjectOfType<soccer::ShopController>()->reflection().findOp("BuyTeam");
    ASSERT_NE(buy, nullptr);
    // Three calls that must cost nothing: a team bought earlier, a team available from the table,
    // and a path that is not a team.
    buy->call(nlohmann::json::array({team(3)}));
    buy->call(nlohmann::json::array({team(0)}));
    buy->call(nlohmann::json::array({"Canvas/Back"}));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 5000);
    // A locked team is still sold, which proves that the operation works and that the ignored
    // calls above did not block the next purchase.
    buy->call(nlohmann::json::array({team(4)}));
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 5000 - scenes::soccerTeamPrice(4));
    EXPECT_EQ(e->profile().getInt("shopItem-105", -1), 1);
}

TEST(FormationShop, FormationZeroIsOwnedAndTheOthersCostTheirTablePrice) {
    // 50 coins buy none of the formations, yet their buttons are expected to be pressable below: a
    // button is switched off by ownership, not by a low balance.
    auto e = shop("ShopFormation-qz", {{"PlayerMoney", 50}});
    auto* fc = e->findObjectOfType<soccer::FormationController>();
    ASSERT_EQ(fc->totalItemsForSale.size(), 5u);
    EXPECT_EQ(textAt(*e, formation(0) + "/Label"), "Unlocked!");
    EXPECT_FALSE(pressable(*e, formation(0)));
    // Indexed by formation number. The first entry only keeps the positions aligned, as the loop
    // starts at 1.
    const int prices[] = {100, 100, 100, 200, 300};
    for (int f = 1; f < 5; ++f) {
        auto* props = e->findPath(formation(f))->getComponent<soccer::ShopItemProperties>();
        EXPECT_EQ(props->itemIndex, f);
        EXPECT_EQ(props->itemPrice, prices[f]);
        EXPECT_EQ(props->itemPrice, static_cast<int>(FormationManager::getFormationInfo(e->profile(), f).x));
        EXPECT_EQ(textAt(*e, formation(f) + "/Label"), priceLabel(prices[f])) << f;
        EXPECT_TRUE(pressable(*e, formation(f)));
    }
    EXPECT_EQ(textAt(*e, formation(3) + "/Shape"), "1-4-0");
}

TEST(FormationShop, ABoughtFormationCanBePickedInTheSetUp) {
    auto e = shop("ShopFormation-qz", {{"PlayerMoney", 250}});
    ASSERT_TRUE(tap(*e, formation(3)));
    EXPECT_EQ(e->profile().getInt("shopItem-3", -1), 1);
    // Formation 3 costs 200, so 250 leaves 50.
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 50);
    e->runSeconds(1.1);
    EXPECT_EQ(textAt(*e, formation(3) + "/Label"), "Unlocked!");
    EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "50");
    // For a formation y tells whether it is owned, and x holds its price.
    EXPECT_EQ(FormationManager::getFormationInfo(e->profile(), 3).y, 1);

    open(*e, "Config-qz");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tap(*e, "Canvas/P1FormationSel/Next"));
    e->runFrames(1);
    EXPECT_EQ(textAt(*e, "Canvas/P1FormationSel/Label"), "1-4-0");
    EXPECT_FALSE(shownAt(*e, "Canvas/P1FormationSel/Lock"));
    EXPECT_TRUE(pressable(*e, "Canvas/Start"));
    ASSERT_TRUE(tap(*e, "Canvas/P1FormationSel/Next"));
    e->runFrames(1);
    EXPECT_TRUE(shownAt(*e, "Canvas/P1FormationSel/Lock")) << "formation 4 is not bought";
}

TEST(ShopMenu, ShowsTheBalanceAndOpensEachScreenASecondAfterThePress) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"Canvas/Teams", "ShopTeam-qz"},
                 {"Canvas/Formations", "ShopFormation-qz"},
                 {"Canvas/Back", "Menu-qz"}};
    for (const Case& c : cases) {
        // Each button gets its own engine, because a press leaves the shop menu.
        auto e = shop("Shop-qz", {{"PlayerMoney", 1234}});
        EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "1,234");
        ASSERT_TRUE(tap(*e, c.button)) << c.button;
        // The audio helper looks for a ShopController, while this menu's sound is on the object of
        // its ShopManager.
        auto& src = *e->findObjectOfType<soccer::ShopManager>()->gameObject().getComponent<fb::AudioSource>();
        EXPECT_EQ(src.clip(), fb::SoundBank::shared().clip(fb::SoundBank::DiscClick));
        e->runSeconds(0.9);
        EXPECT_EQ(sceneName(*e), "Shop-qz") << c.button;
        e->runSeconds(0.2);
        EXPECT_EQ(sceneName(*e), c.scene) << c.button;
    }
}

TEST(ShopMenu, EveryShopScreenLeadsBackToTheSoccerMenu) {
    for (const char* scene : {"ShopTeam-qz", "ShopFormation-qz"}) {
        auto e = shop(scene);
        ASSERT_TRUE(tap(*e, "Canvas/Back")) << scene;
        e->runSeconds(0.9);
        EXPECT_EQ(sceneName(*e), scene);
        e->runSeconds(0.2);
        EXPECT_EQ(sceneName(*e), "Menu-qz") << scene;
    }
}

TEST(ShopScenario, TheRealGameSellsATeamAndAFormationThatTheSetUpThenOffers) {
    fbtest::ScenarioRun r = fbtest::runScenario("tests/soccer/scenarios/shop_purchase.json", 7);
    ASSERT_EQ(r.status, 0) << r.err;
    auto text = [&](const std::string& what, size_t i = 0) {
        auto v = r.gets(what);
        return v.size() > i ? v[i].get<std::string>() : "<none>";
    };
    const int start = 3000, team3 = scenes::soccerTeamPrice(3);
    ASSERT_GE(start - team3, scenes::soccerTeamPrice(1))
        << "the second press must be affordable to prove anything";
    EXPECT_EQ(r.gets("ShopManager.availableMoney").at(0), start);
    EXPECT_EQ(text("Canvas/Items/Content/Team3/Label.text"), priceLabel(scenes::soccerTeamPrice(3)));
    // The same label is reported twice: priced at first, unlocked the second time.
    EXPECT_EQ(text("Canvas/Items/Content/Team3/Label.text", 1), "Unlocked!");
    EXPECT_EQ(text("Canvas/PlayerMoney/Amount.text"), services::BalanceLabel::withSeparators(start - team3));
    // The first stored profile holds the team purchase, the second also the two formations.
    ASSERT_EQ(r.profiles().size(), 2u);
    auto bought = r.profiles()[0];
    EXPECT_EQ(bought.value("shopItem-104", 0), 1);
    EXPECT_FALSE(bought.contains("shopItem-102")) << "the second press before the reload is ignored";
    EXPECT_EQ(bought.value("PlayerMoney", -1), start - team3);
    EXPECT_EQ(text("Canvas/Items/Formation0/Label.text"), "Unlocked!");
    EXPECT_EQ(text("Canvas/Items/Formation1/Label.text"), "Unlocked!");
    auto last = r.profiles()[1];
    EXPECT_EQ(last.value("shopItem-1", 0), 1);
    EXPECT_EQ(last.value("shopItem-4", 0), 1);
    // Formation 1 costs 100 and formation 4 costs 300, so both come off what the team left of the
    // 3000.
    EXPECT_EQ(last.value("PlayerMoney", -1), start - team3 - 100 - 300);
    EXPECT_EQ(r.gets("ConfigController.p1TeamCounter").at(0), 3);
    EXPECT_EQ(r.gets("ConfigController.p1FormationCounter").at(0), 1);
    EXPECT_EQ(r.scene()["name"], "Config-qz");
    EXPECT_FALSE(r.object("Canvas/P1TeamSel/Lock")["active"].get<bool>());
    EXPECT_FALSE(r.object("Canvas/P1FormationSel/Lock")["active"].get<bool>());
}

} // namespace
} // namespace soccertest
