#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace soccer {

/// The kick sound of a human unit: when the unit touches a solid object tagged "ball", `unitsBallHit`
/// goes on the unit's audio source and starts unless that source is already playing.
class HitBallSoundPlayer : public fb::Component {
    FB_COMPONENT(HitBallSoundPlayer)
public:
    fb::AudioClipPtr unitsBallHit;

    void onCollisionEnter(const fb::Collision3D& c) override;
};

} // namespace soccer
