#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec2.h"

#include <functional>

namespace course {

/// How the course reaches the disc body on its balls. The body is the carrom game's (its settle check,
/// shot impulse and contact sounds), and one game includes no other, so the scene that builds the course
/// supplies these. Every hook may be left empty: a missing `find` finds nothing, a missing `atRest`
/// reports the ball at rest, the others do nothing.
struct BallBody {
    /// The disc body component on a ball object, or null.
    std::function<fb::Component*(fb::GameObject&)> find;
    /// The body is at rest and may be shot.
    std::function<bool(fb::Component&)> atRest;
    /// Shoots the ball along the unit vector `direction` with `power` and marks it in a shot.
    std::function<void(fb::Component&, fb::Vec2 direction, float power)> shoot;
    /// Points the body's back-reference at the course manager.
    std::function<void(fb::Component&, fb::Component* manager)> setManager;

    fb::Component* on(fb::GameObject& ball) const { return find ? find(ball) : nullptr; }
    bool resting(fb::Component& body) const { return atRest ? atRest(body) : true; }
};

} // namespace course
