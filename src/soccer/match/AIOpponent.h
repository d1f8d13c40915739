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

/// The computer side (on the object tagged "opponentAI"): names and lines up its units, and plays its
/// turns: picks the unit behind the ball nearest to it, aims past the ball toward the goal at negative X,
/// chooses a power from its team and shoots with one impulse.
///
/// The computer's units (`myTeam`, MatchState::opponentTeam), `opponentCanShoot` and `canPerformCrazyMove`
/// live in the engine's MatchState and stay reflected here. `opponentCanShoot` is opened by the controller at
/// every turn change and closed when a shot sequence starts, so there is one shot per turn change; in crazy
/// mode `canPerformCrazyMove` also keeps `forcedCrazyMoveDelay` seconds between shots. No shot starts once
/// the match is over, and a shot whose waits end after the final whistle or during a goal celebration is
/// dropped.
class AIOpponent : public fb::Component {
    FB_COMPONENT(AIOpponent)
public:
    /// Disc tops by team number; only the computer's team's is read.
    fb::LazyList<fb::Texture> availableFlags;
    fb::Ref<fb::GameObject> target;
    fb::Vec3 directionToTarget{};
    float shootPower = 40;
    fb::Ref<fb::GameObject> gameController;
    fb::Ref<fb::GameObject> PlayerBasketCenter;
    int32_t opponentFormation = 0;
    float forcedCrazyMoveDelay = 0.7f;
    fb::Ref<fb::GameObject> bestShooter;

    void awake() override;
    void start() override;
    void update() override;

    fb::Sequence changeFormation(int formation, float speed);
    fb::Sequence goToPosition(std::vector<fb::Ref<fb::GameObject>> units, fb::Vec3 position, float speed);
    fb::Sequence shoot();

    /// Step 3 of a shot: the unit to shoot, or nullptr for an empty team.
    fb::GameObject* pickShooter();
    /// Step 4 of a shot: the point the shooter aims at.
    fb::Vec3 aimPoint(const fb::GameObject& shooter) const;
    /// Step 5 of a shot: the impulse toward `direction` with the team factor and the halving.
    fb::Vec3 shotForce(fb::Vec3 direction) const;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
