#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace fb {
class Time;
}

/// The glides that put units on their spots, shared by the human sides and the computer. Both switch
/// the moving units' colliders off so that units pass through each other, place them along a smooth
/// step each frame and switch the colliders on again at the end. Units that go away meanwhile are
/// skipped.
namespace soccer::moves {

/// a + (b − a) × (3u² − 2u³) with u = t clamped to 0..1.
float smoothStep(float a, float b, float t);

/// Every unit j of `units` glides to spot j of `formation` with its X multiplied by `xSign`, at `speed`
/// (1: one second). Velocities are kept.
fb::Sequence formation(const fb::Time& time, std::vector<fb::Ref<fb::GameObject>> units, int formation,
                       float speed, float xSign);
/// The first unit of `units` stops dead and glides to `position` (X and Y; its own Z is kept).
fb::Sequence single(const fb::Time& time, std::vector<fb::Ref<fb::GameObject>> units, fb::Vec3 position,
                    float speed);
/// `formation` when it is in the table; otherwise logs it and gives 0 (the table would stack all five
/// units on one spot, and the solver would then blow them apart).
int usableFormation(int formation);
/// Switches every 3D collider on the unit and below it on or off.
void setColliders(fb::GameObject& unit, bool on);
/// Every 3D collider on the unit and below it is on: no glide holds it, so a finger can pick it.
bool touchable(const fb::GameObject& unit);

} // namespace soccer::moves
