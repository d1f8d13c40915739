/*
 * Drives the skin screen through its methods, on six cards assembled by hand, and checks balances,
 * ownership and which buttons, outlines and locks the cards show. The usual route takes two calls:
 * OnclickSkin notes the card, then CallBuySkin or CallSelectSkin acts on it without an index of
 * its own. BuySkinByCoins, BuySkinByGems and SelectSkin take the index directly. Results are read
 * back from the profile and from the cards' active flags.
 */
#include "economy/PlayerSkinUnlock.h"

#include "economy/SkinCard.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace economy {
namespace {

/// Six skins on hand-built cards. Each card's children come in the screen's order: picture, name,
/// outline, lock (child 3, hidden when the skin is bought), price tag, buy, select, owned marker.
class PlayerSkinUnlockTest : public ::testing::Test {
protected:
    // Prices sit at the skin's own index: by default skin 3 costs 1500 coins and skin 4 costs 50
    // gems. The profile is filled before the scene opens because the screen reads it at start. A
    // test may call open() again; engine and screen are then replaced, so pointers taken earlier
    // must not be kept.
    void open(const std::function<void(fb::Profile&)>& prepare = {},
              std::vector<int> prices = {0, 500, 20, 1500, 50, 3000}) {
        engine = fbtest::makeEngine();
        if (prepare) prepare(engine->profile());
        engine->addScene("Skins", [prices](fb::Engine& e) {
            auto& root = e.create("Skins");
            auto& s = root.addComponent<PlayerSkinUnlock>();
            s.strikernamesList = {"Classic", "Ember", "Frost", "Jungle", "Royal"}; // one name short
            s.skinspricesList = prices;
            for (size_t i = 0; i < 6; ++i) {
                s.skinsSpriteList.push_back(std::make_shared<fb::Sprite>());
                auto& card = e.create("Card" + std::to_string(i), &root);
                auto& info = card.addComponent<SkinCard>();
                info.StrikerImage = &e.create("Picture", &card).addComponent<fb::ui::Image>();
                info.StrikerNameText = &e.create("Name", &card).addComponent<fb::ui::Text>();
                info.SelectedOutline = &e.create("Outline", &card);
                // No SkinCard field is set to the lock. It is found by position, after picture 0,
                // name 1 and outline 2, so a child created before this one would shift it.
                e.create("Lock", &card);
                auto& price = e.create("PriceTag", &card);
                info.CoinObject = &price;
                info.StrikerPriceText = &e.create("Price", &price).addComponent<fb::ui::Text>();
                info.BuyButton = &e.create("Buy", &card);
                info.SelectButton = &e.create("Select", &card);
                info.StrikerStateObject = &e.create("Owned", &card);
                s.StrikersList.emplace_back(&info);
            }
            auto& panel = e.create("DontHaveCoinPanel", &root);
            // Hidden at first, so that a visible notice proves a refused purchase.
            panel.setActive(false);
            s.DontHaveCoinPanel = &panel;
        });
        engine->openScene(0);
        screen = engine->findObjectOfType<PlayerSkinUnlock>();
        ASSERT_NE(screen, nullptr);
    }

    SkinCard& card(int i) { return *screen->StrikersList[static_cast<size_t>(i)]; }
    bool shown(const fb::Ref<fb::GameObject>& o) { return o->activeSelf(); }
    bool lockShown(int i) { return card(i).gameObject().children()[3]->activeSelf(); }
    bool noticeShown() { return shown(screen->DontHaveCoinPanel); }
    fb::Profile& profile() { return engine->profile(); }
    /// Which cards show a buy button, a select button and an outline, as "b", "s", "o" per card.
    std::string buttons() {
        // With skin 0 in use and the unowned skin 3 clicked, the result is "--o --- --- b-- ---
        // ---", so one comparison covers all 18 flags.
        std::string out;
        for (int i = 0; i < 6; ++i) {
            if (i) out += ' ';
            out += shown(card(i).BuyButton) ? 'b' : '-';
            out += shown(card(i).SelectButton) ? 's' : '-';
            out += shown(card(i).SelectedOutline) ? 'o' : '-';
        }
        return out;
    }

