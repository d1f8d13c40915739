#include "carrom/GameplayUi.h"

#include "carrom/PlayControls.h"
#include "carrom/SoundControl.h"
#include "carrom_flow/Matching.h"
#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderFields.h"
#include "engine/storage/Profile.h"
#include "engine/ui/RectTransform.h"
#include "services/MenuLink.h"
#include "services/StoredKeys.h"

#include <algorithm>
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

/// "#RRGGBB" as an opaque colour.
std::optional<fb::Color> parseHex(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return fb::Color::hex(v);
}
} // namespace

const std::vector<std::string>& GameplayUi::backgroundTints() {
    static const std::vector<std::string> tints = {"#FFFFFF", "#6AFF5D", "#995DFF", "#FF8134"};
    return tints;
}

GameplayUi::GameplayUi() : LossClip(fb::SoundBank::shared().clip(fb::SoundBank::LoseTone)) {}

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
    time().setTimeScale(1);
    Instance1 = this;
    if (!boardManager)
        fb::Log::warn("_Gameplay_UI on " + gameObject().path() +
                      ": _carromMAnger is not set; the match is taken as one on one device");
    setText(myScoreText, "0");
    setText(OtherScoreText, "0");
    if (tutorial()) {
        // The tutorial keeps no score: its pockets count for nothing, so no count is shown either.
        setActive(CounterAssets, false);
        setActive(StandardCarromAssets, false);
    } else if (IsCounterType) {
        setActive(CounterAssets, true);
        setActive(StandardCarromAssets, false);
    } else if (againstComputer()) {
        setActive(CounterAssets, false);
        setActive(StandardCarromAssets, true);
    }
    setUpPlayers();
    setUpBoard();
}

std::string GameplayUi::opponentName() const {
    // Only a match reached through the search plays the opponent it found.
    std::string name = payout.staked() ? profile().getString(keys::OnlinePlayer2Name, "") : std::string();
    return name.empty() ? ComputerName : name;
}

bool GameplayUi::tutorial() const {
    auto* pc = boardManager.get();
    return pc && pc->Istutorial;
}

void GameplayUi::setUpPlayers() {
    if (tutorial()) {
        setText(MyPlayerNameText, TutorialPlayerName);
        setText(OtherPlayerNameText, TutorialCoachName);
    } else if (againstComputer()) {
        setText(MyPlayerNameText, profile().getString(keys::OnlinePlayer1Name, ""));
        setText(OtherPlayerNameText, opponentName());
    } else {
        setText(MyPlayerNameText, profile().getString(keys::OfflinePlayer1Name, "Player1"));
        setText(OtherPlayerNameText, profile().getString(keys::OfflinePlayer2Name, "Player2"));
    }
    // The menu and the search publish their pictures; either may be gone by now.
    if (auto* menu = services::MenuLink::instance.get())
        if (auto* pic = MyPlayer_ProfilePic.get(); pic && menu->DpSprite) pic->sprite = menu->DpSprite;
    if (auto* search = Matching::instance.get())
        if (auto* pic = OtherPlayer_ProfilePic.get(); pic && search->tempOtherPlayerSprite)
            pic->sprite = search->tempOtherPlayerSprite;
}

void GameplayUi::setUpBoard() {
    if (auto* board = BoardSpriteRender.get()) {
        int index = profile().getInt(keys::BoardSkinIndex, 0);
        if (index >= 0 && index < static_cast<int>(BoardSprites.size()) &&
            BoardSprites[static_cast<size_t>(index)])
            board->sprite = BoardSprites[static_cast<size_t>(index)];
        else
            fb::Log::warn("_Gameplay_UI: no board picture " + std::to_string(index) + " among " +
                          std::to_string(BoardSprites.size()) + "; the board keeps its picture");
    }
    if (auto* bg = BGSpriteRendere.get()) {
        int index = profile().getInt(keys::BgSkinIndex, 0);
        const auto& tints = backgroundTints();
        if (index >= 0 && index < static_cast<int>(tints.size()))
            if (auto c = parseHex(tints[static_cast<size_t>(index)])) bg->color = *c;
    }
}

void GameplayUi::update() {
    // Once the match is over nothing is left to pause: no alert may cover the result.
    if (once) return;
    if (network.step(againstComputer() && !device().networkReachable(), time().deltaTime()))
        IsStopGame = true;
}

void GameplayUi::ShowTurnPopup(std::string turn) {
    if (auto* popup = TurnPopup.get()) {
        // Off and on again so that the pop-up shows anew even while it is still up.
        popup->setActive(false);
        popup->setActive(true);
        if (auto* a = popup->getComponent<fb::ui::Animator>()) a->play(PopupShowState);
    }
    setText(PlyersTurnText, turn);
}

void GameplayUi::WhiteScoreCouter(int whiteScore) {
    setText(myScoreText, std::to_string(whiteScore));
}

void GameplayUi::BlackScoreCouter(int BlackScore) {
    setText(OtherScoreText, std::to_string(BlackScore));
}

void GameplayUi::ResultCall() {
    fb::Log::info("CompleteCalled");
    if (once) return;
    IsStopGame = true;
    ShowTurnPopup("Finished");
    invoke("ShowReslt", 3);
    once = true;
}

