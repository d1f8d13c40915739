#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "soccer/match/PausePage.h"

#include <vector>

namespace soccer {

class GameController;

/// Pause for a soccer match driven by touches on named 3D button objects ("PauseBtn", "ResumeBtn",
/// "RestartBtn", "MenuBtn", "ContinueTournamentBtn", "P1-newFormationButton", "P2-newFormationButton",
/// "BtnDone") and by the keys (P on press and Escape on release toggle the pause; R reloads the scene).
/// Pausing stops scaled time completely (time scale 0) and mutes the listener; leaving the scene through
/// a button resumes first, so the next scene opens unpaused and with sound.
///
/// The formation buttons set the match's `formationChangeRequestID` (1 or 2) and show
/// `formationPlane`, the picker panel; "BtnDone" hides it again.
///
/// `hiddenWhilePaused` are the screen layers over the pitch that the pause panel must not show through
/// (the instant replay buttons, steady aim's fine-turn): pausing hides those that are showing, resuming
/// shows those again, so a layer the match had hidden stays hidden.
///
/// Once the match is over (the final whistle, or the tutorial's goal) there is nothing left to pause:
/// `pauseButton` goes and the keys no longer pause, so the pause panel never stacks on the result.
class PauseManager : public fb::Component {
    FB_COMPONENT(PauseManager)
public:
    bool isPaused = false;
    float savedTimeScale = 1;
    fb::Ref<fb::GameObject> pausePlane;
    fb::Ref<fb::GameObject> formationPlane;
    Page currentPage = Page::PLAY;
    std::vector<fb::Ref<fb::GameObject>> hiddenWhilePaused;
    fb::Ref<fb::GameObject> pauseButton; ///< "PauseBtn", hidden once the match is over

    void awake() override;
    void update() override;
    void PauseGame();
    void UnPauseGame();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void toggle();
    void pressed(const std::string& name);
    void requestFormation(int side);
    bool matchOver() const;

    std::vector<fb::Ref<fb::GameObject>> hidden_; ///< what pausing hid, shown again on resume
    fb::Ref<GameController> game_;                ///< the referee beside this component, if any
};

} // namespace soccer
