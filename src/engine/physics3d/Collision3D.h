#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

#include <string>

namespace fb {

class GameObject;
class Collider3D;
class Rigidbody;

/// One side's view of a contact between two solid 3D colliders, handed to onCollisionEnter after the
/// physics step. "This" is the receiving side, "other" the collider it touched.
struct Collision3D {
    Ref<GameObject> gameObject;   ///< the other collider's object
    std::string tag;              ///< that object's tag when the contact is delivered
    Ref<Collider3D> collider;     ///< the other collider
    Ref<Rigidbody> rigidbody;     ///< the other collider's body; empty for a fixed collider
    Ref<Collider3D> thisCollider; ///< the receiving side's collider
    /// This side's body velocity and speed at the start of the step in which the contact began, before
    /// the solver pushed the bodies apart (zero for a fixed collider).
    Vec3 velocity;
    float speed = 0;
    /// Other body's velocity minus this body's, at the same moment, and its length.
    Vec3 relativeVelocity;
    float relativeSpeed = 0;
    Vec3 point;  ///< a world point of the contact
    Vec3 normal; ///< unit normal pointing from the other collider towards this one
};

} // namespace fb
