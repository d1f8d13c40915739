/*
 * Credits store packs to the player's profile and records which boards and backgrounds are
 * unlocked and in use. Awarding a pack or an unlock takes two calls: one remembers an index in a
 * member, and a later Award call checks that index and writes the result. The choosing call must
 * therefore come first, or the award goes to whatever was chosen before, index 0 at the start.
 * Selecting a board or background takes a single call. The board buttons are set from the stored
 * unlock flags, so the profile holds the state and the screen follows it.
 */
#include "economy/PurchaseStore.h"

#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Text.h"
#include "services/Balances.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace economy {

fb::EngineLocal<PurchaseStore> PurchaseStore::instance;

void PurchaseStore::awake() {
    instance = fb::Ref<PurchaseStore>(this);
}

void PurchaseStore::start() {
    // Both flags are written before the refresh, so board 0 already reads as unlocked when the
    // buttons are set.
    profile().setInt(keys::indexed(keys::UnlockedBoardSkinIndex, 0), 1);
    profile().setInt(keys::indexed(keys::UnlockedBgSkinIndex, 0), 1);
    RefreshBoardButtons();
}

void PurchaseStore::ToggleChangeValue() {
    // A missing toggle counts as off, which shows DollarPanel and hides CoinsPanel.
    const bool on = CoinToggle && CoinToggle->isOn();
    fb::setActive(CoinsPanel, on);
    fb::setActive(DollarPanel, !on);
}

void PurchaseStore::ToggleThemeChangeValue() {
    const bool on = BoardToggle && BoardToggle->isOn();
    fb::setActive(BoardPanel, on);
    fb::setActive(BGPanel, !on);
}

void PurchaseStore::PurchaseCoinPack(int PackIndex) {
    // Coin and gem packs share this one index: choosing a gem pack replaces an earlier coin
    // choice, and AwardMegaBundle uses it for both lists.
    currentindex = PackIndex;
}

void PurchaseStore::PurchaseGemsPack(int PackIndex) {
    currentindex = PackIndex;
}

bool PurchaseStore::packAmount(const std::vector<int>& list, const char* what, int& amount) const {
    if (currentindex < 0 || currentindex >= static_cast<int>(list.size())) {
        fb::Log::warn(std::string("_PurchaseStore: there is no ") + what + " pack " +
                      std::to_string(currentindex) + "; nothing is credited");
        return false;
    }
    // `amount` is overwritten even if the entry is then refused: an entry of -5 leaves -5 in it
    // and returns false, so callers may use it only on true.
    amount = list[static_cast<size_t>(currentindex)];
    if (amount < 0) {
        fb::Log::warn(std::string("_PurchaseStore: ") + what + " pack " + std::to_string(currentindex) +
                      " has a negative amount; nothing is credited");
        return false;
    }
    return true;
}

void PurchaseStore::AwardCoins() {
    int amount = 0;
    if (packAmount(CoinsAwardAmount, "coin", amount))
        services::Balances(profile()).add(keys::Coins, amount, 10);
}

void PurchaseStore::AwardGems() {
    int amount = 0;
    if (packAmount(GemsAwardAmount, "gem", amount))
        services::Balances(profile()).add(keys::Currency, amount, 0);
}

void PurchaseStore::AwardRemoveAd() {
    profile().setInt(keys::StoreRemoveAds, 1);
}

void PurchaseStore::AwardMegaBundle() {
    // The steps are independent: if currentindex has a coin entry but no gem entry, the coins and
    // the remove-ads flag are still granted.
    AwardCoins();
    AwardGems();
    AwardRemoveAd();
}

bool PurchaseStore::boardExists(int index) const {
    // A board needs a place in both lists: with four unlock buttons and three select buttons,
    // index 3 is refused.
    return index >= 0 && index < static_cast<int>(BoardWatchButtons.size()) &&
           index < static_cast<int>(BoardSelectButtons.size());
}

void PurchaseStore::CallBoardUnlock(int BoardIndex) {
    CurrentBoardIndex = BoardIndex;
}

void PurchaseStore::AwardBoard() {
    if (!boardExists(CurrentBoardIndex)) {
        fb::Log::warn("_PurchaseStore: there is no board " + std::to_string(CurrentBoardIndex) +
                      " to unlock");
        return;
    }
    profile().setInt(keys::indexed(keys::UnlockedBoardSkinIndex, CurrentBoardIndex), 1);
    RefreshBoardButtons();
}

void PurchaseStore::CallBgUnlock(int BoardIndex) {
    currentBgIndex = BoardIndex;
}

