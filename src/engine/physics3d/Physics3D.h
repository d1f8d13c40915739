#pragma once
#include "engine/core/Camera.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/RaycastHit.h"

#include <limits>
#include <optional>

namespace fb {

class Engine;
class Rigidbody;

/// Queries on the engine's 3D world. Each brings the world up to date with the scene first (see
/// Physics3DWorld::syncTransforms). Only colliders in the world count: enabled, active and of a usable
/// size. Triggers count unless `includeTriggers` is false.
class Physics3D {
public:
    static constexpr float NoLimit = std::numeric_limits<float>::infinity();

    /// The first collider along a ray (direction of any length but zero), up to `maxDistance`.
    static std::optional<RaycastHit> raycast(Engine& engine, Vec3 origin, Vec3 direction,
                                             float maxDistance = NoLimit, bool includeTriggers = true);
    static std::optional<RaycastHit> raycast(Engine& engine, const Ray& ray, float maxDistance = NoLimit,
                                             bool includeTriggers = true);
    /// The first collider on the segment from `from` to `to`.
    static std::optional<RaycastHit> linecast(Engine& engine, Vec3 from, Vec3 to,
                                              bool includeTriggers = true);
    /// The first collider on the main camera's ray through a screen point (pixels, origin bottom-left), with
    /// no length limit; nothing without a camera. The engine's pointer routing uses it.
    static std::optional<RaycastHit> screenRaycast(Engine& engine, Vec2 screen, bool includeTriggers = true);
    /// Moves the body's solid colliders along `direction` for `distance` and returns the first collider
    /// they would hit (the body's own colliders do not count); the hit distance is how far the body can
    /// move before touching.
    static std::optional<RaycastHit> sweep(const Rigidbody& body, Vec3 direction, float distance = NoLimit,
                                           bool includeTriggers = false);
};

} // namespace fb
