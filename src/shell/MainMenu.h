#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/MenuLink.h"

#include <memory>
#include <vector>

namespace shell {

/// The main menu: grants the first coins, shows the coin and gem balances, switches its panel groups (and
/// the ads that go with groups 0 and 1), watches the network, takes the names of a game on one device or
/// a guest name, and opens the opponent search for the location chosen.
///
/// Published as `instance` (and as `services::MenuLink::instance`) when created; the handle is not cleared
/// when the menu's scene unloads, so a user in another scene tests that it still exists first. Every scene
/// reference is optional: a missing panel, text or field is skipped. Bad design data (a location index
/// outside the prize or fee lists) is logged and counts as 0 coins.
class MainMenu : public services::MenuLink {
    FB_COMPONENT(MainMenu)
public:
    static fb::EngineLocal<MainMenu> instance;

    /// Every place that shows the coin balance, and the gem balance at the same positions.
    std::vector<fb::Ref<fb::ui::Text>> TextCoins;
    std::vector<fb::Ref<fb::ui::Text>> TextGems;
    fb::Ref<fb::GameObject> GlobalPanel;
    fb::Ref<fb::GameObject> BuddiesPanel;
    fb::Ref<fb::GameObject> LocalPanel;
    fb::Ref<fb::GameObject> MegaBundlePanel;
    fb::Ref<fb::GameObject> AdsGiftPanel;
    fb::Ref<fb::GameObject> waitingPanel;
    fb::Ref<fb::GameObject> GlobalMatchPanel;
    fb::Ref<fb::GameObject> LoginPanel;
    fb::Ref<fb::GameObject> IC_FailedPanel;
    /// Panel groups; exactly one is shown.
    std::vector<fb::Ref<fb::GameObject>> GroupPanel;
    fb::Ref<fb::ui::InputField> LocalPlayer1Name;
    fb::Ref<fb::ui::InputField> LocalPlayer2Name;
    /// Buttons that need the network.
    std::vector<fb::Ref<fb::ui::Button>> OfflineOffButtons;
    /// The player chose to go on without the network.
    bool Isoffline = false;
    /// The bottom bar's tab of each panel group, by group index: the tab of the shown group is marked.
    std::vector<fb::Ref<fb::ui::Button>> GroupTabs;
    /// Shows the player's name ("OnlinePlayer1Name"); a guest name given here shows at once.
    fb::Ref<fb::ui::Text> PlayerNameText;

private:
    int locationindex = 0;

public:
    void awake() override;
    void start() override;
    /// The offline watch.
    void update() override;

    void SelectMainPanel(int PanelIndex);
    void ShowCoinText();
    void SetCurrentLocation(int currentLocation);
    /// Writes the chosen location's keys and the game-type keys and opens the search panel. It makes no
    /// coin check: the fee is taken when the search ends, whatever the balance.
    void SelectLocation(int GameType);
    void OpenGlobalPanel();
    void OpenLocalPanel();
    void OpenBuddiesPanel();
    void OpenGiftPanel();
    void Home();
    void LoadLocalScene();
    void LoadAIScene();
    void Restart();
    void PlayAsGuest();
    void SetMatchTime(int time);
    void playJustLocal();
    void OpenMegaBundle();
    void closeMegaBundle();
    /// The end of the wait after the special offer closes: hides the waiting panel.
    void CallSplashAd();

    int currentLocation() const { return locationindex; }
    /// How every balance of the menu is written: with thousands separators ("12,000").
    static std::string balanceText(int value);
    /// Entry `index` of a location list; 0, with a log line, when the list has no such entry.
    static int locationValue(const std::vector<int>& list, int index, const char* what);

protected:
    void reflect(fb::Reflection& r) override;

private:
    void buttonSound();
    void markTab(int PanelIndex);
};

} // namespace shell
