/*
 * Runs the display side of a carrom match, from scene load to the screen that ends it. The game
 * type and stake are read on creation, names and scores go up at the start, and after that the
 * frame update just watches the network until the result is called. The ending is a chain of
 * delayed calls: result call, result panel with payout and sound, then an optional rematch that
 * reloads the scene. Two flags steer it: IsStopGame halts play and can be lifted again, while once
 * marks the end of the match and is not reset by any method here. Names, network watch, payout and
 * sound all depend on whether the opponent is the computer.
 */
#include "carrom/GameplayUi.h"

#include "carrom/PlayControls.h"
#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderFields.h"
#include "engine/storage/Profile.h"
#include "kit/SoundControl.h"
#include "services/MenuLink.h"
#include "services/StoredKeys.h"

#include <optional>

namespace keys = services::keys;

namespace carrom {

fb::EngineLocal<GameplayUi> GameplayUi::Instance1;

namespace {
void setText(const fb::Ref<fb::ui::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->setText(s);
}

void trigger(const fb::Ref<fb::ui::Animator>& a, const char* name) {
    if (auto* animator = a.get()) animator->setTrigger(name);
}

} // namespace

GameplayUi::GameplayUi() : LossClip(fb::SoundBank::shared().clip(fb::SoundBank::LoseTone)) {}

// Without a board manager the answer is false, so the match takes the one-device path throughout:
// no network watch, the offline names and the local payout.
bool GameplayUi::againstComputer() const {
    auto* pc = boardManager.get();
    return pc && pc->IsAI;
}

void GameplayUi::awake() {
    Instance1 = this;
    IsCounterType = profile().getInt(keys::CounterType) == 1;
    // The stake belongs to this scene load alone: a later match from the menu's card must not find it.
    payout.takeStake(profile());
}

void GameplayUi::start() {
    // Whatever time scale was in force before, play begins at normal speed.
    time().setTimeScale(1);
    Instance1 = this;
    if (!boardManager)
        fb::Log::warn("_Gameplay_UI on " + gameObject().path() +
                      ": _carromMAnger is not set; the match is taken as one on one device");
    hud.showWhiteScore(0);
    hud.showBlackScore(0);
    // The tutorial keeps no score: its pockets count for nothing, so no count is shown either.
    if (tutorial())
        hud.showDecorations(false, false);
    else if (IsCounterType)
        hud.showDecorations(true, false);
    else if (againstComputer())
        hud.showDecorations(false, true);
    setUpPlayers();
    hud.showBoard(profile());
}

// The stake taken in awake decides whether the stored name counts, so the answer holds only once
// awake has run. A name still in the profile from an earlier search is passed over when this match
// has no stake.
std::string GameplayUi::opponentName() const {
    // Only a match reached through the search plays the opponent it found.
    std::string name = payout.staked() ? profile().getString(keys::OnlinePlayer2Name, "") : std::string();
    return name.empty() ? ComputerName : name;
}

bool GameplayUi::tutorial() const {
    auto* pc = boardManager.get();
    return pc && pc->Istutorial;
}

// The tutorial is tested first, so a tutorial whose board manager also sets IsAI still shows the
// player and the coach.
void GameplayUi::setUpPlayers() {
    if (tutorial())
        hud.showNames(TutorialPlayerName, TutorialCoachName);
    else if (againstComputer())
        hud.showNames(profile().getString(keys::OnlinePlayer1Name, ""), opponentName());
    else
        hud.showNames(profile().getString(keys::OfflinePlayer1Name, "Player1"),
                      profile().getString(keys::OfflinePlayer2Name, "Player2"));
    hud.takePictures();
}

void GameplayUi::update() {
    // Once the match is over nothing is left to pause: no alert may cover the result.
    if (once) return;
    // On one device the first argument is false whatever the network does. The pause is set here
    // but not cleared: when the network comes back, play stays stopped until one of the resuming
    // calls lifts it.
    if (network.step(againstComputer() && !device().networkReachable(), time().deltaTime()))
        IsStopGame = true;
}

void GameplayUi::ShowTurnPopup(std::string turn) {
    hud.showTurn(turn);
}

void GameplayUi::WhiteScoreCouter(int whiteScore) {
    hud.showWhiteScore(whiteScore);
}

void GameplayUi::BlackScoreCouter(int BlackScore) {
    hud.showBlackScore(BlackScore);
}

// Winner has to be set by the time the delayed ShowReslt reads it. Setting once straight away, not
// when the panel opens, also ends the network watch during the three seconds in between, and turns
// a second call away before it can schedule a second payout.
void GameplayUi::ResultCall() {
    fb::Log::info("CompleteCalled");
    if (once) return;
    IsStopGame = true;
    ShowTurnPopup("Finished");
    invoke("ShowReslt", 3);
    once = true;
}

// Pays out on every run and does not test once itself, so it relies on ResultCall scheduling it a
// single time.
void GameplayUi::ShowReslt() {
    setActive(ResultPanel, true);
    // A network lost during the last shot leaves its alert up; the result replaces it.
    network.close();
    if (againstComputer()) {
        // A draw of 12 makes the opponent ask for a rematch six seconds from now; a draw of 57
        // schedules nothing, and the player has to ask.
        if (random().range(0, 100) < 30) invoke("GetReplayRequest", 6);
        setText(R_myPlayerName, profile().getString(keys::OnlinePlayer1Name, ""));
        setText(R_otherName, opponentName());
        // Without a menu link the result pictures keep the sprites they already have.
        if (services::MenuLink::instance) {
            if (R_mypic && hud.MyPlayer_ProfilePic) R_mypic->sprite = hud.MyPlayer_ProfilePic->sprite;
            if (R_Otherpic && hud.OtherPlayer_ProfilePic)
                R_Otherpic->sprite = hud.OtherPlayer_ProfilePic->sprite;
        }
    } else {
        setText(R_myPlayerName, profile().getString(keys::OfflinePlayer1Name, "Player1"));
        setText(R_otherName, profile().getString(keys::OfflinePlayer2Name, "Player2"));
    }
    payOut();
    playResultSound();
}

// With no sound control or no result source the result is silent. Against the computer, a Winner
// of "Black" plays LossClip, or the fanfare if that clip is missing; on one device the fanfare
// plays whoever won.
void GameplayUi::playResultSound() {
    auto* sound = kit::SoundControl::instance.get();
    auto* src = sound ? sound->ResultAudioSource.get() : nullptr;
    if (!src) return;
    // The source's own clip is the win fanfare; the device's player losing to the computer hears the
    // loss clip on the same source (its volume and mute apply).
    if (againstComputer() && Winner != "White" && LossClip)
        src->playOneShot(LossClip);
    else
        src->play();
}

// Anything but "White" counts as a win for the other side, an empty Winner included. With "Black"
// the device player's animator gets "Loss" and the other one "Win". On one device the winner
// decides the animations but not the payment.
void GameplayUi::payOut() {
    bool whiteWon = Winner == "White";
    trigger(MyPlayer_ResultAnimator, whiteWon ? "Win" : "Loss");
    trigger(OtherPlayer_ResultAnimator, whiteWon ? "Loss" : "Win");
    if (!againstComputer())
        payout.payLocal(profile());
    else if (whiteWon)
        payout.payWin(profile());
    else
        payout.payLoss(profile());
}

void GameplayUi::resume() {
    // A match that has ended stays stopped, whatever closes a panel over it.
    if (!once) IsStopGame = false;
}

void GameplayUi::ShowExit() {
    setActive(exitPanel, true);
}

void GameplayUi::BackToGame() {
    setActive(exitPanel, false);
    resume();
}

void GameplayUi::CallResumeGame() {
    resume();
}

// The loading panel goes up before the load is requested. The argument is a build index, as in
// WaiteFOrReplay, so the menu must stay scene 1 in the build order.
void GameplayUi::GoToMainMenu() {
    setActive(LoadingPanel, true);
    engine().loadScene(1);
}

void GameplayUi::ConnectionLost() {
    GoToMainMenu();
}

// A press while the network is still unreachable changes nothing, so the alert and the pause both
// stay. The watch is told of the reconnection before play resumes.
void GameplayUi::RetryConnection() {
    if (!device().networkReachable() || !againstComputer()) return;
    network.reconnected();
    resume();
}

void GameplayUi::closeTutorial() {
    setActive(tutorialPanel, false);
}

// A draw of 64 means the opponent accepts after 2 seconds; Replay follows 3 seconds later and the
// reload 1 second after that, 6 seconds from the press in all. A draw of 12 brings the refusal
// after 3 seconds.
void GameplayUi::CallRematch() {
    if (!rematch.ask()) return;
    if (random().range(0, 100) >= 30)
        invoke("AcceptedRequest", 2);
    else
        invoke("OtherPlayerRejectReplay", 3);
}

void GameplayUi::Reward2xCoins() {
    payout.doubleReward(profile());
}

// The request lapses after eight seconds. Accepting does not withdraw that delayed call, so it can
// still arrive while Replay is pending: accepted at second 6, the lapse comes at second 8 and
// Replay at second 9.
void GameplayUi::GetReplayRequest() {
    rematch.opponentAsks();
    invoke("WaitForResponce", 8);
}

void GameplayUi::WaitForResponce() {
    rematch.opponentGaveUp();
}

void GameplayUi::AcceptedRequest() {
    // A refusal from accept stops the chain here, so repeated calls do not schedule a second
    // reload.
    if (!rematch.accept()) return;
    invoke("Replay", 3);
}

void GameplayUi::OtherPlayerRejectReplay() {
    rematch.decline();
}

void GameplayUi::Replay() {
    setActive(LoadingPanel, true);
    invoke("WaiteFOrReplay", 1);
}

// The stake must be back in the profile before the scene loads, because the new display takes it
// from there in its awake. Without it the rematch would count as unstaked and show ComputerName as
// the opponent.
void GameplayUi::WaiteFOrReplay() {
    // A rematch pays no second fee and plays for the same stake.
    payout.restake(profile());
    // Reloading by the active scene's own build index brings the rematch up in the same scene as
    // the match just played.
    if (fb::Scene* s = engine().activeScene()) engine().loadScene(s->buildIndex());
}

// The strings are the names by which these methods and fields are reached from outside, so they
// must stay as spelled even where the member is called something else. The names passed to invoke
// are registered here too; renaming one means changing both places.
void GameplayUi::reflect(fb::Reflection& r) {
    r.op("ShowTurnPopup", this, &GameplayUi::ShowTurnPopup);
    r.op("WhiteScoreCouter", this, &GameplayUi::WhiteScoreCouter);
    r.op("BlackScoreCouter", this, &GameplayUi::BlackScoreCouter);
    r.op("ResultCall", this, &GameplayUi::ResultCall);
    r.op("ShowExit", this, &GameplayUi::ShowExit);
    r.op("BackToGame", this, &GameplayUi::BackToGame);
    r.op("CallResumeGame", this, &GameplayUi::CallResumeGame);
    r.op("GoToMainMenu", this, &GameplayUi::GoToMainMenu);
    r.op("ConnectionLost", this, &GameplayUi::ConnectionLost);
    r.op("RetryConnection", this, &GameplayUi::RetryConnection);
    // The registered name differs from the method's, as do "ToturialPanel" and "_carromMAnger"
    // from their fields below.
    r.op("closeToturial", this, &GameplayUi::closeTutorial);
    r.op("CallRematch", this, &GameplayUi::CallRematch);
    r.op("Reward2xCoins", this, &GameplayUi::Reward2xCoins);
    r.op("ShowReslt", this, &GameplayUi::ShowReslt);
    r.op("GetReplayRequest", this, &GameplayUi::GetReplayRequest);
    r.op("WaitForResponce", this, &GameplayUi::WaitForResponce);
    r.op("AcceptedRequest", this, &GameplayUi::AcceptedRequest);
    r.op("OtherPlayerRejectReplay", this, &GameplayUi::OtherPlayerRejectReplay);
    r.op("Replay", this, &GameplayUi::Replay);
    r.op("WaiteFOrReplay", this, &GameplayUi::WaiteFOrReplay);
    r.field("IsCounterType", IsCounterType);
    r.field("PlyersTurnText", hud.PlyersTurnText);
    r.field("MyPlayerNameText", hud.MyPlayerNameText);
    r.field("OtherPlayerNameText", hud.OtherPlayerNameText);
    r.field("R_myPlayerName", R_myPlayerName);
    r.field("R_otherName", R_otherName);
    r.field("myScoreText", hud.myScoreText);
    r.field("OtherScoreText", hud.OtherScoreText);
    r.field("R_PrizeText", payout.R_PrizeText);
    r.field("WaitText", network.WaitText);
    r.field("TurnPopup", hud.TurnPopup);
    r.field("exitPanel", exitPanel);
    r.field("ResultPanel", ResultPanel);
    r.field("LoadingPanel", LoadingPanel);
    r.field("InternetAlertPanel", network.InternetAlertPanel);
    r.field("InternetLostPanel", network.InternetLostPanel);
    r.field("MyRequest", rematch.MyRequest);
    r.field("OpponentRequest", rematch.OpponentRequest);
    r.field("quitRequestPanel", rematch.quitRequestPanel);
    r.field("button_rematch", rematch.button_rematch);
    r.field("AgainMatchingPanel", rematch.AgainMatchingPanel);
    r.field("ResultMenuButton", rematch.ResultMenuButton);
    r.field("MyPlayer_ProfilePic", hud.MyPlayer_ProfilePic);
    r.field("OtherPlayer_ProfilePic", hud.OtherPlayer_ProfilePic);
    r.field("R_mypic", R_mypic);
    r.field("R_Otherpic", R_Otherpic);
    r.field("DoubleRewardVideoButton", payout.DoubleRewardVideoButton);
    r.field("My_Player_Queen", hud.My_Player_Queen);
    r.field("Other_Player_Queen", hud.Other_Player_Queen);
    r.field("ToturialPanel", tutorialPanel);
    r.field("MyPlayer_ResultAnimator", MyPlayer_ResultAnimator);
    r.field("OtherPlayer_ResultAnimator", OtherPlayer_ResultAnimator);
    r.field("CounterWText", hud.CounterWText);
    r.field("CounterBText", hud.CounterBText);
    r.field("CounterAssets", hud.CounterAssets);
    r.field("StandardCarromAssets", hud.StandardCarromAssets);
    r.field("BoardSpriteRender", hud.BoardSpriteRender);
    r.field("BGSpriteRendere", hud.BGSpriteRendere);
    fb::picturesField(r, "BoardSprites", hud.BoardSprites);
    r.field("Winner", Winner);
    r.field("_carromMAnger", boardManager);
    r.field("once", once);
    r.field("IsStopGame", IsStopGame);
    r.field("whitePrizeCoins", payout.whitePrizeCoins);
    r.field("BlackPrizeCoins", payout.BlackPrizeCoins);
    r.field("WaitForReconnection", network.WaitForReconnection);
    r.field("isDisconnected", network.isDisconnected);
    fb::clipField(r, "LossClip", LossClip);
}

} // namespace carrom
