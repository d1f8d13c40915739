/*
 * Runs the store, skins and gifts panel builders in a menu scene on a test engine, presses buttons
 * by object path, and compares the stored profile with what the panels then show. open() fixes the
 * clock and lets a test fill the profile before the scene opens, because the screens read stored
 * values as they start. After that, click() presses a button and runs one frame, and shown() and
 * textOf() read the result. Later checks build on the balances left by earlier clicks, so the
 * steps cannot be reordered freely.
 */
#include "economy/EconomyPanels.h"

#include "economy/CoinGift.h"
#include "economy/PlayerSkinUnlock.h"
#include "economy/PurchaseStore.h"
#include "engine/core/Engine.h"
#include "engine/device/DateTime.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "kit/EconomyArt.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace economy {
namespace {

using Builder = void (*)(fb::Engine&, fb::GameObject&);

/// A menu-like scene: a canvas with one full-screen panel that a builder fills; buttons are pressed
/// as a tap would press them.
class EconomyPanelsTest : public ::testing::Test {
protected:
    // The offset is in minutes, so 60 matches the +01:00 in the clock string and local time is
    // 10:00. prepare has to run before openScene, so that stored coins or unlocks are there when
    // the panel's components start.
    void open(Builder build, const std::function<void(fb::Profile&)>& prepare = {}) {
        engine = fbtest::makeEngine();
        engine->device().overrideLocalOffset(60);
        engine->device().setClock(*fb::DateTime::parse("2026-12-22T10:00:00+01:00"));
        if (prepare) prepare(engine->profile());
        engine->addScene("Menu", [build](fb::Engine& e) {
            auto& canvas = fb::ui::widgets::canvas(e);
            auto& panel = e.create("Panel", &canvas.gameObject());
            panel.addComponent<fb::ui::RectTransform>().stretch();
            build(e, panel);
        });
        engine->openScene(0);
        engine->runFrames(1);
    }
    // A missing path is recorded as a failure without stopping the test, and the canvas is
    // returned so that the caller still gets a valid reference.
    fb::GameObject& at(const std::string& path) {
        fb::GameObject* o = engine->findPath("Canvas/Panel/" + path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : *engine->findPath("Canvas");
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // A failed ASSERT leaves only this function; the calling test goes on. The frame after the
    // click lets the panels refresh before the next check.
    void click(const std::string& path) {
        auto* b = at(path).getComponent<fb::ui::Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->interactable()) << path << " cannot be pressed";
        b->click();
        engine->runFrames(1);
    }
    std::string textOf(const std::string& path) {
        auto* t = at(path).getComponentInChildren<fb::ui::Text>(true);
        return t ? t->text : "";
    }
    /// Every text under a path.
    std::vector<std::string> texts(const std::string& path) {
        std::vector<fb::ui::Text*> all;
        at(path).getComponentsInChildren(all, true);
        std::vector<std::string> out;
        for (auto* t : all)
            out.push_back(t->text);
        return out;
    }
    fb::Profile& profile() { return engine->profile(); }

    std::unique_ptr<fb::Engine> engine;
};

TEST_F(EconomyPanelsTest, TheStoreCreditsPacksAtOnceAndLabelsThemFree) {
    open(buildStorePanel);
    ASSERT_NE(PurchaseStore::instance.get(), nullptr);
    for (const auto& t : texts("Store"))
        EXPECT_EQ(t.find('$'), std::string::npos) << t;
    EXPECT_EQ(textOf("Store/CoinsPanel/CoinPack1/Collect"), "FREE");
    EXPECT_EQ(textOf("Store/CoinsPanel/CoinPack1/Reward"), "REWARD");

    click("Store/CoinsPanel/CoinPack1/Collect");
    // The fresh profile has no stored coins and the store counts that as 10, so pack 1 gives 10 +
    // 5000 = 5010.
    EXPECT_EQ(profile().getInt("Coins"), 10 + 5000);
    EXPECT_TRUE(shown("Store/CoinsPanel/CoinPack1/Burst"));
    engine->runSeconds(2);
    EXPECT_FALSE(shown("Store/CoinsPanel/CoinPack1/Burst"));

    click("Store/PackTabs/RightTab");
    EXPECT_FALSE(shown("Store/CoinsPanel"));
    EXPECT_TRUE(shown("Store/GemsPanel"));
    click("Store/GemsPanel/GemPack0/Collect");
    EXPECT_EQ(profile().getInt("Currency"), 50);
    click("Store/PackTabs/LeftTab");
    EXPECT_TRUE(shown("Store/CoinsPanel"));

    // The bundle adds to what the two packs left: coins go from 5010 to 17010 and gems from 50 to
    // 650. It also sets removeads, so the separate ads offer must turn to OWNED and stop taking
    // presses.
    click("Store/MegaBundle/Collect");
    EXPECT_EQ(profile().getInt("Coins"), 10 + 5000 + 12000);
    EXPECT_EQ(profile().getInt("Currency"), 50 + 600);
    EXPECT_EQ(profile().getInt("removeads"), 1);
    EXPECT_EQ(textOf("Store/RemoveAds/Collect"), "OWNED") << "the bundle took the ads away too";
    EXPECT_FALSE(at("Store/RemoveAds/Collect").getComponent<fb::ui::Button>()->interactable());
}

TEST_F(EconomyPanelsTest, BoardsAndBackgroundsAreUnlockedAndChosenFromTheStore) {
    open(buildStorePanel);
    EXPECT_FALSE(shown("Store/BoardPanel/Board0/Unlock"));
    EXPECT_EQ(textOf("Store/BoardPanel/Board0/Select"), "SELECTED");
    EXPECT_TRUE(shown("Store/BoardPanel/Board2/Unlock"));
    // Unlocking and choosing are two steps with separate keys: this press writes
    // UnlockedBoardSkinIndex2, and BoardSkinIndex changes with the Select press that follows.
    click("Store/BoardPanel/Board2/Unlock");
    EXPECT_EQ(profile().getInt("UnlockedBoardSkinIndex2"), 1);
    EXPECT_FALSE(shown("Store/BoardPanel/Board2/Unlock"));
    click("Store/BoardPanel/Board2/Select");
    EXPECT_EQ(profile().getInt("BoardSkinIndex"), 2);
    // Comparing all four labels checks that SELECTED has left board 0 as well as reached board 2.
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i)
        labels.push_back(textOf("Store/BoardPanel/Board" + std::to_string(i) + "/Select"));
    EXPECT_EQ(labels, (std::vector<std::string>{"SELECT", "SELECT", "SELECTED", "SELECT"}));

