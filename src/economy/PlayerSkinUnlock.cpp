/*
 * Sells and selects striker skins and shows the result on one card per skin. OnclickSkin makes a
 * card current and opens its select or buy button; CallSelectSkin and CallBuySkin then act on
 * CurrentSkin. Both purchase routes meet in buy, which charges, unlocks and finishes through
 * SelectSkin, the one place that stores the active skin. Ownership is not cached: owned reads the
 * profile on each call.
 */
#include "economy/PlayerSkinUnlock.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace economy {

SkinCard* PlayerSkinUnlock::card(int skinIndex) const {
    if (skinIndex < 0 || skinIndex >= static_cast<int>(StrikersList.size())) return nullptr;
    return StrikersList[static_cast<size_t>(skinIndex)].get();
}

// An index without a place in StrikersList counts as not owned, even if an unlock flag is stored
// for it.
bool PlayerSkinUnlock::owned(int skinIndex) const {
    if (skinIndex < 0 || skinIndex >= static_cast<int>(StrikersList.size())) return false;
    return profile().getInt(keys::indexed(keys::UnlockSkins, skinIndex)) == 1;
}

void PlayerSkinUnlock::start() {
    // Skin 0 is unlocked on every start, so the fallback index 0 below is a skin SelectSkin
    // accepts whenever there are cards.
    profile().setInt(keys::indexed(keys::UnlockSkins, 0), 1);
    RefreshCards();
    const int cards = static_cast<int>(StrikersList.size());
    const int active = cards > 0 ? profile().getIntIn(keys::ActiveSkinIndex, 0, 0, cards - 1, 0) : 0;
    SelectSkin(active);
    for (size_t i = 0; i < StrikersList.size(); ++i) {
        SkinCard* c = StrikersList[i].get();
        if (!c || i >= skinsSpriteList.size()) continue;
        if (fb::ui::Image* img = c->StrikerImage.get()) img->sprite = skinsSpriteList[i];
    }
    CurrentSkin = active;
    // Repeated because SelectSkin clears the outline of every card except CurrentSkin's. If
    // CurrentSkin was 0 and the active skin is 3, the first call lights card 3 and its loop turns
    // it off again; with CurrentSkin now 3, this call leaves card 3 outlined.
    SelectSkin(CurrentSkin);
}

// Puts the cards in their resting state: owned ones show the state object, others the price, and
// both buttons stay closed until OnclickSkin opens one. Outlines are left to SelectSkin. A card
// past the end of the name or price list gets an empty text.
void PlayerSkinUnlock::RefreshCards() {
    for (int i = 0; i < static_cast<int>(StrikersList.size()); ++i) {
        SkinCard* c = card(i);
        if (!c) continue;
        if (fb::ui::Text* t = c->StrikerNameText.get())
            t->text =
                i < static_cast<int>(strikernamesList.size()) ? strikernamesList[static_cast<size_t>(i)] : "";
        if (owned(i)) {
            fb::setActive(c->CoinObject, false);
            fb::setActive(c->SelectButton, false);
            fb::setActive(c->BuyButton, false);
            fb::setActive(c->StrikerStateObject, true);
        } else {
            fb::setActive(c->CoinObject, true);
            fb::setActive(c->BuyButton, false);
            fb::setActive(c->SelectButton, false);
            fb::setActive(c->StrikerStateObject, false);
            if (fb::ui::Text* t = c->StrikerPriceText.get())
                t->text = i < static_cast<int>(skinspricesList.size())
                              ? std::to_string(skinspricesList[static_cast<size_t>(i)])
                              : "";
        }
    }
}

void PlayerSkinUnlock::OnclickSkin(int skinindex) {
    CurrentSkin = skinindex;
    if (SkinCard* c = card(skinindex)) {
        if (owned(skinindex)) {
            fb::setActive(c->CoinObject, false);
            fb::setActive(c->SelectButton, true);
            fb::setActive(c->BuyButton, false);
        } else {
            fb::setActive(c->BuyButton, true);
            fb::setActive(c->SelectButton, false);
        }
    }
    for (int i = 0; i < static_cast<int>(StrikersList.size()); ++i) {
        if (i == skinindex) continue;
        if (SkinCard* c = card(i)) {
            fb::setActive(c->SelectButton, false);
            fb::setActive(c->BuyButton, false);
        }
    }
}

void PlayerSkinUnlock::CallSelectSkin() {
    SelectSkin(CurrentSkin);
}

// Odd skins are paid in coins and even ones in gems: 3 takes coins, 4 takes gems. An index with no
// card is turned down in buy.
void PlayerSkinUnlock::CallBuySkin() {
    if (CurrentSkin % 2 != 0)
        BuySkinByCoins(CurrentSkin);
    else
        BuySkinByGems(CurrentSkin);
}

