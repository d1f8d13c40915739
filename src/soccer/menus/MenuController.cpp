/*
 * Turns menu presses into stored settings and delayed scene changes. The mode operations differ
 * only in the flags they hand to writeMode, which stores them in the profile before LoadScene
 * waits and opens the set-up scene, so the choice is already stored when that scene opens. Other
 * buttons play the tap sound and go on to LoadScene or LoadIndex, except GetFreeCoins, which only
 * sounds, and QuiteGame, which ends the app. start fills in the two numbers and, on a first visit,
 * queues the tutorial.
 */
#include "soccer/menus/MenuController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"

namespace soccer {

namespace keys = services::keys;

namespace {
/// "CounterType" for a soccer mode: the match reads 0 as crazy mode.
constexpr int CrazyCounterType = 0;
constexpr int StandardCounterType = 100;

// Does nothing when the reference is empty or the object has no text, so a menu without one of the
// counters still works.
void showNumber(const fb::Ref<fb::GameObject>& o, int value) {
    if (auto* g = o.get())
        if (auto* t = g->getComponent<fb::ui::Text>())
            t->text = services::BalanceLabel::withSeparators(value);
}
} // namespace

void MenuController::awake() {
    // Puts game time back to normal speed, in case an earlier scene left it paused or slowed.
    time().setTimeScale(1);
}

void MenuController::start() {
    showNumber(playerWins, profile().getInt(keys::PlayerWins, 0));
    showNumber(playerMoney, profile().getInt(keys::PlayerMoney, 0));
    if (profile().hasKey(keys::SoccerTutorialSeen)) return;
    if (engine().sceneIndex(TutorialScene) < 0) {
        fb::Log::info(std::string("MenuController: no \"") + TutorialScene +
                      "\" in this build; the first visit opens no tutorial");
        return;
    }
    // Stored before the tutorial opens, so the next start of this menu returns at the key check
    // above.
    profile().setInt(keys::SoccerTutorialSeen, 1);
    startSequence(OpenTutorial());
}

// A frame later: a scene must not open from inside the start of the scene that is opening.
fb::Sequence MenuController::OpenTutorial() {
    co_await fb::NextFrame();
    engine().loadScene(TutorialScene);
}

void MenuController::update() {
    if (input().keyDown(fb::Key::Escape)) engine().loadScene(MainMenuIndex);
}

void MenuController::playSfx(const fb::AudioClipPtr& clip) {
    auto* src = gameObject().getComponent<fb::AudioSource>();
    // Without an AudioSource on this same object, or without a clip, the press is silent but its
    // action still goes on.
    if (!src || !clip) return;
    src->setClip(clip);
    // While a sound is still playing, a new press changes the clip but does not call play again.
    if (!src->isPlaying()) src->play();
}

// Writes every flag on each call, zeros included, so a 1 left by an earlier choice cannot mix with
// the new mode. LoadCrazyMode, for example, passes 0, 0, 1, 0, 0 and so stores IsCrazyMode 1 with
// CounterType 0, while LoadTournamentMode passes 0, 0, 0, 1, 0 and gets CounterType 100.
void MenuController::writeMode(int gameMode, int league, int crazy, int tournament, int penalty) {
    playSfx(tapSfx);
    fb::Profile& p = profile();
    p.setInt(keys::GameMode, gameMode);
    p.setInt(keys::IsLeague, league);
    p.setInt(keys::IsCrazyMode, crazy);
    p.setInt(keys::IsTournament, tournament);
    p.setInt(keys::IsPenalty, penalty);
    p.setInt(keys::CounterType, crazy == 1 ? CrazyCounterType : StandardCounterType);
    startSequence(LoadScene("Config-qz"));
}

// The game mode is 1 only for two players; the other four modes share 0 and are told apart by
// which flag is 1, here the league one.
void MenuController::LoadSinglePlayerMode() {
    writeMode(0, 1, 0, 0, 0);
}
void MenuController::LoadTwoPlayersMode() {
    writeMode(1, 0, 0, 0, 0);
}
void MenuController::LoadTournamentMode() {
    writeMode(0, 0, 0, 1, 0);
}
void MenuController::LoadPenaltyKicksMode() {
    writeMode(0, 0, 0, 0, 1);
}
void MenuController::LoadCrazyMode() {
    writeMode(0, 0, 1, 0, 0);
}

void MenuController::OpenCoinShop() {
    playSfx(tapSfx);
    startSequence(LoadScene("BuyCoinPack-qz"));
}

void MenuController::OpenShop() {
    playSfx(tapSfx);
    startSequence(LoadScene("BuyCoinPack-qz"));
}

void MenuController::OpenBuyItemsScene() {
    playSfx(tapSfx);
    startSequence(LoadScene("Shop-qz"));
}

void MenuController::GetFreeCoins() {
    playSfx(tapSfx);
}

// Quits straight after starting the sound, without the LoadDelay wait that the scene buttons use.
void MenuController::QuiteGame() {
    playSfx(tapSfx);
    device().quit();
}

void MenuController::BackToMainMenu() {
    playSfx(tapSfx);
    startSequence(LoadIndex(MainMenuIndex));
}

// The name is taken by value because the sequence outlives the call that starts it; a reference to
// the caller's temporary string would dangle after the wait.
fb::Sequence MenuController::LoadScene(std::string name) {
    co_await fb::Wait(LoadDelay);
    engine().loadScene(name);
}

fb::Sequence MenuController::LoadIndex(int index) {
    co_await fb::Wait(LoadDelay);
    engine().loadScene(index);
}

void MenuController::reflect(fb::Reflection& r) {
    r.op("LoadSinglePlayerMode", this, &MenuController::LoadSinglePlayerMode);
    r.op("LoadTwoPlayersMode", this, &MenuController::LoadTwoPlayersMode);
    r.op("LoadTournamentMode", this, &MenuController::LoadTournamentMode);
    r.op("LoadPenaltyKicksMode", this, &MenuController::LoadPenaltyKicksMode);
    r.op("LoadCrazyMode", this, &MenuController::LoadCrazyMode);
    r.op("OpenCoinShop", this, &MenuController::OpenCoinShop);
    r.op("OpenShop", this, &MenuController::OpenShop);
    r.op("OpenBuyItemsScene", this, &MenuController::OpenBuyItemsScene);
    r.op("GetFreeCoins", this, &MenuController::GetFreeCoins);
    r.op("QuiteGame", this, &MenuController::QuiteGame);
    r.op("BackToMainMenu", this, &MenuController::BackToMainMenu);
    r.field("playerWins", playerWins);
    r.field("playerMoney", playerMoney);
}

} // namespace soccer
