#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/RaycastHit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace soccer {

/// The in-match formation picker, on the picker panel that the pause menu shows. One 3D button per
/// formation number (objects named "BtnFormation-01" to "BtnFormation-05" for formations 0 to 4, each
/// with a renderer and a box collider); the tick marks the formation that the served side uses now, and a
/// finger lifted on an owned formation moves the tick there and stores it for that side. The match lines
/// the side up in the stored formation after the next goal.
///
/// Every opening (the panel becoming active) re-reads ownership and both sides' formations: a formation
/// is owned when the formation table says so or stored "shopFormation-" + number is 1. A locked button is
/// dimmed (its renderer's colour (1, 1, 1, 0.5), its labels at half alpha, its child "Lock" shown) and
/// its collider switched off, so a finger on it reaches the panel behind and picks nothing.
///
/// `formationChangeRequestID` (the engine's MatchState, reflected here) is set by the pause menu before the
/// panel opens: 1 serves the first side ("PlayerFormation"), 2 the second ("Player2Formation"); with any
/// other value a pick moves the tick and stores nothing. The tick's renderer may sit on the tick or below it.
class IngameFormation : public fb::Component {
    FB_COMPONENT(IngameFormation)
public:
    std::vector<fb::Ref<fb::GameObject>> availableFormationButtons;
    fb::Ref<fb::GameObject> tickGo;
    /// Carries a 3D text that names the side being served.
    fb::Ref<fb::GameObject> requestByLabel;

    void onEnable() override;
    void update() override;

    void FetchFormations();
    void touchManager();
    /// Shows the tick at `newPos` + (0, 0, -1), in front of the button there.
    void moveTickToPosition(fb::Vec3 newPos);
    void saveNewFormationSetting(int newFormationID);

protected:
    void reflect(fb::Reflection& r) override;

private:
    int32_t player1Formation = 0;
    int32_t player2Formation = 0;
    std::optional<fb::RaycastHit> hitInfo;
    fb::Ray ray{};

    void setOwned(fb::GameObject& button, bool owned);
    void tickOn(int formation);
};

} // namespace soccer
