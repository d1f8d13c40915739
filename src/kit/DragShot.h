#pragma once
#include "engine/math/Vec2.h"

#include <algorithm>

/// The drag shot's rule for a disc shot by dragging back from it and letting go: the carrom striker's
/// drag length sets the power, full at one unit of drag (the course ball reaches full power at a third of
/// the screen instead, so its drag suits any hole's size), and in both a release pulled in closer than
/// DragCancelDistance cancels the shot.
/// These rules measure the pointer as it is; with the "SteadyAim" setting on, the direction alone is taken
/// from kit::SteadyAim (the drag as it stood a moment before the lift) and turned by kit::fineTurned.
namespace kit {

/// Power per world unit of drag: a drag of one unit gives the full 29.
inline constexpr float DragPowerPerUnit = 29;
/// A release whose back line ends closer than this to the disc cancels the shot (world units).
inline constexpr float DragCancelDistance = 0.16f;

/// The power of a drag from `press` to `pointer`: DragPowerPerUnit per unit of length, at most `maxPower`.
inline float dragPower(fb::Vec2 press, fb::Vec2 pointer, float maxPower) {
    return std::min(maxPower, DragPowerPerUnit * fb::Vec2::distance(pointer, press));
}

/// Whether a release cancels, given the distance from the disc to the back line's end as last drawn.
inline bool dragCancels(float backLineReach) {
    return backLineReach < DragCancelDistance;
}

} // namespace kit
