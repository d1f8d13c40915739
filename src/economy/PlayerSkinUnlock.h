#pragma once
#include "economy/SkinCard.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace economy {

/// The striker skin screen: one card per skin, skins bought with coins (odd indices) or gems (even
/// indices), and the skin in use chosen for play. The carrom match reads the choice from
/// "ActiveSkinIndex"; ownership is "UnlockSkins" + index (skin 0 is always owned).
///
/// A skin index exists when it has a card in StrikersList. Bad input is refused with a log line and
/// changes nothing: an index without a card (or without a price, or with a negative price) is never
/// bought or selected. A skin already owned is selected again instead of being charged a second time.
/// A stored "ActiveSkinIndex" without a card counts as 0 when the screen starts.
class PlayerSkinUnlock : public fb::Component {
    FB_COMPONENT_AS(PlayerSkinUnlock, "_Player_Skin_Unlock")
public:
    /// Skin names, by skin index.
    std::vector<std::string> strikernamesList;
    /// Skin prices, by skin index: coins for odd indices, gems for even ones.
    std::vector<int> skinspricesList;
    /// One card per skin, by skin index.
    std::vector<fb::Ref<SkinCard>> StrikersList;
    /// Skin pictures, by skin index.
    std::vector<std::shared_ptr<fb::Sprite>> skinsSpriteList;
    /// Shown when the balance does not cover a price.
    fb::Ref<fb::GameObject> DontHaveCoinPanel;

    /// The screen's start: skin 0 owned, cards refreshed, the skin in use selected, pictures set.
    void start() override;

    /// A click on card `skinindex`: it becomes CurrentSkin and shows its select or buy button.
    void OnclickSkin(int skinindex);
    /// SelectSkin with CurrentSkin.
    void CallSelectSkin();
    /// Buys CurrentSkin: with coins when odd, with gems when even.
    void CallBuySkin();
    /// Puts an owned skin in use and shows it; an unowned one is not selected, but the other cards'
    /// buttons and outlines are hidden all the same.
    void SelectSkin(int skinIndex);
    /// Buys skin `skinIndex` with "Coins" (read with default 10), or shows DontHaveCoinPanel.
    void BuySkinByCoins(int skinIndex);
    /// Buys skin `skinIndex` with "Currency" (read with default 0), or shows DontHaveCoinPanel.
    void BuySkinByGems(int skinIndex);

    int currentSkin() const { return CurrentSkin; }
    int skinIndexTemp() const { return SkinIndexTemp; }
    /// Whether skin `skinIndex` has a card and "UnlockSkins" + index is 1.
    bool owned(int skinIndex) const;

protected:
    void reflect(fb::Reflection& r) override;

private:
    /// The last index passed to SelectSkin.
    int SkinIndexTemp = 0;
    /// The card last clicked.
    int CurrentSkin = 0;

    SkinCard* card(int skinIndex) const;
    void RefreshCards();
    void buy(int skinIndex, std::string_view balanceKey, int balanceDefault);
};

} // namespace economy
