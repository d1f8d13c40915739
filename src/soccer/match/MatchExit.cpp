/*
 * Handles the buttons that leave a finished match: each handler takes the ad banners down first
 * and then loads its scene. playAgain() may also charge a league fee, and that result decides
 * which scene opens.
 */
#include "soccer/match/MatchExit.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "services/Ads.h"
#include "services/StoredKeys.h"
#include "soccer/tournament/LeagueController.h"

namespace soccer {

namespace keys = services::keys;

void MatchExit::hideBanners() {
    // The ads service may be absent; leaving the match then goes on without it.
    if (services::Ads* ads = services::Ads::Instance.get()) {
        ads->HideBannerAd();
        ads->HideRectBannerAd();
    }
}

void MatchExit::goToMainMenu() {
    fb::Log::info("Leaving the soccer match for the main menu");
    hideBanners();
    engine().loadScene(MainMenuIndex);
}

void MatchExit::continueTournament() {
    hideBanners();
    engine().loadScene("Tournament-qz");
}

void MatchExit::goToSoccerMenu() {
    hideBanners();
    engine().loadScene("Menu-qz");
}

void MatchExit::playAgain() {
    hideBanners();
    fb::Profile& p = profile();
    // The && charges the fee only in a league match. With IsLeague unset the default 0 skips
    // payEntry(), and the scene reloads free of charge.
    if (p.getInt(keys::IsLeague, 0) == 1 &&
        !LeagueController::payEntry(p, p.getInt(keys::LeagueEntryFee, 0))) {
        fb::Log::info("PLAY AGAIN: the balance cannot pay the league's fee; the league list opens");
        engine().loadScene("Leagues");
        return;
    }
    engine().reloadActiveScene();
}

void MatchExit::reflect(fb::Reflection& r) {
    r.op("goToMainMenu", this, &MatchExit::goToMainMenu);
    r.op("continueTournament", this, &MatchExit::continueTournament);
    r.op("goToSoccerMenu", this, &MatchExit::goToSoccerMenu);
    r.op("playAgain", this, &MatchExit::playAgain);
}

} // namespace soccer
