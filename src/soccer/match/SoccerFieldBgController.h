#pragma once
#include "engine/core/Component.h"
#include "engine/core/LazyList.h"
#include "engine/render/Material.h"

namespace soccer {

/// Sits on the pitch of a match scene and gives the pitch's renderer the surface of the field chosen in
/// the set-up (stored "GameField"); in a tournament (stored "IsTournament" 1) a field drawn at random
/// instead. Runs once, when the pitch is created.
///
/// `availableFields` is in the order of the set-up's field icons; only the surface shown is made. A stored
/// field number outside the list is bad data: logged, and field 0 is shown. With no surfaces or no
/// renderer nothing changes.
class SoccerFieldBgController : public fb::Component {
    FB_COMPONENT(SoccerFieldBgController)
public:
    fb::LazyList<fb::Material> availableFields;
    int randomFieldId = 0;
    int selectedFieldId = 0;

    void awake() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