void GameplayUi::ShowReslt() {
    setActive(ResultPanel, true);
    // A network lost during the last shot leaves its alert up; the result replaces it.
    network.close();
    if (againstComputer()) {
        if (random().range(0, 100) < 30) invoke("GetReplayRequest", 6);
        setText(R_myPlayerName, profile().getString(keys::OnlinePlayer1Name, ""));
        setText(R_otherName, opponentName());
        if (services::MenuLink::instance) {
            if (R_mypic && MyPlayer_ProfilePic) R_mypic->sprite = MyPlayer_ProfilePic->sprite;
            if (R_Otherpic && OtherPlayer_ProfilePic) R_Otherpic->sprite = OtherPlayer_ProfilePic->sprite;
        }
    } else {
        setText(R_myPlayerName, profile().getString(keys::OfflinePlayer1Name, "Player1"));
        setText(R_otherName, profile().getString(keys::OfflinePlayer2Name, "Player2"));
    }
    payOut();
    playResultSound();
}

void GameplayUi::playResultSound() {
    auto* sound = carrom::SoundControl::instance.get();
    auto* src = sound ? sound->ResultAudioSource.get() : nullptr;
    if (!src) return;
    // The source's own clip is the win fanfare; the device's player losing to the computer hears the
    // loss clip on the same source (its volume and mute apply).
    if (againstComputer() && Winner != "White" && LossClip)
        src->playOneShot(LossClip);
    else
        src->play();
}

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

void GameplayUi::GoToMainMenu() {
    setActive(LoadingPanel, true);
    engine().loadScene(1);
}

void GameplayUi::ConnectionLost() {
    GoToMainMenu();
}

void GameplayUi::RetryConnection() {
    if (!device().networkReachable() || !againstComputer()) return;
    network.reconnected();
    resume();
}

void GameplayUi::closeToturial() {
    setActive(ToturialPanel, false);
}

void GameplayUi::CallRematch() {
    if (rematchAsked) {
        fb::Log::info("_Gameplay_UI: a rematch is asked already; the press is ignored");
        return;
    }
    rematchAsked = true;
    setActive(MyRequest, true);
    if (random().range(0, 100) >= 30)
        invoke("AcceptedRequest", 2);
    else
        invoke("OtherPlayerRejectReplay", 3);
}

void GameplayUi::Reward2xCoins() {
    payout.doubleReward(profile());
}

void GameplayUi::GetReplayRequest() {
    setActive(OpponentRequest, true);
    invoke("WaitForResponce", 8);
}

void GameplayUi::WaitForResponce() {
    setActive(OpponentRequest, false);
}

void GameplayUi::AcceptedRequest() {
    if (rematchAccepted) return;
    rematchAccepted = true;
    setActive(AgainMatchingPanel, true);
    invoke("Replay", 3);
}

void GameplayUi::OtherPlayerRejectReplay() {
    setActive(MyRequest, false);
    setActive(button_rematch, false);
    if (auto* menu = ResultMenuButton.get())
        if (auto* rt = menu->getComponent<fb::ui::RectTransform>()) rt->anchoredPosition.x = 0;
    setActive(quitRequestPanel, true);
}

void GameplayUi::Replay() {
    setActive(LoadingPanel, true);
    invoke("WaiteFOrReplay", 1);
}

void GameplayUi::WaiteFOrReplay() {
    // A rematch pays no second fee and plays for the same stake.
    payout.restake(profile());
    if (fb::Scene* s = engine().activeScene()) engine().loadScene(s->buildIndex());
}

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
    r.op("closeToturial", this, &GameplayUi::closeToturial);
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
    r.field("PlyersTurnText", PlyersTurnText);
    r.field("MyPlayerNameText", MyPlayerNameText);
    r.field("OtherPlayerNameText", OtherPlayerNameText);
    r.field("R_myPlayerName", R_myPlayerName);
    r.field("R_otherName", R_otherName);
    r.field("myScoreText", myScoreText);
    r.field("OtherScoreText", OtherScoreText);
    r.field("R_PrizeText", payout.R_PrizeText);
    r.field("WaitText", network.WaitText);
    r.field("TurnPopup", TurnPopup);
    r.field("exitPanel", exitPanel);
    r.field("ResultPanel", ResultPanel);
    r.field("LoadingPanel", LoadingPanel);
    r.field("InternetAlertPanel", network.InternetAlertPanel);
    r.field("InternetLostPanel", network.InternetLostPanel);
    r.field("MyRequest", MyRequest);
    r.field("OpponentRequest", OpponentRequest);
    r.field("quitRequestPanel", quitRequestPanel);
    r.field("button_rematch", button_rematch);
    r.field("AgainMatchingPanel", AgainMatchingPanel);
    r.field("ResultMenuButton", ResultMenuButton);
    r.field("MyPlayer_ProfilePic", MyPlayer_ProfilePic);
    r.field("OtherPlayer_ProfilePic", OtherPlayer_ProfilePic);
    r.field("R_mypic", R_mypic);
    r.field("R_Otherpic", R_Otherpic);
    r.field("DoubleRewardVideoButton", payout.DoubleRewardVideoButton);
    r.field("My_Player_Queen", My_Player_Queen);
    r.field("Other_Player_Queen", Other_Player_Queen);
    r.field("ToturialPanel", ToturialPanel);
    r.field("MyPlayer_ResultAnimator", MyPlayer_ResultAnimator);
    r.field("OtherPlayer_ResultAnimator", OtherPlayer_ResultAnimator);
    r.field("CounterWText", CounterWText);
    r.field("CounterBText", CounterBText);
    r.field("CounterAssets", CounterAssets);
    r.field("StandardCarromAssets", StandardCarromAssets);
    r.field("BoardSpriteRender", BoardSpriteRender);
    r.field("BGSpriteRendere", BGSpriteRendere);
    fb::picturesField(r, "BoardSprites", BoardSprites);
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
