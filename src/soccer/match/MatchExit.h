#pragma once
#include "engine/core/Component.h"

namespace soccer {

/// The result panel's ways out of a finished match: the main menu (build index 1), the soccer menu
/// "Menu-qz", the same match again and, after a tournament match, the tournament screen
/// "Tournament-qz" (while that screen is missing the load is logged and ignored); and the tutorial's way
/// on, the soccer menu. Leaving takes down the banners the end of the match put up.
///
/// PLAY AGAIN opens the match scene anew with the stored set-up unchanged; a league match takes its entry
/// fee ("LeagueEntryFee") again first, and when the balance cannot pay it the league list opens instead,
/// where the refusal says what is missing.
class MatchExit : public fb::Component {
    FB_COMPONENT(MatchExit)
public:
    static constexpr int MainMenuIndex = 1;
    void goToMainMenu();
    void continueTournament();
    void goToSoccerMenu();
    void playAgain();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void hideBanners();
};

} // namespace soccer
