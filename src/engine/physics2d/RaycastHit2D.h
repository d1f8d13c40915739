#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace fb {

class Collider2D;

/// The first collider a 2D ray met.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;         ///< world point where the ray entered the collider
    Vec2 normal;        ///< surface normal there, facing the ray's origin
    float distance = 0; ///< from the ray's origin, in world units
};

} // namespace fb
