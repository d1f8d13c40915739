#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace fb {

class Collider2D;
class Physics2DWorld;

/// Box2D's contact listener for Physics2DWorld (internal to the module). It turns Box2D's per-fixture
/// contacts into per-collider-pair enter and exit events and queues them; nothing is delivered from
/// inside Box2D. A pair of colliders may touch through several contacts (edge chains, several fixtures):
/// it enters on the first and exits when the last one ends.
///
/// Every fixture's user data holds its Collider2D; fixtures are destroyed before their collider.
class ContactRecorder2D : public b2ContactListener {
public:
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Event {
        Kind kind;
        Ref<Collider2D> a, b;
        Vec2 velocityA, velocityB; ///< body velocities when the event was recorded
        Vec2 point;                ///< world contact point (solid pairs)
        Vec2 normal;               ///< unit normal from a towards b (solid pairs)
        uint64_t serial;           ///< the same for a pair's enter and the exit that ends it
    };

    /// Room for a busy board from the start, so the first shots do not grow the lists step by step.
    ContactRecorder2D() {
        pairs_.reserve(64);
        events_.reserve(64);
    }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    const std::vector<Event>& events() const { return events_; }
    /// Hands the queued events to the components of both sides (see Physics2DWorld). `world` is the world
    /// whose colliders count as still there.
    void deliver(const Physics2DWorld* world);
    /// Forgets queued events (scene change); pairs still touching stay counted, and the exits of enters
    /// dropped here will not be delivered either.
    void dropEvents();
    size_t touchingPairs() const { return pairs_.size(); }

    static Collider2D* colliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }

private:
    struct Pair {
        int contacts = 0;
        bool trigger = false;
        Vec2 point, normal; ///< last known, oriented from the lower id towards the higher
        uint64_t serial = 0;
    };
    uint64_t nextSerial_ = 1;
    void deliverOne(size_t index, const Physics2DWorld* world);

    /// A Box2D contact seen as a pair of colliders.
    struct Sides {
        b2Fixture* fa;
        b2Fixture* fb;
        Collider2D* a;
        Collider2D* b;
        bool swapped;                      ///< a's id is the higher: the pair's normal points the other way
        std::pair<uint64_t, uint64_t> key; ///< the pair's ids, lower first
    };
    /// False when the contact is not between two different colliders of ours.
    static bool sidesOf(b2Contact* contact, Sides& out);
    void queue(Kind kind, const Sides& s, Vec2 point, Vec2 normal, uint64_t serial);

    using Key = std::pair<uint64_t, uint64_t>;
    /// The touching pairs. Few touch at once, so a flat list searched in order beats a tree, and it keeps
    /// its room between steps (contacts come and go without allocating).
    std::vector<std::pair<Key, Pair>> pairs_;
    std::vector<std::pair<Key, Pair>>::iterator findPair(const Key& k);
    std::vector<Event> events_;
    std::vector<uint64_t> droppedEnters_; ///< pairs whose enter was not delivered: nor is their exit
    void dropEnter(uint64_t serial);
};

} // namespace fb
