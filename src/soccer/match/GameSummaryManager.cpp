/*
 * Fills the result panel from two sources: the running counts in MatchState and the team numbers
 * in the stored profile. onEnable runs showSummary once, and showSummary hands each value to
 * setFlag or setNumber, which skip a target that is missing. Neither source is written back, so a
 * further showSummary call through its op refreshes the panel with the counts as they stand then.
 */
#include "soccer/match/GameSummaryManager.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/StoredKeys.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/teams/TeamsManager.h"

namespace soccer {

namespace keys = services::keys;

namespace {

void setNumber(fb::GameObject* o, int32_t n) {
    if (!o) return;
    if (auto* t = o->getComponent<fb::ui::Text>()) t->text = std::to_string(n);
}

} // namespace

// The latch is set here and not in showSummary, so hiding and showing the panel again keeps the
// first figures, while a direct showSummary call still rereads them.
void GameSummaryManager::onEnable() {
    if (shown_) return;
    shown_ = true;
    showSummary();
}

void GameSummaryManager::setFlag(fb::GameObject* image, int team) {
    if (!image) return;
    auto* img = image->getComponent<fb::ui::Image>();
    if (!img) return;
    // The signed number is tested before the cast below, since a negative one would turn into a
    // huge index. With three flags, 0 to 2 pass.
    if (team < 0 || team >= static_cast<int>(availableFlags.size())) {
        fb::Log::warn("GameSummaryManager: no flag for team " + std::to_string(team));
        return;
    }
    img->sprite = availableFlags[static_cast<size_t>(team)];
}

void GameSummaryManager::showSummary() {
    MatchState& match = MatchState::of(engine());
    fb::Profile& p = profile();
    setFlag(uiP1Flag.get(), TeamsManager::storedTeam(p, keys::PlayerFlag, 0));
    setFlag(uiP2Flag.get(), p.getInt(keys::IsTournament, 0) != 0
                                ? TeamsManager::storedTeam(p, keys::OpponentFlag, 0)
                                : TeamsManager::storedTeam(p, keys::Player2Flag, 0));
    setNumber(uiP1Goals.get(), match.playerGoals);
    setNumber(uiP2Goals.get(), match.opponentGoals);
    setNumber(uiP1Pass.get(), match.playerPasses);
    setNumber(uiP2Pass.get(), match.opponentPasses);
    setNumber(uiP1Shoots.get(), match.playerShoots);
    setNumber(uiP2Shoots.get(), match.opponentShoots);
    setNumber(uiP1ShootsToGate.get(), match.playerShootToGate);
    setNumber(uiP2ShootsToGate.get(), match.opponentShootToGate);
}

void GameSummaryManager::reflect(fb::Reflection& r) {
    r.op("showSummary", this, &GameSummaryManager::showSummary);
    r.field("uiP1Flag", uiP1Flag);
    r.field("uiP2Flag", uiP2Flag);
    r.field("uiP1Goals", uiP1Goals);
    r.field("uiP2Goals", uiP2Goals);
    r.field("uiP1Shoots", uiP1Shoots);
    r.field("uiP2Shoots", uiP2Shoots);
    r.field("uiP1Pass", uiP1Pass);
    r.field("uiP2Pass", uiP2Pass);
    r.field("uiP1ShootsToGate", uiP1ShootsToGate);
    r.field("uiP2ShootsToGate", uiP2ShootsToGate);
}

} // namespace soccer
