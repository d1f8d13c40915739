#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace soccer {

/// Keeps a unit's character marker facing the ball along the pitch: every frame the Z part of
/// `rotationOffset` becomes -90 when the ball is at greater X than the unit, else 90, and the marker
/// (`character`, reflected as "lookatconstraintObject", turned about the unit's own axes) takes that offset.
class CharacterFacing : public fb::Component {
    FB_COMPONENT_AS(CharacterFacing, "playerRotation")
public:
    fb::Ref<fb::GameObject> ball;
    fb::Ref<fb::GameObject> character;
    /// The marker's rotation offset in degrees; its X and Y parts are the designer's.
    fb::Vec3 rotationOffset{};

    void update() override;

protected:
    void reflect(fb::Reflection& r) override;

private:
    /// What the last write gave the marker, to skip writing it again.
    bool written_ = false;
    fb::Vec3 writtenOffset_{};
    fb::Quat writtenRotation_{};
};

} // namespace soccer
