#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

namespace soccer {

/// The soccer menu "Menu-qz": shows the soccer wins and coin balance and takes the player to a mode's
/// set-up, the coin packs, the shop or back to the main menu.
///
/// Each mode button writes the five mode keys ("GameMode", "IsLeague", "IsCrazyMode", "IsTournament",
/// "IsPenalty", in that order) and then "CounterType" (0 for crazy mode, 100 for the others: the match
/// plays crazy on 0, and a value left by carrom must not make a soccer match crazy), and opens "Config-qz"
/// half a second later. The balance and wins are read when the menu starts; absent keys show 0.
///
/// The first visit to the soccer menu (stored "SoccerTutorialSeen" absent) writes that key and opens the
/// tutorial "Tutorial-qz" at the end of the first frame. A build without the tutorial logs a line and
/// leaves the key absent, so the tutorial still comes once it is built.
class MenuController : public fb::Component {
    FB_COMPONENT(MenuController)
public:
    /// Build index of the main menu.
    static constexpr int MainMenuIndex = 1;
    /// Seconds between a press and the scene it opens, so the button sound is heard.
    static constexpr double LoadDelay = 0.5;
    /// The soccer tutorial, opened on the first visit.
    static constexpr const char* TutorialScene = "Tutorial-qz";

    fb::AudioClipPtr tapSfx;
    fb::Ref<fb::GameObject> playerWins;  ///< an object with a text
    fb::Ref<fb::GameObject> playerMoney; ///< an object with a text

    void awake() override;
    void start() override;
    /// The device back key (Escape) leaves at once, for the main menu.
    void update() override;

    void LoadSinglePlayerMode();
    void LoadTwoPlayersMode();
    void LoadTournamentMode();
    void LoadPenaltyKicksMode();
    void LoadCrazyMode();
    /// "BuyCoinPack-qz".
    void OpenCoinShop();
    /// "BuyCoinPack-qz" as well (a coin button of another screen's design).
    void OpenShop();
    /// The team and formation shop "Shop-qz" (logged and ignored while that scene is not built).
    void OpenBuyItemsScene();
    /// The button sound only; the free-coin button's own controller pays.
    void GetFreeCoins();
    void QuiteGame();
    /// The main menu (build index 1), after the button sound.
    void BackToMainMenu();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void playSfx(const fb::AudioClipPtr& clip);
    void writeMode(int gameMode, int league, int crazy, int tournament, int penalty);
    fb::Sequence LoadScene(std::string name);
    fb::Sequence LoadIndex(int index);
    fb::Sequence OpenTutorial();
};

} // namespace soccer