void PurchaseStore::AwardBG() {
    if (currentBgIndex < 0 || currentBgIndex >= BackgroundCount) {
        fb::Log::warn("_PurchaseStore: there is no background " + std::to_string(currentBgIndex) +
                      " to unlock");
        return;
    }
    profile().setInt(keys::indexed(keys::UnlockedBgSkinIndex, currentBgIndex), 1);
    RefreshBoardButtons();
}

void PurchaseStore::SelectBoard(int boardindex) {
    if (!boardExists(boardindex)) {
        fb::Log::warn("_PurchaseStore: there is no board " + std::to_string(boardindex) +
                      " to select; the board in use stays");
        return;
    }
    profile().setInt(keys::BoardSkinIndex, boardindex);
    // Every label is rewritten, so the board chosen before goes back to SELECT. Empty handles and
    // buttons without a text are passed over.
    for (size_t i = 0; i < BoardSelectButtons.size(); ++i) {
        fb::GameObject* b = BoardSelectButtons[i].get();
        if (!b) continue;
        if (fb::ui::Text* t = b->getComponentInChildren<fb::ui::Text>(true))
            t->text = static_cast<int>(i) == boardindex ? "SELECTED" : "SELECT";
    }
}

void PurchaseStore::SelectBG(int BGindex) {
    if (BGindex < 0 || BGindex >= BackgroundCount) {
        fb::Log::warn("_PurchaseStore: there is no background " + std::to_string(BGindex) +
                      " (0 to 3); the background in use stays");
        return;
    }
    profile().setInt(keys::BgSkinIndex, BGindex);
}

void PurchaseStore::RefreshBoardButtons() {
    for (size_t i = 0; i < BoardWatchButtons.size(); ++i) {
        // Only the value 1 counts as unlocked; any other stored number leaves the unlock button
        // showing.
        const bool unlocked =
            profile().getInt(keys::indexed(keys::UnlockedBoardSkinIndex, static_cast<int>(i))) == 1;
        fb::setActive(BoardWatchButtons[i], !unlocked);
        // The two lists may differ in length, so the select button is touched only where one
        // exists.
        if (i < BoardSelectButtons.size()) fb::setActive(BoardSelectButtons[i], unlocked);
    }
}

void PurchaseStore::reflect(fb::Reflection& r) {
    // Buttons and toggles reach these methods by the names given here, as in addOp(store,
    // "ToogleChangeValue"). Some names are spelled differently from their methods, so a name
    // changed here must be changed at its callers too.
    r.op("ToogleChangeValue", this, &PurchaseStore::ToggleChangeValue);
    r.op("ToogleThemeChangeValue", this, &PurchaseStore::ToggleThemeChangeValue);
    r.op("PurchaseCoinPack", this, &PurchaseStore::PurchaseCoinPack);
    r.op("PurchaseGemsPack", this, &PurchaseStore::PurchaseGemsPack);
    r.op("AwardCoins", this, &PurchaseStore::AwardCoins);
    r.op("AwardGems", this, &PurchaseStore::AwardGems);
    r.op("AwardRemoveAd", this, &PurchaseStore::AwardRemoveAd);
    r.op("AwardMegaBundle", this, &PurchaseStore::AwardMegaBundle);
    r.op("CallBoardUnlock", this, &PurchaseStore::CallBoardUnlock);
    r.op("AwardBoard", this, &PurchaseStore::AwardBoard);
    r.op("CallBGnlock", this, &PurchaseStore::CallBgUnlock);
    r.op("AwardBG", this, &PurchaseStore::AwardBG);
    r.op("SelectBoard", this, &PurchaseStore::SelectBoard);
    r.op("SelectBG", this, &PurchaseStore::SelectBG);
    r.field("CoinsPanel", CoinsPanel);
    r.field("DollarPanel", DollarPanel);
    r.field("CoinToggle", CoinToggle);
    r.field("CoinsAwardAmount", CoinsAwardAmount);
    r.field("GemsAwardAmount", GemsAwardAmount);
    r.field("BoardPanel", BoardPanel);
    r.field("BGPanel", BGPanel);
    r.field("BoardToggle", BoardToggle);
    r.field("BoardWatchButtons", BoardWatchButtons);
    r.field("BoardSelectButtons", BoardSelectButtons);
    r.field("currentindex", currentindex);
    r.field("CurrentBoardIndex", CurrentBoardIndex);
    r.field("currentBgIndex", currentBgIndex);
}

} // namespace economy
