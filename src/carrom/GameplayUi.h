#pragma once
#include "carrom/MatchHud.h"
#include "carrom/MatchPayout.h"
#include "carrom/NetworkWatch.h"
#include "carrom/RematchExchange.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace carrom {

class PlayControls;

/// The display of a carrom match and the screen that ends it. It owns the match's pause flag
/// `IsStopGame` (which the turn timer, the striker input and the computer obey), the result panel and
/// the timing of every step, and hands the rest to four plain parts: `hud` (names, pictures, scores,
/// turn pop-ups, queen markers, board picture and tint), `network` (the internet alert and its
/// countdown), `payout` (what the result pays, its coin figure and the double-reward button) and
/// `rematch` (the simulated rematch exchange). The parts' fields are reflected on this component under
/// their own names, so `_Gameplay_UI.WaitText` reaches the watch's text as it always did.
///
/// Against the computer (the board manager's `IsAI`) the match is shown as one against a searched
/// opponent when the opponent search opened it: "OnlinePlayer1Name" against "OnlinePlayer2Name" (or
/// `ComputerName` while no opponent name is stored). The search records the prize it staked with the
/// fee ("MatchStake"); the display takes that key when it is created, and a win pays that stake and
/// nothing else. A match opened from the menu's card has no stake: its opponent is `ComputerName`, and a
/// win pays no prize and offers no 2X. A rematch plays for the same stake with no second fee. Until the
/// match ends the network is watched every frame (`network`): while it is unreachable the internet alert
/// shows and play stops; a 15-second countdown (not restored by a reconnection; its text never shows less
/// than 0) then shows the lost panel. Once the match has ended the watch stops and the result closes any
/// alert still up. On one device the names are "OfflinePlayer1Name" / "OfflinePlayer2Name" and either result
/// adds 100 coins. The tutorial shows `TutorialPlayerName` against `TutorialCoachName` and no counts (its
/// pockets count for nothing).
///
/// End of the match: `ResultCall` (once) stops play, pops up "Finished" and shows the result three
/// seconds later (`ShowReslt`). Every payout goes through services::Balances (one transaction each,
/// saturating), and the coin figure shown is the stored balance afterwards, after a loss too.
/// `Reward2xCoins` works once, after a win that paid a stake: it pays the prize a second time, hides
/// its button and shows the new stored balance. `CallRematch` and `AcceptedRequest` are taken once; a
/// second press is ignored. The result sound is the result source's clip (the fanfare), or `LossClip`
/// on the same source when the device's player lost to the computer.
/// Once the match has ended it stays stopped: resuming (`BackToGame`, `CallResumeGame`,
/// `RetryConnection`) no longer clears `IsStopGame`.
///
/// Published as `Instance1` and reads "CounterType" when created, so that the board manager can announce
/// the first turn from its own start. Every scene reference is optional: a missing one is skipped. A
/// `TurnPopup` with an Animator replays its "Show" state each time a pop-up is shown.
class GameplayUi : public fb::Component {
    FB_COMPONENT_AS(GameplayUi, "_Gameplay_UI")
public:
    static fb::EngineLocal<GameplayUi> Instance1;

    /// The points game is played ("CounterType" is 1).
    bool IsCounterType = false;
    /// Names on the result panel.
    fb::Ref<fb::ui::Text> R_myPlayerName;
    fb::Ref<fb::ui::Text> R_otherName;
    fb::Ref<fb::GameObject> exitPanel;
    fb::Ref<fb::GameObject> ResultPanel;
    fb::Ref<fb::GameObject> LoadingPanel;
    /// Player pictures on the result panel.
    fb::Ref<fb::ui::Image> R_mypic;
    fb::Ref<fb::ui::Image> R_Otherpic;
    fb::Ref<fb::GameObject> tutorialPanel;
    /// Receive the triggers "Win" and "Loss".
    fb::Ref<fb::ui::Animator> MyPlayer_ResultAnimator;
    fb::Ref<fb::ui::Animator> OtherPlayer_ResultAnimator;
    /// "White" or "Black", set by the board manager before `ResultCall`.
    std::string Winner;
    fb::Ref<carrom::PlayControls> boardManager;
    /// The end of the match has been handled.
    bool once = false;
    /// Pause flag of the match.
    bool IsStopGame = false;
    /// The internet alert, its countdown and the lost panel (reflected here under their own names).
    NetworkWatch network;
    /// Names, pictures, scores, pop-up, queen markers and board (reflected here under their own names).
    MatchHud hud;
    /// The payout, its coin figure and the double-reward button (reflected here under their own names).
    MatchPayout payout;
    /// The simulated rematch exchange (reflected here under its own names).
    RematchExchange rematch;
    /// Played on the result source when the device's player lost to the computer. Default the sound
    /// bank's "LoseTone".
    fb::AudioClipPtr LossClip;

    /// The opponent's name against the computer while "OnlinePlayer2Name" is empty.
    static constexpr const char* ComputerName = "Computer";
    /// The names the tutorial shows: the player, and the coach in the second player's place.
    static constexpr const char* TutorialPlayerName = "You";
    static constexpr const char* TutorialCoachName = "Coach";
    /// What a result on one device adds to "Coins".
    static constexpr int32_t LocalPayout = MatchPayout::LocalPayout;

    GameplayUi();

    /// The "Show" state a pop-up's Animator replays.
    static constexpr const char* PopupShowState = MatchHud::PopupShowState;
    /// "BgSkinIndex" 0 to 3 as hexadecimal colour texts.
    static const std::vector<std::string>& backgroundTints() { return MatchHud::backgroundTints(); }

    void awake() override;
    /// Scores, game type, names, pictures, board and background.
    void start() override;
    /// The network watch.
    void update() override;

    // --- Called by the match ---
    /// Shows the turn pop-up anew with `turn`.
    void ShowTurnPopup(std::string turn);
    void WhiteScoreCouter(int whiteScore);
    void BlackScoreCouter(int BlackScore);
    /// Ends the match once: stops play, shows "Finished" and the result three seconds later.
    void ResultCall();

    // --- Bound to buttons ---
    void ShowExit();
    void BackToGame();
    void CallResumeGame();
    void GoToMainMenu();
    void ConnectionLost();
    void RetryConnection();
    void closeTutorial();
    void CallRematch();
    void Reward2xCoins();

    // --- Reached as delayed calls ---
    /// The result panel, names and pictures, the payout and the result sound.
    void ShowReslt();
    void GetReplayRequest();
    void WaitForResponce();
    void AcceptedRequest();
    void OtherPlayerRejectReplay();
    void Replay();
    void WaiteFOrReplay();

    /// Whether the match is against the computer (its board manager's `IsAI`).
    bool againstComputer() const;
    /// Whether the scene is the tutorial (its board manager's `Istutorial`).
    bool tutorial() const;

protected:
    void reflect(fb::Reflection& r) override;

private:
    void setUpPlayers();
    void payOut();
    void playResultSound();
    void resume();
    /// "OnlinePlayer2Name", or `ComputerName` when it is empty.
    std::string opponentName() const;
};

} // namespace carrom
