#pragma once

namespace fb {

/// Surface of a 3D collider. Bullet combines two touching surfaces by multiplying: friction is the product
/// of the two frictions, bounciness the product of the two bouncinesses (so a bouncy ball bounces off a
/// wall only as much as the wall allows). A body with several colliders uses the material of its earliest
/// solid collider.
struct PhysicsMaterial {
    /// Finite and not negative; 0.5 is a typical value.
    float friction = 0.5f;
    /// 0 = no bounce, 1 = keeps all of the approach speed. Finite and not negative.
    float bounciness = 0.0f;
};

} // namespace fb