    std::unique_ptr<fb::Engine> engine;
    PlayerSkinUnlock* screen = nullptr;
};

TEST_F(PlayerSkinUnlockTest, StartShowsTheCardsAndTheSkinInUse) {
    open([](fb::Profile& p) {
        p.setInt("UnlockSkins2", 1);
        p.setInt("ActiveSkinIndex", 2);
    });
    // Skin 0 becomes owned at start even though prepare did not store it.
    EXPECT_EQ(profile().getInt("UnlockSkins0"), 1);
    EXPECT_EQ(card(1).StrikerNameText->text, "Ember");
    // Five names serve six cards; the last card gets empty text instead of a read past the list.
    EXPECT_EQ(card(5).StrikerNameText->text, "");
    EXPECT_EQ(card(1).StrikerPriceText->text, "500");
    EXPECT_EQ(card(4).StrikerPriceText->text, "50");
    for (int i : {0, 2}) {
        EXPECT_FALSE(shown(card(i).CoinObject));
        EXPECT_TRUE(shown(card(i).StrikerStateObject));
    }
    for (int i : {1, 3, 4, 5}) {
        EXPECT_TRUE(shown(card(i).CoinObject));
        EXPECT_FALSE(shown(card(i).StrikerStateObject));
    }
    EXPECT_EQ(buttons(), "--- --- --o --- --- ---");
    EXPECT_EQ(screen->currentSkin(), 2);
    EXPECT_EQ(card(3).StrikerImage->sprite, screen->skinsSpriteList[3]);
}

TEST_F(PlayerSkinUnlockTest, ClickingACardShowsItsBuyOrSelectButton) {
    open();
    screen->OnclickSkin(3);
    EXPECT_EQ(screen->currentSkin(), 3);
    EXPECT_EQ(buttons(), "--o --- --- b-- --- ---");
    // Clicking another card takes away the buy button of card 3. The outline belongs to the skin
    // in use, so card 0 now shows both it and its select button.
    screen->OnclickSkin(0);
    EXPECT_EQ(buttons(), "-so --- --- --- --- ---");
    EXPECT_FALSE(shown(card(0).CoinObject));
}

TEST_F(PlayerSkinUnlockTest, SkinThreeIsBoughtWithCoins) {
    open([](fb::Profile& p) {
        p.setInt("Coins", 2000);
        p.setInt("Currency", 100);
    });
    screen->OnclickSkin(3);
    screen->CallBuySkin();
    // 2000 - 1500 = 500 coins, and the gems stay untouched. The bought skin goes straight into
    // use, which moves the outline and leaves no buy button.
    EXPECT_EQ(profile().getInt("Coins"), 500);
    EXPECT_EQ(profile().getInt("Currency"), 100);
    EXPECT_EQ(profile().getInt("UnlockSkins3"), 1);
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 3);
    EXPECT_FALSE(lockShown(3));
    EXPECT_TRUE(lockShown(1));
    EXPECT_FALSE(shown(card(3).CoinObject));
    EXPECT_TRUE(shown(card(3).StrikerStateObject));
    EXPECT_EQ(buttons(), "--- --- --- --o --- ---");
    EXPECT_FALSE(noticeShown());
}

TEST_F(PlayerSkinUnlockTest, SkinFourIsBoughtWithGems) {
    open([](fb::Profile& p) {
        p.setInt("Coins", 2000);
        p.setInt("Currency", 100);
    });
    screen->OnclickSkin(4);
    screen->CallBuySkin();
    EXPECT_EQ(profile().getInt("Currency"), 50);
    EXPECT_EQ(profile().getInt("Coins"), 2000);
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 4);
    EXPECT_FALSE(lockShown(4));
}

TEST_F(PlayerSkinUnlockTest, ACoinPriceIsComparedWithABalanceOfTenWhenThereIsNone) {
    // A missing balance counts as 10. A price of 10 is met exactly and leaves 0, 11 is refused,
    // and 0 buys the skin with 10 left. The new engine in each round keeps the rounds apart.
    struct Case {
        int price;
        bool bought;
        int coinsAfter;
    };
    for (const Case c : {Case{10, true, 0}, Case{11, false, 10}, Case{0, true, 10}}) {
        SCOPED_TRACE(c.price);
        open({}, {0, c.price, 20, 1500, 50, 3000});
        EXPECT_FALSE(profile().hasKey("Coins"));
        screen->BuySkinByCoins(1);
        EXPECT_EQ(profile().getInt("UnlockSkins1") == 1, c.bought);
        EXPECT_EQ(noticeShown(), !c.bought);
        // A refused purchase leaves the balance unstored, so the default of 10 has to be given
        // here to read it as the screen does.
        EXPECT_EQ(profile().getInt("Coins", 10), c.coinsAfter);
        EXPECT_EQ(profile().getInt("ActiveSkinIndex"), c.bought ? 1 : 0);
    }
}

TEST_F(PlayerSkinUnlockTest, TooFewGemsShowTheNoticeAndChangeNothing) {
    // One gem short of skin 4's price of 50, the closest possible refusal.
    open([](fb::Profile& p) { p.setInt("Currency", 49); });
    screen->OnclickSkin(4);
    screen->CallBuySkin();
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(profile().getInt("Currency"), 49);
    EXPECT_EQ(profile().getInt("UnlockSkins4"), 0);
    EXPECT_TRUE(lockShown(4));
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 0);
}

