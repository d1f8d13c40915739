/*
 * Fills the result panel and keeps its card clear of ads. lateUpdate() watches the panel: on the
 * first frame it is active, fill() copies score, teams, lights and coins from MatchState and the
 * profile, and on every active frame keepClearOfAds() measures the banners and moves or hides the
 * card. Hiding the panel re-arms the fill, so the next showing reads fresh values.
 */
#include "soccer/match/ResultScreen.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "services/Ads.h"
#include "services/BalanceLabel.h"
#include "services/StoredKeys.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/match/PenaltyModeController.h"
#include "soccer/teams/TeamsManager.h"

#include <algorithm>

namespace soccer {

namespace keys = services::keys;
using GC = GameController;

namespace {
void say(const fb::Ref<fb::ui::Text>& t, const std::string& text) {
    if (auto* x = t.get()) x->text = text;
}
} // namespace

void ResultScreen::lateUpdate() {
    fb::GameObject* p = panel.get();
    if (!p || !p->activeSelf()) {
        filled_ = false;
        return;
    }
    if (!filled_) {
        filled_ = true;
        // Each showing starts again with the rectangular banner as the first to go.
        rectTakenDown_ = false;
        fill();
    }
    keepClearOfAds();
}

void ResultScreen::fill() {
    MatchState& match = MatchState::of(engine());
    const fb::Profile& p = profile();
    say(title, match.isPenaltyKick ? "Penalties" : "Full Time");
    say(titleShadow, match.isPenaltyKick ? "Penalties" : "Full Time");
    say(score, std::to_string(match.playerGoals) + " : " + std::to_string(match.opponentGoals));
    const bool twoPlayers = match.gameMode == 1;
    // With nothing stored, the first side falls back to team 0 and the second to team 1.
    say(p1Team, TeamsManager::teamName(TeamsManager::storedTeam(p, keys::PlayerFlag, 0)));
    say(p2Team, TeamsManager::teamName(twoPlayers ? TeamsManager::storedTeam(p, keys::Player2Flag, 1)
                                                  : TeamsManager::storedTeam(p, keys::OpponentFlag, 1)));
    fb::setActive(lights, match.isPenaltyKick);
    if (match.isPenaltyKick) {
        PenaltyModeController::paint(p1Lights, match.p1ResultArray);
        PenaltyModeController::paint(p2Lights, match.p2ResultArray);
    }
    // Against the computer the soccer coins stand on the card; a paid win shows what it paid.
    const bool coins = match.gameMode == 0;
    fb::setActive(prize, coins && match.lastPayout > 0);
    // Appended, not "+" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    say(prize, std::string("+").append(services::BalanceLabel::withSeparators(match.lastPayout)));
    fb::setActive(balance, coins);
    // The balance stands beside a prize, and alone in the middle without one.
    if (auto* t = balance.get())
        if (auto* rt = t->gameObject().getComponent<fb::ui::RectTransform>()) {
            // Remembers the laid-out x once, before the line below can overwrite it with 0; read
            // later, it could return that 0 and the place beside the prize would be lost.
            if (!balanceX_) balanceX_ = rt->anchoredPosition.x;
            rt->anchoredPosition.x = coins && match.lastPayout > 0 ? *balanceX_ : 0;
        }
    say(balance, "Balance " + services::BalanceLabel::withSeparators(p.getInt(keys::PlayerMoney, 0)));
    // A tournament match offers no replay.
    fb::setActive(playAgain, p.getInt(keys::IsTournament, 0) != 1);
}

void ResultScreen::keepClearOfAds() {
    fb::GameObject* c = card.get();
    auto* rt = c ? c->getComponent<fb::ui::RectTransform>() : nullptr;
    auto* canvas = c ? fb::ui::UiSystem::canvasOf(*c) : nullptr;
    if (!rt || !canvas) return;
    const int sw = device().screenWidth(), sh = device().screenHeight();
    fb::ads::AdsSdk::ScreenCover cover;
    if (auto* sdk = engine().findSystem<fb::ads::AdsSdk>()) cover = sdk->cover(sw, sh);
    const float topPx = cover.topPx, bottomPx = cover.bottomPx;
    // Hides the card, not the panel, so lateUpdate() keeps running and shows the card again when
    // the full-screen ad has gone.
    fb::setActive(card, !cover.fullScreen);
    const float k = canvas->scaleFactor();
    // The scale divides the pixel sizes below, so zero or less cannot be used.
    if (k <= 0) return;
    // Converts pixels to canvas units. With k = 2, a 1920 px screen is 960 high, and banners of
    // 200 px and 100 px take 100 and 50, leaving 810 for the card.
    const float top = topPx / k, bottom = bottomPx / k, height = static_cast<float>(sh) / k;
    if (rt->sizeDelta.y > height - top - bottom) {
        // No room beside the banners: the card matters more; the next frame measures again.
        if (services::Ads* ads = services::Ads::Instance.get()) {
            // One banner goes per frame: the rectangular one first, then the other if the card
            // still does not fit at the next measurement.
            if (!rectTakenDown_)
                ads->HideRectBannerAd();
            else
                ads->HideBannerAd();
            rectTakenDown_ = true;
        }
        return;
    }
    // Half the difference centres the card in the free strip: 100 above and 50 below give y = -25,
    // away from the larger banner.
    const float y = (bottom - top) / 2;
    // Written only on a change, so a settled layout is left alone.
    if (rt->anchoredPosition.y != y) rt->anchoredPosition.y = y;
}

void ResultScreen::reflect(fb::Reflection& r) {
    r.field("panel", panel);
    r.field("card", card);
    r.field("lights", lights);
    r.field("playAgain", playAgain);
}

} // namespace soccer
