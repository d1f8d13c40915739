/*
 * Switches a match between playing and paused, keeping time scale, sound, panels and banners in
 * step with currentPage. Keys go through toggle, which picks PauseGame or UnPauseGame by the page,
 * while the reflected operations call those two directly. Leaving by RestartGame or Home does not
 * restore the time scale; for a scene with this component, awake does that.
 */
#include "soccer/UIManager.h"

#include "engine/ads/AdPosition.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "services/Ads.h"

namespace soccer {

void UIManager::awake() {
    isPaused = false;
    // A restart from the pause arrives with the scale still at PausedTimeScale, so it is reset
    // before play.
    time().setTimeScale(1);
    if (pausePlane) pausePlane->setActive(false);
    if (formationPlane) formationPlane->setActive(false);
}

void UIManager::update() {
    fb::Input& in = input();
    if (in.keyDown(fb::Key::P) || in.keyUp(fb::Key::Escape)) toggle();
    if (in.keyDown(fb::Key::R) && engine().activeScene()) engine().loadScene(engine().activeScene()->name());
}

void UIManager::toggle() {
    if (currentPage == Page::PAUSE)
        UnPauseGame();
    else if (currentPage == Page::PLAY)
        PauseGame();
    else
        currentPage = Page::PLAY;
}

void UIManager::PauseGame() {
    fb::Log::info("Game is Paused...");
    isPaused = true;
    // Must be read before the scale is lowered below, since UnPauseGame restores this value: a
    // match running at 0.5 resumes at 0.5.
    savedTimeScale = time().timeScale();
    engine().system<fb::AudioSystem>().setListenerVolume(0);
    if (pausePlane) pausePlane->setActive(true);
    currentPage = Page::PAUSE;
    if (services::Ads* ads = services::Ads::Instance.get()) {
        ads->ShowBannerAd(fb::ads::AdPosition::TopRight);
        ads->ShowRectBannerAd(fb::ads::AdPosition::BottomRight);
        ads->ShowInterstitialAd();
    }
    time().setTimeScale(PausedTimeScale);
}

void UIManager::UnPauseGame() {
    fb::Log::info("Unpause");
    isPaused = false;
    time().setTimeScale(savedTimeScale);
    // The volume goes back to full, not to a saved level as the time scale does.
    engine().system<fb::AudioSystem>().setListenerVolume(1);
    if (pausePlane) pausePlane->setActive(false);
    if (formationPlane) formationPlane->setActive(false);
    currentPage = Page::PLAY;
    hideBanners();
}

void UIManager::hideBanners() {
    if (services::Ads* ads = services::Ads::Instance.get()) {
        ads->HideBannerAd();
        ads->HideRectBannerAd();
    }
}

void UIManager::RestartGame() {
    if (LoadingPanel) LoadingPanel->setActive(true);
    hideBanners();
    if (engine().activeScene()) engine().loadScene(engine().activeScene()->name());
}

void UIManager::Home() {
    if (LoadingPanel) LoadingPanel->setActive(true);
    hideBanners();
    engine().loadScene(MainMenuIndex);
}

void UIManager::reflect(fb::Reflection& r) {
    r.op("PauseGame", this, &UIManager::PauseGame);
    r.op("UnPauseGame", this, &UIManager::UnPauseGame);
    r.op("RestartGame", this, &UIManager::RestartGame);
    r.op("Home", this, &UIManager::Home);
    r.field("isPaused", isPaused);
    r.field("savedTimeScale", savedTimeScale);
    r.field("currentPage", currentPage);
    r.field("pausePlane", pausePlane);
    r.field("LoadingPanel", LoadingPanel);
    r.field("formationPlane", formationPlane);
}

} // namespace soccer