// Works on two indexes: skinIndex is stored and outlined, while CurrentSkin's card has its buttons
// closed and is spared by the loop. The new outline therefore stays lit only when both are equal,
// as they are through CallSelectSkin. For a skin not owned nothing is stored, but the loop still
// runs.
void PlayerSkinUnlock::SelectSkin(int skinIndex) {
    SkinIndexTemp = skinIndex;
    if (owned(skinIndex)) {
        profile().setInt(keys::ActiveSkinIndex, skinIndex);
        if (SkinCard* c = card(skinIndex)) {
            fb::setActive(c->CoinObject, false);
            fb::setActive(c->SelectedOutline, true);
        }
        if (SkinCard* c = card(CurrentSkin)) {
            fb::setActive(c->SelectButton, false);
            fb::setActive(c->BuyButton, false);
            fb::setActive(c->StrikerStateObject, true);
        }
    }
    for (int i = 0; i < static_cast<int>(StrikersList.size()); ++i) {
        if (i == CurrentSkin) continue;
        if (SkinCard* c = card(i)) {
            fb::setActive(c->SelectButton, false);
            fb::setActive(c->BuyButton, false);
            fb::setActive(c->SelectedOutline, false);
        }
    }
}

void PlayerSkinUnlock::BuySkinByCoins(int skinIndex) {
    // 10 is the default balance passed on to spendIfEnough, not the price, which comes from
    // skinspricesList.
    buy(skinIndex, keys::Coins, 10);
}

void PlayerSkinUnlock::BuySkinByGems(int skinIndex) {
    buy(skinIndex, keys::Currency, 0);
}

// The card and price checks come before the ownership check, so even an owned skin needs a valid
// price entry to be selected through here. A price of 0 is accepted.
void PlayerSkinUnlock::buy(int skinIndex, std::string_view balanceKey, int balanceDefault) {
    const std::string what = "_Player_Skin_Unlock: striker skin " + std::to_string(skinIndex);
    if (!card(skinIndex) || skinIndex >= static_cast<int>(skinspricesList.size())) {
        fb::Log::warn(what + " is not on sale here (no card or no price); nothing is charged");
        return;
    }
    const int price = skinspricesList[static_cast<size_t>(skinIndex)];
    if (price < 0) {
        fb::Log::warn(what + " has a negative price " + std::to_string(price) + "; it cannot be bought");
        return;
    }
    if (owned(skinIndex)) {
        fb::Log::info(what + " is already owned; it is selected without a charge");
        SelectSkin(skinIndex);
        return;
    }
    // The check, the charge and the unlock are one transaction: a balance changed meanwhile by another
    // process is neither overdrawn nor overwritten.
    const auto spend = services::Balances(profile()).spendIfEnough(
        balanceKey, price, balanceDefault, {keys::indexed(keys::UnlockSkins, skinIndex)});
    if (spend.outcome == services::Balances::Spend::Outcome::NotEnough) {
        fb::setActive(DontHaveCoinPanel, true);
        return;
    }
    // An Owned outcome goes on to selection like a paid one; any other unpaid outcome leaves the
    // cards as they are.
    if (!spend.paid() && spend.outcome != services::Balances::Spend::Outcome::Owned) return;
    const auto& kids = card(skinIndex)->gameObject().children();
    // Picked by position: the card's fourth child is hidden, so reordering a card's children
    // changes what disappears. A card with three or fewer is left alone.
    if (kids.size() > 3) kids[3]->setActive(false);
    SelectSkin(skinIndex);
}

void PlayerSkinUnlock::reflect(fb::Reflection& r) {
    r.op("OnclickSkin", this, &PlayerSkinUnlock::OnclickSkin);
    r.op("CallSelectSkin", this, &PlayerSkinUnlock::CallSelectSkin);
    r.op("CallBuySkin", this, &PlayerSkinUnlock::CallBuySkin);
    r.op("SelectSkin", this, &PlayerSkinUnlock::SelectSkin);
    r.op("BuySkinByCoins", this, &PlayerSkinUnlock::BuySkinByCoins);
    r.op("BuySkinByGems", this, &PlayerSkinUnlock::BuySkinByGems);
    r.field("strikernamesList", strikernamesList);
    r.field("skinspricesList", skinspricesList);
    r.field("StrikersList", StrikersList);
    r.field("SkinIndexTemp", SkinIndexTemp);
    r.field("DontHaveCoinPanel", DontHaveCoinPanel);
    r.field("CurrentSkin", CurrentSkin);
}

} // namespace economy
