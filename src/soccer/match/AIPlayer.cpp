/*
 * Prepares the human sides when a match opens. init() reads the stored formations, gathers the
 * tagged units into MatchState and then starts one movement sequence per side, either a whole
 * formation or a single unit for a penalty. The second side takes part only when gameMode is 1.
 * The lists must be filled before the sequences start, since each sequence is given a copy.
 */
#include "soccer/match/AIPlayer.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "services/StoredKeys.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/match/UnitMoves.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

namespace soccer {

namespace keys = services::keys;
using GC = GameController;

namespace {

/// The disc top of a unit: the renderer of its child "Top", else its own.
void setDiscTop(fb::GameObject& unit, const fb::LazyList<fb::Texture>& flags, int team) {
    // Rejects numbers outside the list before they are used as an index; with 32 entries, 0 to 31
    // pass. The unit then keeps its present texture.
    if (team < 0 || team >= static_cast<int>(flags.size())) {
        fb::Log::warn("No disc top for team " + std::to_string(team) + "; " + unit.name() + " keeps its own");
        return;
    }
    fb::GameObject* top = unit.findChild("Top");
    auto* r = (top ? *top : unit).getComponent<fb::MeshRenderer>();
    if (r) r->material().mainTexture = flags[static_cast<size_t>(team)];
}

// Renames the tagged objects from 1 upward in the order the engine returns them and builds a fresh
// list, so calling it again replaces a team instead of adding to it.
std::vector<fb::Ref<fb::GameObject>> collect(fb::Engine& e, const std::string& tag, const std::string& name) {
    std::vector<fb::Ref<fb::GameObject>> out;
    int n = 0;
    for (fb::GameObject* o : e.findGameObjectsWithTag(tag)) {
        o->setName(name + std::to_string(++n));
        out.emplace_back(o);
    }
    return out;
}

} // namespace

void AIPlayer::start() {
    init();
}

void AIPlayer::init() {
    MatchState& match = MatchState::of(engine());
    fb::Profile& p = profile();
    match.playerFormation = FormationManager::storedFormation(p, keys::PlayerFormation);
    match.playerTeam = collect(engine(), "Player", "PlayerUnit-");
    // Emptied in every mode, so a one-side match does not keep second-side units from an earlier
    // setup.
    match.player2Team.clear();
    if (match.gameMode == 1) {
        match.player2Formation = FormationManager::storedFormation(p, keys::Player2Formation);
        match.player2Flag = TeamsManager::storedTeam(p, keys::Player2Flag, 1);
        match.player2Team = collect(engine(), "Player_2", "Player2Unit-");
        for (auto& u : match.player2Team)
            setDiscTop(*u, availableFlags, match.player2Flag);
    }
    if (match.isPenaltyKick)
        startSequence(goToPosition(match.playerTeam, match.playerDestination, 1));
    else
        startSequence(changeFormation(match.playerTeam, match.playerFormation, 1, 1));
    if (match.gameMode == 1) {
        // The second side uses the same penalty spot, AIDestination, as the computer's unit does
        // in AIOpponent, and its formation is mirrored with -1.
        if (match.isPenaltyKick)
            startSequence(goToPosition(match.player2Team, match.AIDestination, 1));
        else
            startSequence(changeFormation(match.player2Team, match.player2Formation, 1, -1));
    }
}

fb::Sequence AIPlayer::changeFormation(std::vector<fb::Ref<fb::GameObject>> units, int formation, float speed,
                                       int direction) {
    // The number may come from the profile or from a reflected call, so it goes through
    // usableFormation() before it selects a layout.
    formation = moves::usableFormation(formation);
    return moves::formation(time(), std::move(units), formation, speed, static_cast<float>(direction));
}

fb::Sequence AIPlayer::goToPosition(std::vector<fb::Ref<fb::GameObject>> units, fb::Vec3 position,
                                    float speed) {
    return moves::single(time(), std::move(units), position, speed);
}

void AIPlayer::reflect(fb::Reflection& r) {
    MatchState& match = MatchState::of(engine());
    // Running init again rereads the profile, rebuilds the lists and starts new movement
    // sequences.
    r.op("init", this, &AIPlayer::init);
    r.op(
        "changeFormation",
        [this](const fb::Reflection::Args& a) {
            // Side 2 means the second team; any other value moves the first. Speed is fixed at 1
            // and the mirroring follows from the side.
            int side = fb::Reflection::argAs<int>(a.at(0));
            int f = fb::Reflection::argAs<int>(a.at(1));
            startSequence(side == 2 ? changeFormation(MatchState::of(engine()).player2Team, f, 1, -1)
                                    : changeFormation(MatchState::of(engine()).playerTeam, f, 1, 1));
        },
        2);
    r.field("playerTeam", match.playerTeam);
    r.field("playerFormation", match.playerFormation);
    r.field("player2Team", match.player2Team);
    r.field("player2Formation", match.player2Formation);
    r.field("player2Flag", match.player2Flag);
}

} // namespace soccer
