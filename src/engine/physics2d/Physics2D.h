#pragma once
#include "engine/math/Vec2.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <limits>
#include <optional>
#include <vector>

namespace fb {

class Engine;
class Collider2D;

/// Queries on the engine's 2D world. Each brings the world up to date with the scene first (see
/// Physics2DWorld::syncTransforms), so it sees what the code did since the last step. Only colliders in
/// the world count: enabled, active and of a usable size.
///
/// Hazard: returned pointers are valid until the end of the frame; keep a Ref to hold on longer.
class Physics2D {
public:
    /// The collider containing a world point, or nullptr. With several, the one whose object has the lowest
    /// world z (nearest a camera looking along +z), then the earliest made.
    static Collider2D* overlapPoint(Engine& engine, Vec2 point, bool includeTriggers = true);
    /// Every collider containing the point, in the order overlapPoint prefers them.
    static std::vector<Collider2D*> overlapPointAll(Engine& engine, Vec2 point, bool includeTriggers = true);
    /// Every collider overlapping a circle, earliest made first.
    static std::vector<Collider2D*> overlapCircle(Engine& engine, Vec2 centre, float radius,
                                                  bool includeTriggers = true);
    /// The first collider along a ray (direction need not be unit length; zero finds nothing).
    static std::optional<RaycastHit2D> raycast(Engine& engine, Vec2 origin, Vec2 direction,
                                               float distance = std::numeric_limits<float>::infinity(),
                                               bool includeTriggers = true);
};

} // namespace fb
