#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soccer {

/// The penalty shoot-out's tally, on the match controller's object of a penalty scene: counts the kicks,
/// paints each side's lights green (scored) or red (missed), keeps only the goal trigger that the
/// kicking side attacks live, and ends the shoot-out 0.2 s after the tenth kick.
///
/// The kick number and the result lists live in the engine's MatchState (`penaltyRound`, `p1ResultArray`,
/// `p2ResultArray`, still reflected here for scripts); the controller's creation resets them. Lights
/// are objects carrying a UI image; a missing light is skipped.
class PenaltyModeController : public fb::Component {
    FB_COMPONENT(PenaltyModeController)
public:
    static constexpr int KickCount = 10;

    std::vector<fb::Ref<fb::GameObject>> player1Lights;
    std::vector<fb::Ref<fb::GameObject>> player2Lights;
    fb::Ref<fb::GameObject> playerGoalTrigger;
    fb::Ref<fb::GameObject> opponentGoalTrigger;

    void awake() override;
    void update() override;
    /// Records a kick by "Player", "Player_2" or "Opponent"; `result` 1 scored, 0 missed.
    fb::Sequence updateResultArray(std::string side, int result);
    /// Paints light j green when results[j] is 1 and red when it is 0; lights without a result stay.
    static void paint(const std::vector<fb::Ref<fb::GameObject>>& lights,
                      const std::vector<int32_t>& results);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
