#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/LineRenderer.h"

namespace kit {

/// The aim visuals around a disc being shot (the carrom striker, the course ball), shared by every aim: the
/// back line behind the disc, the arrow shaft in front, the arrow head, the dotted guide beyond it and the
/// power circle. Any of them may be missing.
struct AimLines {
    fb::LineRenderer* back = nullptr;
    fb::LineRenderer* shaft = nullptr;
    fb::LineRenderer* head = nullptr;
    fb::LineRenderer* dotted = nullptr;
    fb::GameObject* circle = nullptr;

    /// Switches every line (and the circle) on or off.
    void show(bool on) const;
};

/// Where the last drawing put the ends of the arrow shaft and of the back line (z = 0).
struct AimEnds {
    fb::Vec3 forward;
    fb::Vec3 backward;
};

/// Unit vector of `direction` by its angle (two-argument arctangent); (1, 0) for a zero direction.
fb::Vec2 aimUnit(fb::Vec2 direction);

/// Draws the aim from the striker at `s` along unit `u`, with `reach` the distance from the pointer to
/// the striker: the shaft from s + shaftStart u, the back line from s - 0.15 u, both to `reach` (at most
/// 0.8) on their side; the head beyond the shaft to reach + 0.25 (1.05 when clamped); the dotted guide
/// as long again as the reach (to 1.85 when clamped); the power circle scaled 0.3 (reach + 0.25) (0.315
/// when clamped). First points at z = -1, second points at z = 0. Allocates nothing.
AimEnds drawAim(const AimLines& lines, fb::Vec2 s, fb::Vec2 u, float reach, float shaftStart);

} // namespace kit
