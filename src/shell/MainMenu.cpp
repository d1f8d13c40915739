/*
 * Turns the main menu's button presses into panel switches, profile keys and scene loads. On start
 * the menu grants the first coins, shows panel group 0 and writes the balances; after that, update
 * polls the network each frame. The player's choices travel through the profile:
 * SetCurrentLocation keeps an index in memory, and SelectLocation later turns it into stored keys,
 * so the location has to be set first. Scenes reach the methods and fields by the names registered
 * in reflect.
 */
#include "shell/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Image.h"
#include "services/Ads.h"
#include "services/BalanceLabel.h"
#include "services/Balances.h"
#include "services/SoundPlayer.h"
#include "services/StoredKeys.h"

#include <string>

namespace keys = services::keys;

namespace shell {

fb::EngineLocal<MainMenu> MainMenu::instance;

// Publishes the menu under both handles and puts the time scale back to 1, so a scale set by an
// earlier scene does not carry over.
void MainMenu::awake() {
    instance = this;
    MenuLink::instance = this;
    time().setTimeScale(1);
}

void MainMenu::start() {
    // Granted once per profile, whichever process starts first; coins another process added stay.
    if (services::Balances(profile()).grantOnce(keys::FirstTime, keys::Coins, 1000, 0))
        fb::Log::info("FirstTime");
    // Goes through the same path as a tab press, so it also hides the banners and plays the button
    // sound. The balances are written after the grant above, so a new profile shows its 1000 coins
    // at once.
    SelectMainPanel(0);
    ShowCoinText();
    // FirstPlay is stored before the search opens, so this branch runs once per profile. The guest
    // name must also come before SelectLocation, which opens the search panel.
    if (profile().getInt(keys::FirstPlay, 0) == 0) {
        profile().setInt(keys::FirstPlay, 1);
        // The search shows the player's own name: a first visit without one plays as a guest.
        if (profile().getString(keys::OnlinePlayer1Name).empty()) PlayAsGuest();
        SelectLocation(0);
    }
}

// Sets the buttons' interactable state every frame, so a value set elsewhere lasts no longer than
// the next update. The panel is only raised here; playJustLocal hides it and sets Isoffline,
// without which the next offline frame would show it again.
void MainMenu::update() {
    bool online = device().networkReachable();
    for (auto& b : OfflineOffButtons)
        if (auto* button = b.get()) button->setInteractable(online);
    if (!online && !Isoffline) fb::setActive(IC_FailedPanel, true);
}

void MainMenu::SelectMainPanel(int PanelIndex) {
    // A bad index is logged but not refused: with 3 groups, index 3 or -1 matches none in the loop
    // below, so all are hidden and no tab is marked.
    if (PanelIndex < 0 || PanelIndex >= static_cast<int>(GroupPanel.size()))
        fb::Log::warn("SeleectMainPanel: no panel group " + std::to_string(PanelIndex) +
                      "; every group is hidden");
    for (size_t i = 0; i < GroupPanel.size(); ++i)
        fb::setActive(GroupPanel[i], static_cast<int>(i) == PanelIndex);
    if (auto* ads = services::Ads::Instance.get()) {
        // Groups other than 0 and 1 leave the banners as they are, so going from group 1 to group
        // 2 keeps them up.
        if (PanelIndex == 0) {
            ads->HideBannerAd();
            ads->HideRectBannerAd();
        } else if (PanelIndex == 1) {
            ads->ShowBannerAd(fb::ads::AdPosition::TopRight);
            ads->ShowRectBannerAd(fb::ads::AdPosition::BottomRight);
            ads->ShowInterstitialAd();
        }
    }
    markTab(PanelIndex);
    buttonSound();
}

// Tabs pair with groups by position, so an empty slot is skipped but still counts.
void MainMenu::markTab(int PanelIndex) {
    for (size_t i = 0; i < GroupTabs.size(); ++i) {
        auto* tab = GroupTabs[i].get();
        if (!tab) continue;
        const bool on = static_cast<int>(i) == PanelIndex;
        if (auto* img = tab->gameObject().getComponent<fb::ui::Image>())
            img->color = on ? fb::palette::Gold : fb::palette::NavyLight;
        if (auto* label = tab->gameObject().getComponentInChildren<fb::ui::Text>(true))
            label->color = on ? fb::palette::TextDark : fb::palette::TextLight;
    }
}

std::string MainMenu::balanceText(int value) {
    return services::BalanceLabel::withSeparators(value);
}

// Reads the profile afresh on each call and does not watch it, so call it after a balance changes.
// Gem texts are reached through the coin texts' index: TextGems may be shorter, but entries past
// the end of TextCoins are not written.
void MainMenu::ShowCoinText() {
    std::string coins = balanceText(profile().getInt(keys::Coins, 0));
    std::string gems = balanceText(profile().getInt(keys::Currency, 0));
    for (size_t i = 0; i < TextCoins.size(); ++i) {
        if (auto* t = TextCoins[i].get()) t->setText(coins);
        if (i < TextGems.size())
            if (auto* g = TextGems[i].get()) g->setText(gems);
    }
}

// Takes any value; the range is checked when SelectLocation looks up the prize and fee.
void MainMenu::SetCurrentLocation(int currentLocation) {
    locationindex = currentLocation;
}

int MainMenu::locationValue(const std::vector<int>& list, int index, const char* what) {
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    fb::Log::warn(std::string("MainMenu: no ") + what + " for location " + std::to_string(index) +
                  "; 0 is used");
    return 0;
}

// With locationindex 2 and fees {100, 200, 500}, FeeModeSelected becomes 500. A GameType of 1 sets
// IsPenalty and clears IsCrazyMode; any other value does the reverse, though CounterType stores it
// unchanged.
void MainMenu::SelectLocation(int GameType) {
    auto& p = profile();
    p.setInt(keys::ModeSelected, locationindex);
    p.setInt(keys::PrizeModeSelected, locationValue(LocationPrize, locationindex, "prize"));
    p.setInt(keys::FeeModeSelected, locationValue(LocationFees, locationindex, "entry fee"));
    p.setInt(keys::CounterType, GameType);
    fb::setActive(GlobalMatchPanel, true);
    buttonSound();
    p.setInt(keys::GameMode, 0);
    p.setInt(keys::IsLeague, 0);
    if (GameType == 1) {
        p.setInt(keys::IsCrazyMode, 0);
        p.setInt(keys::IsTournament, 0);
        p.setInt(keys::IsPenalty, 1);
    } else {
        p.setInt(keys::IsCrazyMode, 1);
        p.setInt(keys::IsTournament, 0);
        p.setInt(keys::IsPenalty, 0);
    }
}

void MainMenu::OpenGlobalPanel() {
    // Only a gate, no coins are taken: 149 opens the not-enough panel, 150 opens GlobalPanel, and
    // a missing balance counts as 0.
    if (profile().getInt(keys::Coins, 0) < 150)
        fb::setActive(NotEnoughCoinPanel, true);
    else
        fb::setActive(GlobalPanel, true);
    buttonSound();
}

void MainMenu::OpenLocalPanel() {
    fb::setActive(LocalPanel, true);
    // Overwrites any earlier CounterType, so a game type chosen for this match must be written
    // after the panel opens.
    profile().setInt(keys::CounterType, 100);
    buttonSound();
}

void MainMenu::OpenBuddiesPanel() {
    fb::setActive(BuddiesPanel, true);
    buttonSound();
}

void MainMenu::OpenGiftPanel() {
    fb::setActive(AdsGiftPanel, true);
    buttonSound();
}

void MainMenu::Home() {
    fb::setActive(LocalPanel, false);
    fb::setActive(GlobalPanel, false);
    buttonSound();
}

void MainMenu::LoadLocalScene() {
    auto* f1 = LocalPlayer1Name.get();
    auto* f2 = LocalPlayer2Name.get();
    // The names are stored as a pair: if either field is missing or blank, both stored names stay
    // as they were, and the scene loads all the same.
    if (f1 && f2 && !f1->text().empty() && !f2->text().empty()) {
        profile().setString(keys::OfflinePlayer1Name, f1->text());
        profile().setString(keys::OfflinePlayer2Name, f2->text());
    }
    buttonSound();
    engine().loadScene(3);
}

void MainMenu::LoadAIScene() {
    engine().loadScene(2);
}

void MainMenu::Restart() {
    engine().loadScene(0);
}

// Replaces whatever name is stored; a draw of 250 gives "Guest_0250". Callers that must keep an
// existing name check first, as start does.
void MainMenu::PlayAsGuest() {
    fb::setActive(LoginPanel, false);
    profile().setString(keys::OnlinePlayer1Name, "Guest_0" + std::to_string(random().range(100, 500)));
    if (auto* t = PlayerNameText.get()) t->setText(profile().getString(keys::OnlinePlayer1Name));
}

void MainMenu::SetMatchTime(int time) {
    profile().setInt(keys::GameTime, time);
}

void MainMenu::playJustLocal() {
    Isoffline = true;
    fb::setActive(IC_FailedPanel, false);
}

void MainMenu::OpenMegaBundle() {
    fb::setActive(MegaBundlePanel, true);
}

void MainMenu::closeMegaBundle() {
    profile().setInt(keys::IsshowSpecial, 1);
    fb::setActive(MegaBundlePanel, false);
    fb::setActive(waitingPanel, true);
    // The call is made by name, so this string must stay equal to the one registered in reflect;
    // otherwise the waiting panel would not be hidden.
    invoke("CallSplashAd", 1.5);
}

void MainMenu::CallSplashAd() {
    fb::setActive(waitingPanel, false);
}

void MainMenu::buttonSound() {
    if (auto* s = services::SoundPlayer::instance.get())
        if (auto* b = s->buttonsound.get()) b->play();
}

// These strings are what scene data refers to, and some differ from the member names, such as
// "SeleectMainPanel" and "LocalPlayer1NAme". Correcting the spelling here alone would break the
// match.
void MainMenu::reflect(fb::Reflection& r) {
    r.op("SeleectMainPanel", this, &MainMenu::SelectMainPanel);
    r.op("ShowCoinText", this, &MainMenu::ShowCoinText);
    r.op("SetCurrentLocation", this, &MainMenu::SetCurrentLocation);
    r.op("SelectLocation", this, &MainMenu::SelectLocation);
    r.op("OpenGlobalPanel", this, &MainMenu::OpenGlobalPanel);
    r.op("OpenLocalPanel", this, &MainMenu::OpenLocalPanel);
    r.op("OpenBuddiesPanel", this, &MainMenu::OpenBuddiesPanel);
    r.op("OpenGiftPanel", this, &MainMenu::OpenGiftPanel);
    r.op("Home", this, &MainMenu::Home);
    r.op("LoadLocalScene", this, &MainMenu::LoadLocalScene);
    r.op("LoadAIScene", this, &MainMenu::LoadAIScene);
    r.op("Restart", this, &MainMenu::Restart);
    r.op("PlayAsGuest", this, &MainMenu::PlayAsGuest);
    r.op("SetMatchTime", this, &MainMenu::SetMatchTime);
    r.op("playJustLocal", this, &MainMenu::playJustLocal);
    r.op("OpenMegaBundle", this, &MainMenu::OpenMegaBundle);
    r.op("closeMegaBundle", this, &MainMenu::closeMegaBundle);
    r.op("CallSplashAd", this, &MainMenu::CallSplashAd);
    r.field("TextCoins", TextCoins);
    r.field("TextGems", TextGems);
    fb::pictureField(r, "DpSprite", DpSprite);
    r.field("GlobalPanel", GlobalPanel);
    r.field("BuddiesPanel", BuddiesPanel);
    r.field("LocalPanel", LocalPanel);
    r.field("NotEnoughCoinPanel", NotEnoughCoinPanel);
    r.field("MegaBundlePanel", MegaBundlePanel);
    r.field("AdsGiftPanel", AdsGiftPanel);
    r.field("waitingPanel", waitingPanel);
    r.field("GlobalMatchPanel", GlobalMatchPanel);
    r.field("LoginPanel", LoginPanel);
    r.field("IC_FailedPanel", IC_FailedPanel);
    r.field("GroupPanel", GroupPanel);
    r.field("LocalPlayer1NAme", LocalPlayer1Name);
    r.field("LocalPlayer2NAme", LocalPlayer2Name);
    r.field("OfflineOffButtons", OfflineOffButtons);
    r.field("Isoffline", Isoffline);
    r.field("GroupTabs", GroupTabs);
    r.field("PlayerNameText", PlayerNameText);
    r.field("LocationPrize", LocationPrize);
    r.field("LocationFees", LocationFees);
    // Lets the scene choose the starting location, which the first visit uses before any call to
    // SetCurrentLocation.
    r.field("locationindex", locationindex);
}

} // namespace shell
