#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class btDispatcher;

namespace fb {

class Collider3D;
class Physics3DWorld;

/// The pairs of 3D colliders that touch after each step, read from Bullet's contact manifolds, and the
/// enter and exit events they make (internal to the module; see Physics3DWorld for what is delivered).
///
/// A pair begins to touch when its nearest contact point is within EnterSlop and stops once it is farther
/// than ExitSlop (Bullet's contact breaking distance) or its manifold is gone (a collider left the world);
/// the gap between the two keeps a resting contact from flickering. Pairs are kept in order of their
/// colliders' ids, so events come in the same order on every run. Steady play allocates nothing: every
/// list keeps its capacity from step to step.
class ContactTracker3D {
public:
    static constexpr float EnterSlop = 0.001f, ExitSlop = 0.02f;

    ContactTracker3D();

    /// Reads the manifolds after a step and queues the pairs that began or ended.
    void collect(btDispatcher& dispatcher);
    /// Hands the queued events to the components of both sides. `world` is the world whose colliders
    /// count as still there.
    void deliver(const Physics3DWorld* world);
    /// Forgets queued events (scene change); the exits of enters dropped here are not delivered either.
    void dropEvents();
    size_t pending() const { return events_.size(); }

private:
    enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        Kind kind;
        Ref<Collider3D> a, b;
        Vec3 velocityA, velocityB, point, normal; ///< normal from a towards b
        uint64_t serial;
    };
    /// A pair touching after the last step, lower id first.
    struct Touch {
        uint64_t lo, hi;
        Ref<Collider3D> a, b;
        bool trigger;
        uint64_t serial;
    };
    /// A pair found in this step's manifolds.
    struct Found {
        uint64_t lo, hi;
        Collider3D *a, *b;
        float distance;
        Vec3 point, normal; ///< normal from a towards b
    };
    void deliverOne(size_t index, const Physics3DWorld* world);

    std::vector<Touch> touching_;
    std::vector<Touch> next_; ///< scratch, kept to spare an allocation per step
    std::vector<Found> found_;
    std::vector<Event> events_;
    /// Serials of trigger pairs whose enter was not delivered: nor is their exit. A few at most (a pair is
    /// dropped when a collider leaves before its enter is heard, or at a scene change), so a flat list.
    std::vector<uint64_t> droppedEnters_;
    uint64_t nextSerial_ = 1;
};

} // namespace fb
