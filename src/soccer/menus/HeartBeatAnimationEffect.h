#pragma once
#include "soccer/menus/PulseEffect.h"

namespace soccer {

/// A heartbeat on a menu object: 0.1 s after a beat may start it grows quickly (rate 5.5) to its scale
/// × `intensity`, shrinks back more slowly (rate 2), rests 0.2 s and beats again; both rates are
/// multiplied by `animSpeed`. The designer may set `intensity` and `animSpeed` before the object starts.
class HeartBeatAnimationEffect : public PulseEffect {
    FB_COMPONENT(HeartBeatAnimationEffect)
public:
    static constexpr Timing Beat{0.1, 5.5f, 2, 0.2};

    HeartBeatAnimationEffect() : PulseEffect(Beat) {}

    using PulseEffect::animSpeed;
    using PulseEffect::intensity;
};

} // namespace soccer