TEST_F(PlayerSkinUnlockTest, AnUnownedSkinIsNotSelectedButTheOtherCardsButtonsStillHide) {
    open([](fb::Profile& p) { p.setInt("UnlockSkins2", 1); });
    screen->OnclickSkin(2);
    EXPECT_EQ(buttons(), "--o --- -s- --- --- ---");
    screen->OnclickSkin(5);
    screen->CallSelectSkin();
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 0);
    // The clicked index is still held in skinIndexTemp while the stored ActiveSkinIndex stays 0,
    // so the two must not be taken for each other.
    EXPECT_EQ(screen->skinIndexTemp(), 5);
    // The outline of the skin in use goes too; the clicked card keeps its buy button.
    EXPECT_EQ(buttons(), "--- --- --- --- --- b--");
}

TEST_F(PlayerSkinUnlockTest, SelectingAnOwnedSkinPutsItInUse) {
    open([](fb::Profile& p) { p.setInt("UnlockSkins2", 1); });
    screen->OnclickSkin(2);
    // The click must come first because CallSelectSkin has no argument. Selecting then hides the
    // select button and moves the outline from card 0 to card 2.
    screen->CallSelectSkin();
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 2);
    EXPECT_EQ(buttons(), "--- --- --o --- --- ---");
    EXPECT_TRUE(shown(card(2).StrikerStateObject));
}

TEST_F(PlayerSkinUnlockTest, ASkinAlreadyOwnedIsNotChargedAgain) {
    open([](fb::Profile& p) {
        p.setInt("UnlockSkins3", 1);
        p.setInt("Coins", 5000);
    });
    // Skin 3 is owned, so the buy call acts as a selection: 5000 coins remain and ActiveSkinIndex
    // becomes 3.
    screen->BuySkinByCoins(3);
    EXPECT_EQ(profile().getInt("Coins"), 5000);
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 3);
}

TEST_F(PlayerSkinUnlockTest, ASkinIndexBeyondTheListsBreaksNothingAndChargesNothing) {
    open([](fb::Profile& p) {
        // The large balances rule out lack of money as the reason for a refusal; the index itself
        // has to stop the purchase.
        p.setInt("Coins", 100000);
        p.setInt("Currency", 100000);
        p.setInt("UnlockSkins9", 1); // bad data: a skin without a card
    });
    // 6 is the first index past the six cards, 9 is marked as owned but has no card, and -1 and -2
    // lie below the range. Each goes through both the click route and the direct calls.
    for (int index : {6, 9, 99, -1, -2}) {
        SCOPED_TRACE(index);
        screen->OnclickSkin(index);
        EXPECT_EQ(buttons().find_first_of("bs"), std::string::npos) << buttons();
        screen->CallBuySkin();
        screen->BuySkinByCoins(index);
        screen->BuySkinByGems(index);
        screen->SelectSkin(index);
        screen->CallSelectSkin();
        EXPECT_EQ(profile().getInt("Coins"), 100000);
        EXPECT_EQ(profile().getInt("Currency"), 100000);
        EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 0);
        EXPECT_FALSE(noticeShown());
    }
    EXPECT_FALSE(profile().hasKey("UnlockSkins99"));
    EXPECT_TRUE(fb::Log::contains("_Player_Skin_Unlock: striker skin 99 is not on sale here (no card or no "
                                  "price); nothing is charged"));
}

TEST_F(PlayerSkinUnlockTest, BadPricesSellNothing) {
    // The price list has three entries: skin 1 has -500, which if subtracted would raise 100 coins
    // to 600, and skin 3 has no price at all.
    open([](fb::Profile& p) { p.setInt("Coins", 100); }, {0, -500, 20});
    for (int index : {1, 3})
        screen->BuySkinByCoins(index);
    EXPECT_EQ(profile().getInt("Coins"), 100);
    EXPECT_EQ(profile().getInt("UnlockSkins1"), 0);
    EXPECT_EQ(profile().getInt("UnlockSkins3"), 0);
    EXPECT_TRUE(fb::Log::contains(
        "_Player_Skin_Unlock: striker skin 1 has a negative price -500; it cannot be bought"));
}

TEST_F(PlayerSkinUnlockTest, AStoredSkinWithoutACardCountsAsSkinZero) {
    // Six skins allow 0 to 5, so 42 reads as 0 and the screen outlines card 0.
    open([](fb::Profile& p) { p.setInt("ActiveSkinIndex", 42); });
    EXPECT_EQ(profile().getInt("ActiveSkinIndex"), 0);
    EXPECT_EQ(screen->currentSkin(), 0);
    EXPECT_EQ(buttons(), "--o --- --- --- --- ---");
    EXPECT_TRUE(fb::Log::contains("Profile: stored \"ActiveSkinIndex\" 42 is not 0 to 5; reading 0"));
}

} // namespace
} // namespace economy
