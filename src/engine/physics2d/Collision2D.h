#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

#include <string>

namespace fb {

class GameObject;
class Collider2D;
class Rigidbody2D;

/// One side's view of a contact between two solid 2D colliders, handed to onCollisionEnter2D and
/// onCollisionExit2D after the physics step. "This" is the receiving side, "other" the collider it touched.
struct Collision2D {
    Ref<GameObject> gameObject;   ///< the other collider's object
    std::string tag;              ///< that object's tag when the contact is delivered
    Ref<Collider2D> collider;     ///< the other collider
    Ref<Rigidbody2D> rigidbody;   ///< the other collider's body; empty for a fixed collider
    Ref<Collider2D> thisCollider; ///< the receiving side's collider
    /// This side's body velocity and speed at the moment of contact, before the solver pushed the bodies
    /// apart (zero for a fixed collider). Contact sounds scale with `speed`.
    Vec2 velocity;
    float speed = 0;
    /// Other body's velocity minus this body's, at the same moment, and its length.
    Vec2 relativeVelocity;
    float relativeSpeed = 0;
    Vec2 point;  ///< a world point of the contact (exit: the last known one)
    Vec2 normal; ///< unit normal pointing from the other collider towards this one
};

} // namespace fb
