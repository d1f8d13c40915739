/*
 * Drives the match display from calls made by other components. The game mode is read on creation
 * and picks the decorations at start, which also zeroes both scores. Ending the match raises the
 * pause flag at once, shows the closing pop-up and schedules the result panel by the name that is
 * also registered in `reflect`, so the two spellings belong together.
 */
#include "carrom_flow/_Gameplay_UI.h"

#include "carrom/_Play_Controls.h"
#include "carrom/_Sound_cntrol.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"

namespace carrom_flow {

fb::Ref<_Gameplay_UI> _Gameplay_UI::Instance1;

namespace {
void setText(const fb::Ref<fb::ui::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}
} // namespace

void _Gameplay_UI::awake() {
    Instance1 = this;
    // Any stored value other than 1 means the standard game.
    IsCounterType = profile().getInt("CounterType") == 1;
}

void _Gameplay_UI::start() {
    // The match begins at normal speed, whatever scale was in force before.
    time().setTimeScale(1);
    setText(myScoreText, "0");
    setText(OtherScoreText, "0");
    if (IsCounterType) {
        if (CounterAssets) CounterAssets->setActive(true);
        if (StandardCarromAssets) StandardCarromAssets->setActive(false);
    } else if (_carromMAnger && _carromMAnger->IsAI) {
        // Needs a manager with `IsAI` set. In any other match outside the points game both objects
        // keep the state the scene gave them.
        if (CounterAssets) CounterAssets->setActive(false);
        if (StandardCarromAssets) StandardCarromAssets->setActive(true);
    }
}

void _Gameplay_UI::ShowTurnPopup(std::string turn) {
    if (TurnPopup) {
        // Off and on again so that the pop-up shows anew even while it is still up.
        TurnPopup->setActive(false);
        TurnPopup->setActive(true);
    }
    setText(PlyersTurnText, turn);
}

void _Gameplay_UI::WhiteScoreCouter(int whiteScore) {
    setText(myScoreText, std::to_string(whiteScore));
}

void _Gameplay_UI::BlackScoreCouter(int BlackScore) {
    setText(OtherScoreText, std::to_string(BlackScore));
}

void _Gameplay_UI::ResultCall() {
    fb::Log::info("CompleteCalled");
    // Later calls are still logged, but they neither schedule a second panel nor replay the sound.
    if (once) return;
    // Set now rather than with the panel, so play is already paused during the three seconds of
    // waiting.
    IsStopGame = true;
    ShowTurnPopup("Finished");
    invoke("ShowReslt", 3);
    once = true;
}

void _Gameplay_UI::ShowReslt() {
    if (ResultPanel) ResultPanel->setActive(true);
    // The panel shows even when there is no sound player or it has no result source.
    if (auto* sound = carrom::_Sound_cntrol::instance.get())
        if (auto* src = sound->ResultAudioSource.get()) src->play();
}

void _Gameplay_UI::reflect(fb::Reflection& r) {
    r.op("ShowTurnPopup", this, &_Gameplay_UI::ShowTurnPopup);
    r.op("WhiteScoreCouter", this, &_Gameplay_UI::WhiteScoreCouter);
    r.op("BlackScoreCouter", this, &_Gameplay_UI::BlackScoreCouter);
    r.op("ResultCall", this, &_Gameplay_UI::ResultCall);
    r.op("ShowReslt", this, &_Gameplay_UI::ShowReslt);
    r.field("IsCounterType", IsCounterType);
    r.field("PlyersTurnText", PlyersTurnText);
    r.field("myScoreText", myScoreText);
    r.field("OtherScoreText", OtherScoreText);
    r.field("TurnPopup", TurnPopup);
    r.field("ResultPanel", ResultPanel);
    r.field("My_Player_Queen", My_Player_Queen);
    r.field("Other_Player_Queen", Other_Player_Queen);
    r.field("CounterWText", CounterWText);
    r.field("CounterBText", CounterBText);
    r.field("CounterAssets", CounterAssets);
    r.field("StandardCarromAssets", StandardCarromAssets);
    r.field("Winner", Winner);
    r.field("_carromMAnger", _carromMAnger);
    r.field("once", once);
    r.field("IsStopGame", IsStopGame);
}

} // namespace carrom_flow
