#include "soccer/MenuFixture.h"

#include "engine/input/Input.h"
#include "scenes/SoccerShopScenes.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

/// Every soccer screen with a balance, built for real, and stand-ins for the rest.
std::unique_ptr<fb::Engine> screens(const std::string& scene, int balance) {
    auto e = fbtest::makeEngine();
    e->profile().setInt("PlayerMoney", balance);
    // Without this key the menu would count as a first visit and try to leave for the tutorial.
    e->profile().setInt("SoccerTutorialSeen", 1);
    auto stub = [](fb::Engine& en) { en.create("Stand-in"); };
    e->addScene("Splash", stub);
    e->addScene("MainMenu", stub);
    e->addScene("Menu-qz", scenes::buildSoccerMenu);
    e->addScene("Config-qz", stub);
    e->addScene("Leagues", scenes::buildSoccerLeagues);
    e->addScene("BuyCoinPack-qz", scenes::buildSoccerCoinPacks);
    e->addScene("Shop-qz", scenes::buildSoccerShop);
    e->addScene("ShopTeam-qz", scenes::buildSoccerShopTeams);
    e->addScene("ShopFormation-qz", scenes::buildSoccerShopFormations);
    open(*e, scene);
    return e;
}

TEST(SoccerScreens, EachShowsTheBalanceOneWayAndTheBackKeyLeavesAtOnce) {
    struct Case {
        const char* scene;
        const char* back;
    } cases[] = {{"Menu-qz", "MainMenu"}, {"Leagues", "Config-qz"},   {"BuyCoinPack-qz", "Menu-qz"},
                 {"Shop-qz", "Menu-qz"},  {"ShopTeam-qz", "Menu-qz"}, {"ShopFormation-qz", "Menu-qz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        auto e = screens(c.scene, 8950);
        ASSERT_EQ(sceneName(*e), c.scene);
        EXPECT_EQ(textAt(*e, "Canvas/PlayerMoney/Amount"), "8,950");
        // The key is pressed and released over four frames in total, far less than the second that
        // the coin screen's Back button takes.
        e->input().keyEvent(fb::Key::Escape, true);
        e->runFrames(2);
        e->input().keyEvent(fb::Key::Escape, false);
        e->runFrames(2);
        EXPECT_EQ(sceneName(*e), c.back);
    }
}

} // namespace
} // namespace soccertest
