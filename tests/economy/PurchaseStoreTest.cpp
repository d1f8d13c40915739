/*
 * Checks the store's rules on a scene built by hand: what packs credit, how boards and backgrounds
 * are unlocked and chosen, and how toggles swap panels. Crediting and unlocking take two steps
 * that share remembered state: one call notes an index, and an Award call then acts on it.
 * Selecting a board or background takes its index directly. Indexes out of range must leave the
 * profile as it was.
 */
#include "economy/PurchaseStore.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace economy {
namespace {

/// A store built by hand: two pairs of panels with their toggles (bound as the screen binds them),
/// four packs of each kind and three boards, each with an unlock button and a select button whose
/// child text carries its label.
class PurchaseStoreTest : public ::testing::Test {
protected:
    // The profile is filled before the scene opens because the store reads it at start. The store
    // pointer is taken afterwards, since PurchaseStore::instance is set by opening the scene.
    void open(const std::function<void(fb::Profile&)>& prepare = {}) {
        engine = fbtest::makeEngine();
        if (prepare) prepare(engine->profile());
        engine->addScene("Store", [](fb::Engine& e) {
            auto& root = e.create("Store");
            auto& s = root.addComponent<PurchaseStore>();
            // Coin and gem amounts share their index, so pack 2 means 12000 coins in one list and
            // 600 gems in the other.
            s.CoinsAwardAmount = {1000, 5000, 12000, 30000};
            s.GemsAwardAmount = {50, 250, 600, 1500};
            s.CoinsPanel = &e.create("CoinsPanel", &root);
            s.DollarPanel = &e.create("DollarPanel", &root);
            s.BoardPanel = &e.create("BoardPanel", &root);
            s.BGPanel = &e.create("BGPanel", &root);
            auto& coinToggle = e.create("CoinToggle", &root).addComponent<fb::ui::Toggle>();
            // The toggle reaches the store by this name as text, so the spelling has to match the
            // one the store answers to.
            coinToggle.onValueChanged.addOp(s, "ToogleChangeValue");
            s.CoinToggle = &coinToggle;
            auto& boardToggle = e.create("BoardToggle", &root).addComponent<fb::ui::Toggle>();
            boardToggle.onValueChanged.addOp(s, "ToogleThemeChangeValue");
            s.BoardToggle = &boardToggle;
            for (int i = 0; i < 3; ++i) {
                s.BoardWatchButtons.emplace_back(&e.create("Unlock" + std::to_string(i), &root));
                auto& select = e.create("Select" + std::to_string(i), &root);
                e.create("Text", &select).addComponent<fb::ui::Text>().text = "SELECT";
                s.BoardSelectButtons.emplace_back(&select);
            }
        });
        engine->openScene(0);
        store = PurchaseStore::instance.get();
        ASSERT_NE(store, nullptr);
    }
    fb::Profile& profile() { return engine->profile(); }
    std::string label(int board) {
        return store->BoardSelectButtons[static_cast<size_t>(board)]
            ->getComponentInChildren<fb::ui::Text>(true)
            ->text;
    }
    bool unlockShown(int board) { return store->BoardWatchButtons[static_cast<size_t>(board)]->activeSelf(); }
    bool selectShown(int board) {
        return store->BoardSelectButtons[static_cast<size_t>(board)]->activeSelf();
    }

