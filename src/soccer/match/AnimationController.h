#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Rigidbody.h"

namespace soccer {

/// The unit's run animation: every frame `Run` is set while the unit's body moves faster than
/// `RunSpeed` units a second and cleared otherwise. While running, the character marker
/// (`character`, when set) bobs in size. `GoalKeeping` is set by the unit's `Keeper` while the unit
/// keeps goal in a penalty; the marker then stands a little larger.
class AnimationController : public fb::Component {
    FB_COMPONENT(AnimationController)
public:
    static constexpr float RunSpeed = 4;
    fb::Ref<fb::Rigidbody> body;
    fb::Ref<fb::GameObject> character;
    bool Run = false;
    bool GoalKeeping = false;

    void start() override;
    void update() override;

protected:
    void reflect(fb::Reflection& r) override;

private:
    float phase_ = 0;
};

} // namespace soccer
