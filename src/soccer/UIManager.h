#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "soccer/PausePage.h"

namespace soccer {

/// Pause, resume, restart and home for a soccer match, driven by on-screen UI buttons and the keys
/// (P on press and Escape on release toggle the pause; R reloads the scene).
///
/// Hazard: pausing sets the time scale to 0.00001, not 0, so frame-time-driven motion creeps on
/// imperceptibly; `PauseManager` stops it completely. Use one of the two in a scene, not both: each
/// toggles on the same keys. The ads are shown and hidden only while the `Ads` singleton exists.
class UIManager : public fb::Component {
    FB_COMPONENT(UIManager)
public:
    static constexpr float PausedTimeScale = 0.00001f;
    static constexpr int MainMenuIndex = 1;

    bool isPaused = false;
    float savedTimeScale = 1;
    fb::Ref<fb::GameObject> pausePlane;
    fb::Ref<fb::GameObject> LoadingPanel;
    fb::Ref<fb::GameObject> formationPlane;
    Page currentPage = Page::PLAY;

    void awake() override;
    void update() override;
    void PauseGame();
    void UnPauseGame();
    void RestartGame();
    /// Leaves for the main menu (build index 1).
    void Home();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void toggle();
    void hideBanners();
};

} // namespace soccer
