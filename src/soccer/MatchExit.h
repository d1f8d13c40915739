#pragma once
#include "engine/core/Component.h"

namespace soccer {

/// The result panel's ways out of a finished match: the main menu (build index 1) and, after a
/// tournament match, the tournament screen "Tournament-qz" (while that screen is missing the load is
/// logged and ignored); and the tutorial's way on, the soccer menu "Menu-qz".
class MatchExit : public fb::Component {
    FB_COMPONENT(MatchExit)
public:
    static constexpr int MainMenuIndex = 1;
    void goToMainMenu();
    void continueTournament();
    void goToSoccerMenu();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