    std::unique_ptr<fb::Engine> engine;
    PurchaseStore* store = nullptr;
};

TEST_F(PurchaseStoreTest, StartUnlocksTheFirstBoardAndBackground) {
    // Board 2 is stored as unlocked, so it shows its select button like board 0, which the store
    // unlocks itself at start. Board 1 has neither and keeps its unlock button.
    open([](fb::Profile& p) { p.setInt("UnlockedBoardSkinIndex2", 1); });
    EXPECT_EQ(profile().getInt("UnlockedBoardSkinIndex0"), 1);
    EXPECT_EQ(profile().getInt("UnlockedBgSkinIndex0"), 1);
    EXPECT_FALSE(unlockShown(0));
    EXPECT_TRUE(selectShown(0));
    EXPECT_TRUE(unlockShown(1));
    EXPECT_FALSE(selectShown(1));
    EXPECT_FALSE(unlockShown(2));
    EXPECT_TRUE(selectShown(2));
}

TEST_F(PurchaseStoreTest, TheMegaBundleWithPackTwoAddsBothPacksAndRemovesAds) {
    open();
    // The bundle uses the pack noted here for both lists, so 2 brings 12000 coins and 600 gems.
    store->PurchaseCoinPack(2);
    store->AwardMegaBundle();
    EXPECT_EQ(profile().getInt("Coins"), 10 + 12000); // "Coins" read with default 10
    EXPECT_EQ(profile().getInt("Currency"), 600);
    EXPECT_EQ(profile().getInt("removeads"), 1);
    EXPECT_FALSE(profile().hasKey("Removeads"));
}

TEST_F(PurchaseStoreTest, PacksAddTheirAmountsAtOnce) {
    open([](fb::Profile& p) {
        p.setInt("Coins", 100);
        p.setInt("Currency", 5);
    });
    // Noting the pack credits nothing by itself. The two awards that follow add 5000 each: 100 +
    // 10000 = 10100.
    store->PurchaseCoinPack(1);
    store->AwardCoins();
    store->AwardCoins();
    store->PurchaseGemsPack(3);
    store->AwardGems();
    EXPECT_EQ(profile().getInt("Coins"), 100 + 2 * 5000);
    EXPECT_EQ(profile().getInt("Currency"), 5 + 1500);
    // Coins and gems share one noted pack: the later gem pack 3 has replaced coin pack 1.
    EXPECT_EQ(store->currentPack(), 3);
}

TEST_F(PurchaseStoreTest, APackIndexOutsideTheListsCreditsNothing) {
    open([](fb::Profile& p) { p.setInt("Coins", 100); });
    for (int pack : {4, 99, -1}) {
        SCOPED_TRACE(pack);
        store->PurchaseCoinPack(pack);
        store->AwardCoins();
        store->PurchaseGemsPack(pack);
        store->AwardGems();
        EXPECT_EQ(profile().getInt("Coins"), 100);
        EXPECT_FALSE(profile().hasKey("Currency"));
    }
    EXPECT_TRUE(fb::Log::contains("_PurchaseStore: there is no coin pack 99; nothing is credited"));
    // A valid index with a negative amount is refused too; otherwise 100 coins would fall to -900.
    store->CoinsAwardAmount[0] = -1000;
    store->PurchaseCoinPack(0);
    store->AwardCoins();
    EXPECT_EQ(profile().getInt("Coins"), 100);
}

TEST_F(PurchaseStoreTest, SelectBoardLabelsTheChosenBoardOnly) {
    open();
    store->SelectBoard(1);
    EXPECT_EQ(profile().getInt("BoardSkinIndex"), 1);
    EXPECT_EQ(label(0), "SELECT");
    EXPECT_EQ(label(1), "SELECTED");
    EXPECT_EQ(label(2), "SELECT");
    // Three boards end at index 2, so 3 is refused and board 1 keeps both its stored index and its
    // label.
    store->SelectBoard(3);
    EXPECT_EQ(profile().getInt("BoardSkinIndex"), 1);
    EXPECT_EQ(label(1), "SELECTED");
}

TEST_F(PurchaseStoreTest, AwardingABoardUnlocksItAndShowsItsSelectButton) {
    open();
    store->CallBoardUnlock(2);
    store->AwardBoard();
    EXPECT_EQ(profile().getInt("UnlockedBoardSkinIndex2"), 1);
    EXPECT_FALSE(unlockShown(2));
    EXPECT_TRUE(selectShown(2));
    EXPECT_TRUE(unlockShown(1));
    // With no board 7, the award must not leave an unlock key behind in the profile.
    store->CallBoardUnlock(7);
    store->AwardBoard();
    EXPECT_FALSE(profile().hasKey("UnlockedBoardSkinIndex7"));
}

TEST_F(PurchaseStoreTest, BackgroundsUnlockAndSelectWithinTheFourTints) {
    open();
    store->CallBgUnlock(3);
    store->AwardBG();
    EXPECT_EQ(profile().getInt("UnlockedBgSkinIndex3"), 1);
    store->SelectBG(2);
    EXPECT_EQ(profile().getInt("BgSkinIndex"), 2);
    // This scene gives the store no background buttons, so the limit of 0 to 3 does not come from
    // a list set up here. 4 is the first value beyond it.
    for (int bad : {4, 7, -1}) {
        store->SelectBG(bad);
        store->CallBgUnlock(bad);
        store->AwardBG();
    }
    EXPECT_EQ(profile().getInt("BgSkinIndex"), 2);
    EXPECT_FALSE(profile().hasKey("UnlockedBgSkinIndex7"));
    EXPECT_TRUE(
        fb::Log::contains("_PurchaseStore: there is no background 7 (0 to 3); the background in use stays"));
}

TEST_F(PurchaseStoreTest, TheTogglesSwitchThePanels) {
    open();
    // setIsOn has to reach the store through onValueChanged, since the test itself never moves a
    // panel. On shows the first panel of a pair and off the second, and switching back checks both
    // directions.
    store->CoinToggle->setIsOn(false);
    EXPECT_FALSE(store->CoinsPanel->activeSelf());
    EXPECT_TRUE(store->DollarPanel->activeSelf());
    store->CoinToggle->setIsOn(true);
    EXPECT_TRUE(store->CoinsPanel->activeSelf());
    EXPECT_FALSE(store->DollarPanel->activeSelf());
    store->BoardToggle->setIsOn(false);
    EXPECT_FALSE(store->BoardPanel->activeSelf());
    EXPECT_TRUE(store->BGPanel->activeSelf());
    store->BoardToggle->setIsOn(true);
    EXPECT_TRUE(store->BoardPanel->activeSelf());
    EXPECT_FALSE(store->BGPanel->activeSelf());
}

} // namespace
} // namespace economy
