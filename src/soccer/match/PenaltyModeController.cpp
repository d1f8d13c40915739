/*
 * Keeps the score of a penalty shoot-out. Each finished kick enters through updateResultArray(),
 * which advances penaltyRound, stores the result for its side and repaints the lights; update()
 * reads the same counter each frame to choose the live goal trigger. The counter and results sit
 * in MatchState, where other parts of the match read them, and awake() must reset them before the
 * first kick.
 */
#include "soccer/match/PenaltyModeController.h"

#include "engine/log/Log.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/ui/Image.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"

namespace soccer {

namespace {

const fb::Color Scored = fb::Color::hex(0x2ECC40);
const fb::Color Missed = fb::Color::hex(0xE53935);

void setColor(fb::GameObject* light, fb::Color c) {
    if (!light) return;
    if (auto* img = light->getComponent<fb::ui::Image>()) img->color = c;
}

// Switches the box collider and leaves the object itself active; an object without one is skipped.
void setTrigger(fb::GameObject* o, bool on) {
    if (!o) return;
    if (auto* box = o->getComponent<fb::BoxCollider>()) box->setEnabled(on);
}

} // namespace

void PenaltyModeController::awake() {
    MatchState& match = MatchState::of(engine());
    match.penaltyRound = 1;
    fb::Log::info("Penalty Round: " + std::to_string(match.penaltyRound));
    match.p1ResultArray.clear();
    match.p2ResultArray.clear();
    for (size_t i = 0; i < player1Lights.size(); ++i) {
        if (!player1Lights[i]) continue;
        setColor(player1Lights[i].get(), fb::Color::white());
        if (i < player2Lights.size()) setColor(player2Lights[i].get(), fb::Color::white());
    }
}

void PenaltyModeController::update() {
    const bool odd = MatchState::of(engine()).penaltyRound % 2 != 0;
    // In round 1 "Player" kicks, so the opponent's goal trigger is on and the player's is off;
    // round 2 swaps them.
    setTrigger(playerGoalTrigger.get(), !odd);
    setTrigger(opponentGoalTrigger.get(), odd);
}

void PenaltyModeController::paint(const std::vector<fb::Ref<fb::GameObject>>& lights,
                                  const std::vector<int32_t>& results) {
    // Stops at the shorter list: two results on five lights paint lights 0 and 1, and results
    // beyond the last light are not shown.
    for (size_t j = 0; j < results.size() && j < lights.size(); ++j)
        setColor(lights[j].get(), results[j] == 1 ? Scored : Missed);
}

// The side is taken by value because a coroutine keeps its own copy of such a parameter; the
// temporary string passed by reflect() may be gone before the sequence ends.
fb::Sequence PenaltyModeController::updateResultArray(std::string side, int result) {
    MatchState& match = MatchState::of(engine());
    // Advances before the side is checked, so a kick with an unknown side still uses up a round
    // although no result is stored.
    ++match.penaltyRound;
    fb::Log::info("Penalty Round: " + std::to_string(match.penaltyRound));
    if (side == "Player")
        match.p1ResultArray.push_back(result);
    else if (side == "Player_2" || side == "Opponent")
        match.p2ResultArray.push_back(result);
    else
        fb::Log::warn("PenaltyModeController: unknown side \"" + side + "\", kick not recorded");
    paint(player1Lights, match.p1ResultArray);
    paint(player2Lights, match.p2ResultArray);
    // The counter starts at 1 and is already advanced here: the ninth kick makes it 10 and
    // returns, the tenth makes it 11 and goes on to the finish.
    if (match.penaltyRound <= KickCount) co_return;
    co_await fb::Wait(0.2);
    // Raised before the referee is called, and also when no GameController sits on this object.
    match.gameIsFinished = true;
    if (auto* gc = gameObject().getComponent<GameController>()) gc->manageGameFinishState();
}

void PenaltyModeController::reflect(fb::Reflection& r) {
    MatchState& match = MatchState::of(engine());
    r.op(
        "updateResultArray",
        [this](const fb::Reflection::Args& a) {
            // The call only creates the sequence; startSequence() hands it to the engine to run,
            // including its wait.
            startSequence(updateResultArray(fb::Reflection::argAs<std::string>(a.at(0)),
                                            fb::Reflection::argAs<int>(a.at(1))));
        },
        2);
    r.field("penaltyRound", match.penaltyRound);
    r.field("p1ResultArray", match.p1ResultArray);
    r.field("p2ResultArray", match.p2ResultArray);
    r.field("player1Lights", player1Lights);
    r.field("player2Lights", player2Lights);
    r.field("playerGoalTrigger", playerGoalTrigger);
    r.field("opponentGoalTrigger", opponentGoalTrigger);
}

} // namespace soccer
