#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyList.h"
#include "engine/math/Vec3.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace soccer {

/// Sets up the human sides' units (on the object tagged "playerAI") and moves them into formation or a
/// single unit to a spot. The unit lists live in the engine's MatchState (reflected here as `playerTeam`,
/// `player2Team` and the rest) and are rebuilt when a match opens.
class AIPlayer : public fb::Component {
    FB_COMPONENT(AIPlayer)
public:
    /// Disc tops by team number; only the second side's is read, and only in a two-player match.
    fb::LazyList<fb::Texture> availableFlags;

    /// Names and collects the units, then lines them up (after every component's creation).
    void start() override;
    void init();

    /// Moves every unit of `units` into `formation` at `speed` (1: one second); `direction` -1 mirrors X.
    fb::Sequence changeFormation(std::vector<fb::Ref<fb::GameObject>> units, int formation, float speed,
                                 int direction);
    /// Moves the first unit of `units` to `position` (its Z kept) at `speed`.
    fb::Sequence goToPosition(std::vector<fb::Ref<fb::GameObject>> units, fb::Vec3 position, float speed);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
