#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;

namespace fb {

class Engine;
class Collider3D;
class Rigidbody;
class ContactTracker3D;

/// The engine's 3D physics: one Bullet world, stepped once per fixed step. Made by the first Rigidbody or
/// Collider3D that is enabled (or by a 3D query); lives as long as the engine, across scenes.
///
/// Each fixed step (after the components' fixedUpdate):
///  1. Bullet catches up with the scene: a body whose transform (or an ancestor's) was written by anyone
///     but this world since the last step is teleported there, keeping its velocity; fixed colliders and
///     triggers follow their transforms; colliders enabled, disabled or changed since are rebuilt.
///  2. Drag is applied to every dynamic body (see Rigidbody), then Bullet steps once.
///  3. The rest rule: a dynamic body slower than `restLinearSpeed` (units per second) and
///     `restAngularSpeed` (radians per second) for `restTime` seconds in a row, with no force added
///     meanwhile, is stopped dead (velocity exactly zero). Kinematic bodies move by their velocity.
///  4. Every moving body writes its pose into its transform.
///
/// Contacts are found from Bullet's contact manifolds after the step and delivered after it
/// (deliverContacts), never from inside Bullet: onCollisionEnter when two solid colliders begin to touch,
/// onTriggerEnter / onTriggerExit when a trigger and another collider begin or stop overlapping, to the
/// active components of both colliders' objects (and of the body's object when the collider sits on a
/// child), pairs in order of their colliders' creation. A hook may move, deactivate, destroy, enable or
/// disable anything; an enter whose collider has left the world since is dropped, and so is the exit that
/// ends that pair. A collider that is disabled or deactivated while overlapping a trigger produces the
/// trigger's exit at the next step, and both sides hear it: the components of an object deactivated since
/// the enter too (see ContactReceivers::forEachEnding), so an exit always closes what its enter opened.
///
/// Which pairs meet: dynamic bodies meet everything; kinematic bodies meet dynamic bodies and triggers;
/// fixed solid colliders meet dynamic bodies; triggers meet dynamic and kinematic bodies (and are met by
/// queries). Gravity is zero by default: the pitch is seen from above.
class Physics3DWorld : public EngineSystem {
public:
    explicit Physics3DWorld(Engine& engine);
    ~Physics3DWorld() override;
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    // --- Settings ---
    Vec3 gravity() const;
    void setGravity(Vec3 g);
    float restLinearSpeed = 0.02f;
    float restAngularSpeed = 0.05f;
    float restTime = 0.1f;
    /// Contact manifolds and collision algorithms Bullet keeps pooled (made with the world). Pairs past
    /// them still collide, on memory from the heap.
    static constexpr int ManifoldPool = 128;
    static constexpr int AlgorithmPool = 256;

    // --- Engine hooks ---
    void fixedStep(double dt) override;
    void deliverContacts() override;
    void sceneUnloading() override;
    /// Starts the new scene on a fresh Bullet world when the old one holds no object (see the source).
    void sceneOpening(int buildIndex) override;

    /// Brings Bullet up to date with the scene (step 1 above). Queries call it.
    void syncTransforms();

    Engine& engine() const { return engine_; }
    btDiscreteDynamicsWorld& native() { return *world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t pendingContacts() const;
    /// Colliders from a Bullet object and the child index a contact or query reported.
    static Collider3D* colliderOf(const btCollisionObject* o, int childIndex);
    /// The broadphase group of queries: every collider in the world meets it.
    static constexpr int QueryGroup = 16;
    /// Farthest distance from `from` to anything in the world, plus a margin; 0 for an empty world. Rays
    /// "without a length limit" go this far.
    float reach(Vec3 from) const;

private:
    friend class Rigidbody;
    friend class Collider3D;
    friend class PhysicsShared;

    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCollider(Collider3D& c);
    void removeCollider(Collider3D& c);
    void markDirty(Collider3D& c);
    void markShapeDirty(Rigidbody& rb);

    void teleportBodies();
    void rebuildStructure();
    void followFixedColliders();
    void rebuild(Collider3D& c);
    void detach(Collider3D& c);
    void rebuildBodyShape(Rigidbody& rb);
    void addToBullet(Rigidbody& rb);
    void removeFromBullet(Rigidbody& rb);
    void placeOwnObject(Collider3D& c);
    Rigidbody* bodyFor(const Collider3D& c) const;
    void beforeStep(float dt);
    void afterStep(float dt);

    Engine& engine_;
    struct Bullet; ///< Bullet's collision configuration, dispatcher, broadphase and solver
    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> placeholder_; ///< the shape of a body without solid colliders
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider3D*> colliders_;
    std::unique_ptr<ContactTracker3D> contacts_;
    bool structureDirty_ = false;
    bool hasChildColliders_ = false;
};

} // namespace fb
