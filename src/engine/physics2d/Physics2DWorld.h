#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class b2World;
class b2Body;

namespace fb {

class Engine;
class GameObject;
class Collider2D;
class Rigidbody2D;
class ContactRecorder2D;
class Transform;

/// The engine's 2D physics: one Box2D world, world units taken as metres, stepped once per fixed step.
/// Made by the first Rigidbody2D or Collider2D that is enabled (or by a 2D query); lives as long as the
/// engine, across scenes.
///
/// Each fixed step (after the components' fixedUpdate):
///  1. Box2D catches up with the scene. A body whose transform (or an ancestor's) was written by anyone
///     but this world since the last step is teleported there, keeping its velocity; fixed colliders
///     follow their transforms; colliders enabled, disabled or changed since the last step are rebuilt.
///  2. Box2D steps once.
///  3. Frozen axes are put back. The rest rule: a dynamic body slower than `restLinearSpeed` (units per
///     second) and `restAngularSpeed` (degrees per second) for `restTime` seconds in a row, with no force
///     added meanwhile, is stopped dead (velocity exactly zero) and sleeps until something touches, moves
///     or pushes it. So discs on the board come to rest and report a speed of exactly zero by themselves.
///  4. Every moving body writes its pose into its transform (x and y; z is kept; rotation about z).
///
/// Contacts are recorded during the step and delivered after it (deliverContacts), never from inside
/// Box2D: onCollisionEnter2D / onCollisionExit2D for solid pairs and onTriggerEnter2D / onTriggerExit2D
/// when either collider is a trigger, to the active components of both colliders' objects (and of the
/// body's object, when the collider sits on a child), in the order Box2D found them. A hook may move,
/// deactivate, destroy, enable or disable anything. An enter is dropped when either collider has left the
/// world since (a disc that one pocket took is not reported by another), and so is the exit that ends
/// that pair; other exits are delivered to both sides, the components of an object deactivated since the
/// enter included (see ContactReceivers::forEachEnding), so an exit always closes what its enter opened.
/// Disabling or deactivating a touching collider produces its exits (at the next delivery), heard by its
/// own object's components as well as by its partners'; a destroyed collider's partners get none.
///
/// Bodies live in the world XY plane. Gravity is zero by default: the board and the course are seen from
/// above.
class Physics2DWorld : public EngineSystem {
public:
    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // --- Settings ---
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    float restLinearSpeed = 0.05f;
    float restAngularSpeed = 5.0f;
    float restTime = 0.1f;
    /// Approach speeds below this give no bounce (applies to colliders built afterwards).
    float bounceThreshold = 1.0f;

    // --- Engine hooks ---
    void fixedStep(double dt) override;
    void deliverContacts() override;
    void sceneUnloading() override;
    /// Starts the new scene on a fresh Box2D world when the old one holds no body (see the source).
    void sceneOpening(int buildIndex) override;

    /// Brings Box2D up to date with the scene (step 1 above). Queries call it, so they see what the code
    /// did since the last step.
    void syncTransforms();

    /// The collider under a screen point of the main camera (the pointer routing's 2D pick): the pointer's
    /// ray is met with the plane z = 0. Triggers do not count: a finger picks what it can touch.
    Collider2D* pickAtScreen(Vec2 screen);

    Engine& engine() const { return engine_; }
    b2World& native() { return *world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    /// Contacts recorded and not yet delivered.
    size_t pendingContacts() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class PhysicsShared;

    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void markDirty(Collider2D& c);

    void teleportBodies();
    void rebuildStructure();
    void followFixedColliders();
    void rebuild(Collider2D& c);
    void destroyFixtures(Collider2D& c);
    void wakeAround(Collider2D& c);
    /// Notes the broad-phase box of every fixture on a body that is not fixed (movers_).
    void findMovers();
    /// Wakes the bodies of movers_ whose box meets the collider's: wakeAround for a fixed collider that
    /// moved, while no body moves.
    void wakeMoversAround(Collider2D& c);
    Rigidbody2D* bodyFor(const Collider2D& c) const;
    void afterStep(float dt);

    Engine& engine_;
    std::unique_ptr<ContactRecorder2D> contacts_;
    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;   ///< simulated bodies, in order of entry
    std::vector<Collider2D*> colliders_; ///< registered colliders, in order of entry
    /// The broad-phase box of a fixture of a moving body, with its body (see findMovers).
    struct Mover {
        Vec2 lower, upper;
        b2Body* body;
    };
    std::vector<Mover> movers_;
    /// A collider on its own fixed body, with its transform and the version it was last placed at.
    struct FixedCollider {
        const Transform* transform;
        uint64_t seenVersion;
        Collider2D* collider;
    };
    /// The fixed colliders, in the order of colliders_; made anew after a collider is built or leaves.
    std::vector<FixedCollider> fixed_;
    bool fixedListStale_ = true;
    bool structureDirty_ = false;
    bool hasChildColliders_ = false;
};

} // namespace fb
