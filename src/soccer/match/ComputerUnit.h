#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>

namespace soccer {

/// On every computer unit: shows its selection ring while the computer has the turn and no goal is
/// being celebrated, and plays the kick sound when the unit touches the ball.
class ComputerUnit : public fb::Component {
    FB_COMPONENT_AS(ComputerUnit, "AI_Opponent_Controller")
public:
    bool canShowSelectionCircle = true;
    fb::Ref<fb::GameObject> selectionCircle;
    fb::AudioClipPtr unitsBallHit;
    /// The unit's number in its team, counted from 1.
    int32_t number = 0;

    void update() override;
    void onCollisionEnter(const fb::Collision3D& c) override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
