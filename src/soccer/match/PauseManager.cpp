/*
 * Pauses and resumes a match from button presses and keys. update() turns a press into an object
 * name for pressed() and keys into toggle(), and both end in PauseGame() or UnPauseGame(), which
 * change time scale, sound, panels and currentPage together. The saved time scale and the list of
 * hidden layers carry the state from a pause to the resume that undoes it.
 */
#include "soccer/match/PauseManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Physics3D.h"
#include "soccer/match/GameController.h"
#include "soccer/match/IngameFormation.h"
#include "soccer/match/MatchState.h"

namespace soccer {

void PauseManager::awake() {
    // Stays null when no referee sits on this object; matchOver() then goes by gameIsFinished
    // alone.
    game_ = gameObject().getComponent<GameController>();
    isPaused = false;
    // The scene starts at normal speed whatever time scale was set before.
    time().setTimeScale(1);
    if (pausePlane) pausePlane->setActive(false);
    if (formationPlane) formationPlane->setActive(false);
}

void PauseManager::update() {
    if (pauseButton && pauseButton->activeSelf() && !isPaused && matchOver()) pauseButton->setActive(false);
    fb::Input& in = input();
    if (in.mouseButtonDown(0))
        if (auto hit = fb::Physics3D::screenRaycast(engine(), in.mousePosition(), false))
            if (hit->gameObject) pressed(hit->gameObject->name());
    // One condition for both keys, so P and Escape in the same frame toggle once and do not cancel
    // each other.
    if (in.keyDown(fb::Key::P) || in.keyUp(fb::Key::Escape)) toggle();
    if (in.keyDown(fb::Key::R) && engine().activeScene()) engine().loadScene(engine().activeScene()->name());
}

void PauseManager::pressed(const std::string& name) {
    if (name == "PauseBtn" || name == "ResumeBtn") {
        toggle();
    } else if (name == "RestartBtn") {
        UnPauseGame();
        if (engine().activeScene()) engine().loadScene(engine().activeScene()->name());
    } else if (name == "MenuBtn") {
        UnPauseGame();
        // The soccer menu until it is in the build list; the main menu meanwhile.
        if (engine().sceneIndex("Menu-qz") >= 0)
            engine().loadScene("Menu-qz");
        else
            engine().loadScene(1);
    } else if (name == "ContinueTournamentBtn") {
        UnPauseGame();
        engine().loadScene("Tournament-qz");
    } else if (name == "P1-newFormationButton") {
        requestFormation(1);
    } else if (name == "P2-newFormationButton") {
        requestFormation(2);
    } else if (name == "BtnDone") {
        // Closes just the picker; the match stays paused underneath.
        if (formationPlane) formationPlane->setActive(false);
    }
}

void PauseManager::requestFormation(int side) {
    // Must precede the activation below, because the picker serves the side named here when it
    // opens.
    MatchState::of(engine()).formationChangeRequestID = side;
    if (formationPlane) formationPlane->setActive(true);
}

bool PauseManager::matchOver() const {
    if (MatchState::of(engine()).gameIsFinished) return true;
    return game_ && game_->tutorialCompleted;
}

void PauseManager::toggle() {
    // Blocks pausing alone: a pause panel already open when the match ends can still be closed.
    if (currentPage == Page::PLAY && matchOver()) return;
    if (currentPage == Page::PAUSE)
        UnPauseGame();
    else if (currentPage == Page::PLAY)
        PauseGame();
    else
        currentPage = Page::PLAY;
}

void PauseManager::PauseGame() {
    fb::Log::info("Game is Paused...");
    isPaused = true;
    // Read before the scale is set to 0; the other way round, resuming would restore 0 and leave
    // the match frozen. toggle() checks currentPage first, so its second call resumes and does not
    // save the 0.
    savedTimeScale = time().timeScale();
    time().setTimeScale(0);
    engine().system<fb::AudioSystem>().setListenerVolume(0);
    if (pausePlane) pausePlane->setActive(true);
    for (const auto& layer : hiddenWhilePaused)
        if (layer && layer->activeSelf()) {
            layer->setActive(false);
            // Layers that were already inactive are not recorded, so resuming leaves them hidden.
            hidden_.push_back(layer);
        }
    currentPage = Page::PAUSE;
}

void PauseManager::UnPauseGame() {
    fb::Log::info("Unpause");
    isPaused = false;
    time().setTimeScale(savedTimeScale);
    engine().system<fb::AudioSystem>().setListenerVolume(1);
    if (pausePlane) pausePlane->setActive(false);
    if (formationPlane) formationPlane->setActive(false);
    for (const auto& layer : hidden_)
        if (layer) layer->setActive(true);
    // Emptied so that the next pause starts its own list and does not bring back layers from this
    // one.
    hidden_.clear();
    currentPage = Page::PLAY;
}

void PauseManager::reflect(fb::Reflection& r) {
    r.op("PauseGame", this, &PauseManager::PauseGame);
    r.op("UnPauseGame", this, &PauseManager::UnPauseGame);
    r.field("isPaused", isPaused);
    r.field("savedTimeScale", savedTimeScale);
    r.field("currentPage", currentPage);
    r.field("pausePlane", pausePlane);
    r.field("formationPlane", formationPlane);
    r.field("pauseButton", pauseButton);
}

} // namespace soccer
