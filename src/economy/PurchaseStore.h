#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace economy {

/// The store: coin packs, gem packs, the remove-ads flag and the mega bundle, credited at once by the
/// award operations (there is no payment step; the screen labels these packs as free rewards), and the
/// boards and background tints of the carrom match ("BoardSkinIndex", "BgSkinIndex").
///
/// Published as `instance` when created; the handle is not cleared when its scene unloads.
/// Bad input is refused with a log line and credits nothing: a pack index outside the award lists, a
/// board index without buttons (for unlocking and selecting) and a background index outside 0 to 3.
/// Negative amounts in the award lists are bad design data and are not credited.
class PurchaseStore : public fb::Component {
    FB_COMPONENT_AS(PurchaseStore, "_PurchaseStore")
public:
    static fb::EngineLocal<PurchaseStore> instance;

    /// Coin-priced offers and money-priced packs; CoinToggle chooses between them.
    fb::Ref<fb::GameObject> CoinsPanel;
    fb::Ref<fb::GameObject> DollarPanel;
    fb::Ref<fb::ui::Toggle> CoinToggle;
    /// Coins and gems of each pack, by pack index.
    std::vector<int> CoinsAwardAmount;
    std::vector<int> GemsAwardAmount;
    /// Boards and backgrounds; BoardToggle chooses between them.
    fb::Ref<fb::GameObject> BoardPanel;
    fb::Ref<fb::GameObject> BGPanel;
    fb::Ref<fb::ui::Toggle> BoardToggle;
    /// Per board: the unlock button and the select button (whose child text reads "SELECT" or
    /// "SELECTED").
    std::vector<fb::Ref<fb::GameObject>> BoardWatchButtons;
    std::vector<fb::Ref<fb::GameObject>> BoardSelectButtons;

    static constexpr int BackgroundCount = 4;

    void awake() override;
    /// Board 0 and background 0 unlocked, then the board buttons refreshed.
    void start() override;

    void ToggleChangeValue();
    void ToggleThemeChangeValue();
    void PurchaseCoinPack(int PackIndex);
    void PurchaseGemsPack(int PackIndex);
    /// "Coins" (default 10) plus coin pack `currentindex`; the menu balances are refreshed.
    void AwardCoins();
    /// "Currency" (default 0) plus gem pack `currentindex`; the menu balances are refreshed.
    void AwardGems();
    /// "removeads" = 1.
    void AwardRemoveAd();
    /// AwardCoins, AwardGems, AwardRemoveAd.
    void AwardMegaBundle();
    void CallBoardUnlock(int BoardIndex);
    /// "UnlockedBoardSkinIndex" + CurrentBoardIndex = 1; the board buttons are refreshed.
    void AwardBoard();
    void CallBgUnlock(int BoardIndex);
    /// "UnlockedBgSkinIndex" + currentBgIndex = 1; the board buttons are refreshed.
    void AwardBG();
    /// "BoardSkinIndex" = the board; its select button reads "SELECTED", every other "SELECT".
    void SelectBoard(int boardindex);
    /// "BgSkinIndex" = the background, 0 to 3.
    void SelectBG(int BGindex);

    int currentPack() const { return currentindex; }
    int currentBoard() const { return CurrentBoardIndex; }
    int currentBackground() const { return currentBgIndex; }

protected:
    void reflect(fb::Reflection& r) override;

private:
    /// The pack chosen last.
    int currentindex = 0;
    /// The board chosen for unlocking.
    int CurrentBoardIndex = 0;
    /// The background chosen for unlocking.
    int currentBgIndex = 0;

    void RefreshBoardButtons();
    /// Entry `currentindex` of a pack list, or nothing (logged) when there is no such sound entry.
    bool packAmount(const std::vector<int>& list, const char* what, int& amount) const;
    bool boardExists(int index) const;
};

} // namespace economy
