#pragma once
#include "soccer/menus/PulseEffect.h"

namespace soccer {

/// A slow, even breath on a menu object: it grows to its scale × 1.2 and back at the same rate (1.5 a
/// second each way, so about 0.7 s each), with only 0.01 s before and after each breath. Its intensity
/// and speed are fixed.
class ScaleAnimator : public PulseEffect {
    FB_COMPONENT(ScaleAnimator)
public:
    static constexpr Timing Breath{0.01, 1.5f, 1.5f, 0.01};

    ScaleAnimator() : PulseEffect(Breath) {}
};

} // namespace soccer