    click("Store/ThemeTabs/RightTab");
    EXPECT_TRUE(shown("Store/BGPanel"));
    EXPECT_FALSE(shown("Store/BoardPanel"));
    click("Store/BGPanel/Background3/Select");
    EXPECT_EQ(profile().getInt("BgSkinIndex"), 3);
    EXPECT_EQ(textOf("Store/BGPanel/Background3/Select"), "SELECTED");
    EXPECT_EQ(textOf("Store/BGPanel/Background0/Select"), "SELECT");
}

TEST_F(EconomyPanelsTest, ASkinIsBoughtAndPutInPlayFromItsCard) {
    open(buildSkinsPanel, [](fb::Profile& p) { p.setInt("Coins", 2000); });
    auto* screen = engine->findObjectOfType<PlayerSkinUnlock>();
    ASSERT_NE(screen, nullptr);
    // Pins the lock to child index 3, where the skin screen's cards are expected to carry it; a
    // child inserted earlier would shift it.
    EXPECT_EQ(at("Skins/Skin3").children()[3]->name(), "Lock");
    EXPECT_TRUE(shown("Skins/Skin3/Lock"));
    EXPECT_EQ(textOf("Skins/Skin3/PriceTag"), "1500");
    EXPECT_TRUE(shown("Skins/Skin0/Outline"));

    click("Skins/Skin3");
    EXPECT_TRUE(shown("Skins/Skin3/BuyButton"));
    click("Skins/Skin3/BuyButton");
    // Skin 3 costs 1500, so 2000 coins leave 500. Buying also puts the skin in use, so the outline
    // moves from skin 0 to skin 3 without a separate select.
    EXPECT_EQ(profile().getInt("Coins"), 500);
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 3);
    EXPECT_FALSE(shown("Skins/Skin3/Lock"));
    EXPECT_TRUE(shown("Skins/Skin3/Outline"));
    EXPECT_FALSE(shown("Skins/Skin0/Outline"));

    // The 500 coins left do not cover skin 5, so the purchase opens the notice and the balance
    // stays as it was.
    click("Skins/Skin5");
    click("Skins/Skin5/BuyButton");
    EXPECT_TRUE(shown("Skins/DontHaveCoinPanel"));
    EXPECT_EQ(profile().getInt("Coins"), 500);
    click("Skins/DontHaveCoinPanel/Box/OkButton");
    EXPECT_FALSE(shown("Skins/DontHaveCoinPanel"));

    click("Skins/Skin0");
    click("Skins/Skin0/SelectButton");
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 0);
}

TEST_F(EconomyPanelsTest, TheNotEnoughPanelNamesTheCurrencyOfTheSkinBeingBought) {
    open(buildSkinsPanel, [](fb::Profile& p) {
        p.setInt("Coins", 0);
        p.setInt("Currency", 0);
    });
    // The cases go gems, coins, gems, so the icon and message have to change in both directions; a
    // notice that kept the currency of an earlier refusal would fail.
    struct Case {
        int skin;
        bool coins;
    };
    // Odd skins cost coins, even ones gems.
    for (Case c : {Case{2, false}, Case{5, true}, Case{4, false}}) {
        const std::string card = "Skins/Skin" + std::to_string(c.skin);
        click(card);
        click(card + "/BuyButton");
        ASSERT_TRUE(shown("Skins/DontHaveCoinPanel")) << c.skin;
        auto* icon = at("Skins/DontHaveCoinPanel/Box/Icon").getComponent<fb::ui::Image>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->sprite, c.coins ? kit::EconomyArt::coinPile(2) : kit::EconomyArt::gemPile(2))
            << c.skin;
        EXPECT_NE(textOf("Skins/DontHaveCoinPanel/Box/Message").find(c.coins ? "more coins" : "more gems"),
                  std::string::npos)
            << c.skin;
        click("Skins/DontHaveCoinPanel/Box/OkButton");
    }
}

