#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace fb {

class GameObject;
class Collider3D;
class Rigidbody;

/// What a 3D ray or sweep met first.
struct RaycastHit {
    Ref<Collider3D> collider;
    Ref<GameObject> gameObject; ///< the collider's object
    Ref<Rigidbody> rigidbody;   ///< the body the collider moves with; empty for a fixed collider
    Vec3 point;                 ///< world point of the hit (a sweep: the contact point on the collider hit)
    Vec3 normal;                ///< surface normal there, facing the ray
    float distance = 0;         ///< along the ray or sweep, in world units
};

} // namespace fb
