#pragma once

namespace fb {

/// Surface of a 2D collider. When two colliders touch, Box2D mixes their values: friction is the square root
/// of the product, bounciness the larger of the two.
struct PhysicsMaterial2D {
    /// 0 = ice; typical values 0.2 to 0.6. Finite and not negative.
    float friction = 0.4f;
    /// 0 = no bounce, 1 = keeps all of the approach speed. Finite and not negative.
    float bounciness = 0.0f;
};

} // namespace fb