TEST_F(EconomyPanelsTest, TheGiftRowIsClaimedInOrderUpToTheWait) {
    open(buildGiftPanel);
    ASSERT_NE(CoinGift::instance.get(), nullptr);
    EXPECT_FALSE(shown("Gifts/WaitTime"));
    // Gift 1 is locked until gift 0 has been claimed. The loop below depends on the order, since
    // click() fails on a button that is not interactable.
    EXPECT_FALSE(at("Gifts/GiftRow/Gift1/Claim").getComponent<fb::ui::Button>()->interactable());
    for (int i = 0; i < 5; ++i)
        click("Gifts/GiftRow/Gift" + std::to_string(i) + "/Claim");
    // The sum starts from zero here: 500 + 1000 + 5000 = 6500 coins, without the 10 that the store
    // counts for a missing balance.
    EXPECT_EQ(profile().getInt("Coins"), 500 + 1000 + 5000);
    EXPECT_EQ(profile().getInt("Currency"), 70);
    EXPECT_EQ(textOf("Gifts/CoinBalance/Amount"), "6,500") << "the menu's one balance format";
    EXPECT_TRUE(shown("Gifts/GiftRow/Gift4/Collected"));
    EXPECT_TRUE(shown("Gifts/WaitTime"));
    EXPECT_EQ(textOf("Gifts/WaitTime"), "Come back in 04:59:59 for your next reward");
}

TEST_F(EconomyPanelsTest, TheDailyCalendarClaimsOncePerDayAndKeepsTheTotal) {
    open(buildGiftPanel);
    EXPECT_EQ(textOf("Gifts/DailyRewards/Claim"), "CLAIM DAY 1");
    EXPECT_EQ(textOf("Gifts/DailyRewards/Day1/Label"), "TODAY");
    click("Gifts/DailyRewards/Claim");
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 10);
    EXPECT_EQ(profile().getInt("LastReward"), 1);
    EXPECT_TRUE(shown("Gifts/DailyRewards/Day1/Claimed"));
    EXPECT_EQ(textOf("Gifts/DailyRewards/Day2/Label"), "TOMORROW");
    EXPECT_EQ(textOf("Gifts/DailyRewards/Total"), "Stars collected: 10");
    EXPECT_FALSE(at("Gifts/DailyRewards/Claim").getComponent<fb::ui::Button>()->interactable());
    // From 10:00 local time to midnight is 14 hours, so the button counts down to the next
    // calendar day and not to 24 hours after the claim.
    EXPECT_EQ(textOf("Gifts/DailyRewards/Claim"), "NEXT IN 14:00:00");

    // 14 * 3600 = 50400 seconds takes the clock exactly to midnight, the start of the next day.
    // The half second of frames lets the panel change its button, and the second claim then adds
    // 20 to the first 10.
    engine->device().advanceClock(14 * 3600);
    engine->runSeconds(0.5);
    EXPECT_EQ(textOf("Gifts/DailyRewards/Claim"), "CLAIM DAY 2");
    click("Gifts/DailyRewards/Claim");
    EXPECT_EQ(profile().getInt("MY_REWARD_KEY"), 30);
}

TEST_F(EconomyPanelsTest, ABuilderRunAfterTheSceneOpenedWakesWithEveryReferenceSet) {
    // open() would run the builder while the scene is being built; here the scene is already open
    // when the gift panel is added.
    engine = fbtest::makeEngine();
    engine->device().overrideLocalOffset(60);
    engine->device().setClock(*fb::DateTime::parse("2026-12-22T10:00:00+01:00"));
    // With two gifts claimed, gifts 0 and 1 are collected and gift 2 is next. The row can show
    // this only if its buttons and markers are linked when the gift code reads the count.
    engine->profile().setInt("UnlockGifts", 2);
    engine->addScene("Empty", [](fb::Engine& e) { fb::ui::widgets::canvas(e); });
    engine->openScene(0);
    auto& panel = engine->create("Panel", engine->find("Canvas"));
    panel.addComponent<fb::ui::RectTransform>().stretch();
    buildGiftPanel(*engine, panel);
    engine->runFrames(1);
    EXPECT_TRUE(shown("Gifts/GiftRow/Gift1/Collected"));
    EXPECT_TRUE(at("Gifts/GiftRow/Gift2/Claim").getComponent<fb::ui::Button>()->interactable());
    EXPECT_EQ(fb::DailyRewards::instance.get(), engine->findObjectOfType<fb::DailyRewards>());
}

} // namespace
} // namespace economy
