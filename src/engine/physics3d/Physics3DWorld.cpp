/*
 * Keeps a Bullet world in step with the scene's rigidbodies and colliders. Changes to components
 * mark shapes as dirty, and a later sync rebuilds them and moves bodies whose Transform was
 * written. fixedStep syncs, prepares velocities, steps Bullet, writes poses back to the Transforms
 * and collects contacts; deliverContacts hands these out separately. A body remembers the pose and
 * Transform version last written, which tells a scene edit from the world's own writing. Bullet
 * holds plain pointers to shapes and objects, so the user of a thing must let go of it before it
 * is freed.
 */
#include "engine/physics3d/Physics3DWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"
#include "engine/physics3d/BulletConvert.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/ContactTracker3D.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/physics3d/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fb {

namespace {

bool finiteVec(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finiteQuat(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Which Bullet objects meet which (broadphase groups and masks).
constexpr int GroupDynamic = 1, GroupKinematic = 2, GroupFixed = 4, GroupTrigger = 8,
              GroupQuery = Physics3DWorld::QueryGroup;
// Two objects meet only if each one's group is in the other's mask. Dynamic bodies accept
// everything, so the other side's mask decides.
constexpr int MaskDynamic = -1;
// Leaves out GroupKinematic and GroupFixed: kinematic bodies make no contact with each other or
// with fixed colliders.
constexpr int MaskKinematic = GroupDynamic | GroupTrigger | GroupQuery;
constexpr int MaskFixed = GroupDynamic | GroupQuery;
// Leaves out GroupFixed and GroupTrigger, so a fixed collider or another trigger raises no trigger
// event.
constexpr int MaskTrigger = GroupDynamic | GroupKinematic | GroupQuery;

// Bullet objects tell what they belong to through their user index.
constexpr int OwnerBody = 1, OwnerCollider = 2;

/// Bullet's default pools hold 4,096 manifolds and 4,096 collision algorithms (about 5 MB, made up front).
/// A match has a few dozen bodies and seldom more than ten touching pairs; a pile-up past the pools takes
/// the rest from the heap, as Bullet does by itself.
btDefaultCollisionConstructionInfo poolsForFewBodies() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = Physics3DWorld::ManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = Physics3DWorld::AlgorithmPool;
    return info;
}

} // namespace

// The dispatcher keeps a pointer to config, so config is declared first: it is built before the
// dispatcher and destroyed after it.
struct Physics3DWorld::Bullet {
    btDefaultCollisionConfiguration config{poolsForFewBodies()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

Physics3DWorld::Physics3DWorld(Engine& engine)
    : engine_(engine), bullet_(std::make_unique<Bullet>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(&bullet_->dispatcher, &bullet_->broadphase,
                                                       &bullet_->solver, &bullet_->config)),
      placeholder_(std::make_unique<btSphereShape>(0.5f)), contacts_(std::make_unique<ContactTracker3D>()) {
    world_->setGravity({0, 0, 0});
    // A finger picks what it can touch: a trigger volume over a body (a goal mouth) must not hide it.
    engine.addPointerPicker(20, [this](Vec2 screen) -> GameObject* {
        auto hit = Physics3D::screenRaycast(engine_, screen, false);
        return hit ? hit->gameObject.get() : nullptr;
    });
}

Physics3DWorld::~Physics3DWorld() {
    // Components that outlive the world (the engine tears scenes down first, so normally none) forget it.
    for (Collider3D* c : colliders_) {
        // Own objects leave first, then the bodies. The shapes go last in a loop of their own,
        // because objects, bodies and compounds point at them until then.
        if (c->objectAdded_) world_->removeCollisionObject(c->object_.get());
        c->objectAdded_ = false;
        c->object_.reset();
        c->world_ = nullptr;
        c->rb_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->inBullet_) world_->removeRigidBody(rb->body_.get());
        rb->inBullet_ = false;
        rb->body_.reset();
        rb->compound_.reset();
        rb->world_ = nullptr;
        rb->colliders_.clear();
        rb->solids_.clear();
    }
    for (Collider3D* c : colliders_)
        c->shape_.reset();
}

Vec3 Physics3DWorld::gravity() const {
    return toVec(world_->getGravity());
}

void Physics3DWorld::setGravity(Vec3 g) {
    if (!finiteVec(g)) {
        Log::warn("Physics3DWorld: gravity is not a finite vector; keeping the previous gravity");
        return;
    }
    world_->setGravity(toBt(g));
}

// Finds the collider behind a Bullet object. A collider's own object names it directly; a body
// needs the child index, which matches solids_ because rebuildBodyShape adds the children in that
// order. Index 2 of a three-part compound gives solids_[2]; an index of -1, or a body without a
// compound, gives the first solid. Null means a body with no solids, or an object that carries
// neither owner mark.
Collider3D* Physics3DWorld::colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == OwnerCollider) return static_cast<Collider3D*>(o->getUserPointer());
    if (o->getUserIndex() != OwnerBody) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    if (rb->solids_.empty()) return nullptr;
    if (rb->compound_ && childIndex >= 0 && childIndex < static_cast<int>(rb->solids_.size()))
        return rb->solids_[static_cast<size_t>(childIndex)];
    return rb->solids_.front();
}

// Gives a ray length that passes everything in the broadphase: the distance to the farthest corner
// of its bounds, plus 1. Bounds from (0, 0, 0) to (3, 4, 0) seen from the origin give 5 + 1 = 6.
// An empty world gives 0.
float Physics3DWorld::reach(Vec3 from) const {
    btVector3 lo, hi;
    bullet_->broadphase.getBroadphaseAabb(lo, hi);
    if (world_->getNumCollisionObjects() == 0) return 0;
    float best = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        best = std::max(best, static_cast<float>((corner - toBt(from)).length()));
    }
    return best + 1;
}

// --- Registration ---------------------------------------------------------------------------------------

void Physics3DWorld::addBody(Rigidbody& rb) {
    if (rb.world_) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!finiteVec(p) || !finiteQuat(q)) {
        Log::warn(rb.who() + ": transform is not finite; the body starts at the origin");
        p = {};
        q = {};
    }
    // The body starts with the placeholder because its real shape is built later by
    // rebuildBodyShape, which also puts it into Bullet. There is no motion state; poses are read
    // from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, placeholder_.get());
    rb.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rb.body_;
    b.setUserIndex(OwnerBody);
    b.setUserPointer(&rb);
    btTransform x(toBt(q), toBt(p));
    b.setWorldTransform(x);
    b.setInterpolationWorldTransform(x);
    // Resting is ours (the rest rule); Bullet's sleeping would freeze slow units.
    b.forceActivationState(DISABLE_DEACTIVATION);
    rb.world_ = this;
    rb.applySettings();
    b.setLinearVelocity(toBt(rb.pendingVelocity_));
    b.setAngularVelocity(toBt(rb.pendingAngular_));
    rb.pendingVelocity_ = rb.pendingAngular_ = {};
    // Recording the version and pose keeps the next teleportBodies from taking this placement for
    // a scene edit.
    rb.seenVersion_ = t.version();
    rb.writtenPos_ = rb.bodyPos_ = p;
    rb.writtenRot_ = rb.bodyRot_ = q;
    rb.stepPoseKnown_ = false;
    rb.restTimer_ = 0;
    rb.resting_ = false;
    rb.pushed_ = false;
    rb.shapeDirty_ = true;
    rb.inBullet_ = false;
    bodies_.push_back(&rb);
    structureDirty_ = true;
    rb.refreshMirror();
}

void Physics3DWorld::removeBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    removeFromBullet(rb);
    // The compound is freed on the next line, so the body must let go of it first. Clearing
    // solids_ before the detach loop spares detach from repeating this for a solid.
    rb.body_->setCollisionShape(placeholder_.get());
    rb.compound_.reset();
    rb.solids_.clear();
    // A copy, because detach erases from rb.colliders_ while the loop runs.
    auto attached = rb.colliders_;
    for (Collider3D* c : attached)
        detach(*c);
    rb.colliders_.clear();
    rb.body_.reset();
    rb.world_ = nullptr;
    rb.pendingVelocity_ = rb.pendingAngular_ = {}; // it comes back at rest
    rb.kinematicVelocity_ = rb.kinematicAngular_ = {};
    rb.restTimer_ = 0;
    rb.resting_ = false;
    std::erase(bodies_, &rb);
    structureDirty_ = true;
    rb.refreshMirror();
}

void Physics3DWorld::addCollider(Collider3D& c) {
    PhysicsShared::addCollider(*this, c);
}

void Physics3DWorld::removeCollider(Collider3D& c) {
    if (c.world_ != this) return;
    detach(c);
    // The contact tracker reads world_ at delivery: with it cleared, queued enters of this
    // collider are not delivered.
    c.world_ = nullptr;
    std::erase(colliders_, &c);
    structureDirty_ = true;
}

void Physics3DWorld::markDirty(Collider3D& c) {
    PhysicsShared::markDirty(*this, c);
}

void Physics3DWorld::markShapeDirty(Rigidbody& rb) {
    rb.shapeDirty_ = true;
    structureDirty_ = true;
}

// Undoes rebuild: takes c out of Bullet and off its body and frees its shape, but leaves it in
// colliders_. If c is one of the body's solids, the body leaves Bullet too and holds the
// placeholder until its shape is rebuilt without c.
void Physics3DWorld::detach(Collider3D& c) {
    if (c.object_) {
        if (c.objectAdded_) world_->removeCollisionObject(c.object_.get());
        c.objectAdded_ = false;
        c.object_.reset();
    }
    if (Rigidbody* rb = c.rb_) {
        if (std::find(rb->solids_.begin(), rb->solids_.end(), &c) != rb->solids_.end()) {
            // The body's shape holds this collider's: take it off before the shape goes.
            removeFromBullet(*rb);
            rb->body_->setCollisionShape(placeholder_.get());
            rb->compound_.reset();
            rb->solids_.clear();
        }
        std::erase(rb->colliders_, &c);
        markShapeDirty(*rb);
        c.rb_ = nullptr;
    }
    c.shape_.reset();
    c.built_ = false;
}

Rigidbody* Physics3DWorld::bodyFor(const Collider3D& c) const {
    return PhysicsShared::bodyFor(*this, c);
}

// --- Bringing Bullet up to date --------------------------------------------------------------------------

void Physics3DWorld::syncTransforms() {
    PhysicsShared::syncTransforms(*this);
}

void Physics3DWorld::teleportBodies() {
    for (Rigidbody* rb : bodies_) {
        Transform& t = rb->transform();
        if (!PhysicsShared::changedSince(t, rb->seenVersion_)) continue;
        // Checked before the pose, because a write that changed only the scale would leave through
        // the continue below.
        for (Collider3D* c : rb->colliders_)
            if (c->transform().lossyScale() != c->builtScale_) markDirty(*c);
        Vec3 p = t.position();
        Quat q = t.rotation();
        // A write that left the pose as we wrote it (the same value again) is no move.
        if (p == rb->writtenPos_ && q == rb->writtenRot_) continue;
        btRigidBody& b = *rb->body_;
        if (!finiteVec(p) || !finiteQuat(q)) {
            Log::warn(rb->who() + ": transform is not finite; the body stays where it was");
            // The bad pose is overwritten with the body's own. The written values are read back
            // from the Transform, as going through a parent can round them and the exact
            // comparison above would then see a move.
            Vec3 bp = toVec(b.getWorldTransform().getOrigin());
            t.setPosition(bp);
            t.setRotation(toQuat(b.getWorldTransform().getRotation()));
            rb->seenVersion_ = t.version();
            rb->writtenPos_ = t.position();
            rb->writtenRot_ = t.rotation();
            continue;
        }
        btTransform x(toBt(q), toBt(p));
        b.setWorldTransform(x);
        b.setInterpolationWorldTransform(x);
        // Refreshes the broadphase bounds now, so that queries made before the next step find the
        // body at its new place.
        if (rb->inBullet_) world_->updateSingleAabb(&b);
        rb->writtenPos_ = rb->bodyPos_ = p;
        rb->writtenRot_ = rb->bodyRot_ = q;
        rb->stepPoseKnown_ = false;
        for (Collider3D* c : rb->colliders_)
            if (c->object_) placeOwnObject(*c);
    }
}

void Physics3DWorld::followFixedColliders() {
    for (Collider3D* c : colliders_) {
        if (c->rb_ || !c->object_ || c->dirty_) continue;
        Transform& t = c->transform();
        if (!PhysicsShared::changedSince(t, c->seenVersion_)) continue;
        // The scale is baked into the shape, so a new scale needs a rebuild, while a move only
        // needs a new pose.
        if (t.lossyScale() != c->builtScale_)
            rebuild(*c);
        else
            placeOwnObject(*c);
    }
}

void Physics3DWorld::rebuildStructure() {
    // Colliders go first: rebuilding one marks its body's shape dirty, and the loop after it picks
    // that up.
    PhysicsShared::rebuildStaleColliders(*this);
    for (Rigidbody* rb : bodies_)
        if (rb->shapeDirty_) rebuildBodyShape(*rb);
}

// Builds c afresh: finds its body, makes the scaled shape, works out the pose relative to the
// body, and gives fixed colliders and triggers a Bullet object. A solid on a body gets no object;
// rebuildBodyShape puts its shape into the body.
void Physics3DWorld::rebuild(Collider3D& c) {
    Rigidbody* rb = bodyFor(c);
    detach(c);
    Transform& t = c.transform();
    Vec3 scale = t.lossyScale();
    c.builtScale_ = scale;
    c.dirty_ = false;
    c.built_ = true;
    c.rb_ = rb;
    bool onChild = rb && &rb->gameObject() != &c.gameObject();
    // For a child the gap between the two versions is stored: with 12 and 9 it is 3, and a change
    // that raises both by the same amount leaves it at 3.
    c.seenVersion_ = onChild ? t.version() - rb->transform().version() : t.version();
    if (onChild) hasChildColliders_ = true;
    if (rb) {
        // Keeps the list in id order, so that the compound's children and the solid that lends its
        // material do not depend on the order of registration: 5 goes between 3 and 9.
        auto at = std::find_if(rb->colliders_.begin(), rb->colliders_.end(),
                               [&](Collider3D* o) { return o->id() > c.id(); });
        rb->colliders_.insert(at, &c);
        markShapeDirty(*rb);
    }

    std::string problem = c.sizeProblem(scale);
    if (!problem.empty()) {
        if (problem != c.lastProblem_)
            Log::warn(c.who() + ": " + problem +
                      " is not a usable size; the collider stays out of the world");
        // Remembering the text holds back the same warning on later rebuilds. The collider stays
        // attached to its body without a shape, and rebuildBodyShape leaves it out for that
        // reason.
        c.lastProblem_ = problem;
        return;
    }
    c.lastProblem_.clear();
    c.shape_ = c.makeShape(scale);

    if (rb) {
        if (!onChild) {
            c.localPos_ = Vec3::scale(c.center_, scale);
            c.localRot_ = {};
        } else {
            // Works from Bullet's pose of the body and undoes its rotation: with an unturned body
            // at x = 5 and the centre at x = 7, localPos_.x is 2.
            const btTransform& bx = rb->body_->getWorldTransform();
            Quat inv = toQuat(bx.getRotation()).inverse();
            c.localPos_ = inv * (t.transformPoint(c.center_) - toVec(bx.getOrigin()));
            c.localRot_ = (inv * t.rotation()).normalized();
        }
    }
    if (c.trigger_ || !rb) {
        // Fixed colliders and triggers are objects of their own; a trigger on a body follows it.
        c.object_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object_;
        o.setCollisionShape(c.shape_.get());
        o.setUserIndex(OwnerCollider);
        o.setUserPointer(&c);
        o.setFriction(c.material_.friction);
        o.setRestitution(c.material_.bounciness);
        o.forceActivationState(DISABLE_DEACTIVATION);
        if (c.trigger_)
            o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Keeps a trigger from reporting the body it rides on.
        if (rb) o.setIgnoreCollisionCheck(rb->body_.get(), true);
        // Placed before it is added, so that Bullet computes its first bounds at the right spot.
        // objectAdded_ is still false here, so no bounds update is tried.
        placeOwnObject(c);
        world_->addCollisionObject(&o, c.trigger_ ? GroupTrigger : GroupFixed,
                                   c.trigger_ ? MaskTrigger : MaskFixed);
        c.objectAdded_ = true;
    }
}

void Physics3DWorld::placeOwnObject(Collider3D& c) {
    btTransform x;
    if (c.rb_) {
        x = c.rb_->body_->getWorldTransform() * btTransform(toBt(c.localRot_), toBt(c.localPos_));
    } else {
        Transform& t = c.transform();
        Vec3 p = t.transformPoint(c.center_);
        Quat q = t.rotation();
        if (!finiteVec(p) || !finiteQuat(q)) {
            Log::warn(c.who() + ": transform is not finite; the collider stays where it was");
            return;
        }
        x = btTransform(toBt(q), toBt(p));
    }
    c.object_->setWorldTransform(x);
    if (c.objectAdded_) world_->updateSingleAabb(c.object_.get());
}

void Physics3DWorld::rebuildBodyShape(Rigidbody& rb) {
    removeFromBullet(rb);
    rb.solids_.clear();
    for (Collider3D* c : rb.colliders_)
        if (!c->trigger_ && c->shape_) rb.solids_.push_back(c);
    // The old compound must live until setCollisionShape has given the body its new shape, as the
    // body points at it.
    auto old = std::move(rb.compound_);
    btCollisionShape* shape = placeholder_.get();
    // A single solid with no offset or turn can serve as the body's shape directly. Anything else
    // needs a compound, since a Bullet body has no local pose for its shape.
    if (rb.solids_.size() == 1 && rb.solids_[0]->localPos_ == Vec3{} && rb.solids_[0]->localRot_ == Quat{}) {
        shape = rb.solids_[0]->shape_.get();
    } else if (!rb.solids_.empty()) {
        rb.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(rb.solids_.size()));
        for (Collider3D* c : rb.solids_)
            rb.compound_->addChildShape(btTransform(toBt(c->localRot_), toBt(c->localPos_)), c->shape_.get());
        shape = rb.compound_.get();
    }
    btRigidBody& b = *rb.body_;
    b.setCollisionShape(shape);
    old.reset();
    // A Bullet body carries one friction and one bounciness; the solid with the lowest id supplies
    // them.
    PhysicsMaterial m = rb.solids_.empty() ? PhysicsMaterial{} : rb.solids_[0]->material_;
    b.setFriction(m.friction);
    b.setRestitution(m.bounciness);
    rb.applySettings();
    rb.shapeDirty_ = false;
    addToBullet(rb);
    for (Collider3D* c : rb.colliders_)
        if (c->object_) placeOwnObject(*c);
}

void Physics3DWorld::addToBullet(Rigidbody& rb) {
    if (rb.inBullet_) return;
    btRigidBody& b = *rb.body_;
    // The flags are settled before addRigidBody, which reads them. Clearing first lets a body that
    // was kinematic turn dynamic.
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    rb.applySettings();
    int group = rb.kinematic_ ? GroupKinematic : GroupDynamic;
    int mask = rb.kinematic_ ? MaskKinematic : MaskDynamic;
    if (rb.solids_.empty()) group = mask = 0; // moves, meets nothing
    world_->addRigidBody(&b, group, mask);
    b.forceActivationState(DISABLE_DEACTIVATION);
    rb.inBullet_ = true;
}

void Physics3DWorld::removeFromBullet(Rigidbody& rb) {
    if (!rb.inBullet_) return;
    world_->removeRigidBody(rb.body_.get());
    rb.inBullet_ = false;
}

// --- Stepping -------------------------------------------------------------------------------------------

void Physics3DWorld::fixedStep(double dt) {
    syncTransforms();
    beforeStep(static_cast<float>(dt));
    // With 0 substeps Bullet takes one step of exactly dt instead of splitting the time into its
    // own fixed steps.
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    afterStep(static_cast<float>(dt));
    contacts_->collect(bullet_->dispatcher);
}

void Physics3DWorld::beforeStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        btRigidBody& b = *rb->body_;
        if (rb->kinematic_) {
            // Bullet takes a kinematic body's velocity from how far it moved since the last step: move it
            // by its velocity now, from where it is.
            btTransform from = b.getWorldTransform(), to = from;
            if (rb->kinematicVelocity_.sqrLength() != 0 || rb->kinematicAngular_.sqrLength() != 0)
                btTransformUtil::integrateTransform(from, toBt(rb->kinematicVelocity_),
                                                    toBt(rb->kinematicAngular_), dt, to);
            b.setInterpolationWorldTransform(from);
            b.setWorldTransform(to);
        } else {
            // Dividing by 1 + drag * dt slows the body without reversing it, however large the
            // drag: drag 2 at dt 0.02 turns speed 10 into 10 / 1.04, about 9.6.
            if (rb->drag_ > 0) b.setLinearVelocity(b.getLinearVelocity() * (1 / (1 + rb->drag_ * dt)));
            if (rb->angularDrag_ > 0)
                b.setAngularVelocity(b.getAngularVelocity() * (1 / (1 + rb->angularDrag_ * dt)));
        }
        // Taken after drag but before the solver runs; the contact tracker copies it into the
        // events of this step.
        rb->preVelocity_ = rb->kinematic_ ? rb->kinematicVelocity_ : toVec(b.getLinearVelocity());
    }
}

void Physics3DWorld::afterStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        btRigidBody& b = *rb->body_;
        bool pushed = rb->pushed_;
        rb->pushed_ = false;
        if (rb->kinematic_) {
            b.setLinearVelocity(toBt(rb->kinematicVelocity_));
            b.setAngularVelocity(toBt(rb->kinematicAngular_));
        } else {
            float v = static_cast<float>(b.getLinearVelocity().length());
            float w = static_cast<float>(b.getAngularVelocity().length());
            if (!pushed && v < restLinearSpeed && w < restAngularSpeed) {
                rb->restTimer_ += dt;
                // The timer adds up rounded steps, so the 1e-4 keeps it from falling just short
                // and waiting one more step. The second half skips the writes for a resting body
                // with no speed. The timer is not reset at rest, so small speeds gained later are
                // zeroed in the same step.
                if (rb->restTimer_ >= restTime - 1e-4f && (v > 0 || w > 0 || !rb->resting_)) {
                    b.setLinearVelocity({0, 0, 0});
                    b.setAngularVelocity({0, 0, 0});
                    rb->resting_ = true;
                }
            } else {
                rb->restTimer_ = 0;
                rb->resting_ = false;
            }
        }
        const btTransform& x = b.getWorldTransform();
        // A body the step left where it was (at rest, most of a match) has nothing to write.
        static_assert(sizeof x == sizeof rb->stepPose_);
        if (rb->stepPoseKnown_ && std::memcmp(&x, rb->stepPose_, sizeof x) == 0) {
            rb->refreshMirror();
            continue;
        }
        std::memcpy(rb->stepPose_, &x, sizeof x);
        rb->stepPoseKnown_ = true;
        Vec3 p = toVec(x.getOrigin());
        Quat q = toQuat(x.getRotation());
        if (p != rb->bodyPos_ || q != rb->bodyRot_) {
            Transform& t = rb->transform();
            if (!t.parent()) {
                t.setLocalPosition(p);
                t.setLocalRotation(q);
            } else {
                t.setPosition(p);
                t.setRotation(q);
            }
            // Marks this write as the world's own: without the new version and pose, the next
            // teleportBodies would take it for a scene edit. The pose is read back because a
            // parent can round it.
            rb->seenVersion_ = t.version();
            rb->bodyPos_ = p;
            rb->bodyRot_ = q;
            rb->writtenPos_ = t.position();
            rb->writtenRot_ = t.rotation();
            for (Collider3D* c : rb->colliders_)
                if (c->object_) placeOwnObject(*c);
        }
        rb->refreshMirror();
    }
}

// --- Delivery -------------------------------------------------------------------------------------------

void Physics3DWorld::sceneUnloading() {
    contacts_->dropEvents();
}

void Physics3DWorld::sceneOpening(int) {
    // Each scene starts on a fresh Bullet world: the broad-phase's tree and the pair cache keep the
    // shape of earlier bodies, and they order the contacts the solver takes, so a match would otherwise
    // play differently (in the last bits) after another one. Replays rely on a match playing the same.
    if (!bodies_.empty() || !colliders_.empty() || world_->getNumCollisionObjects() > 0) return;
    const btVector3 gravity = world_->getGravity();
    // Reached only with nothing registered, as components and their objects point into the old
    // world. That world goes before bullet_, whose parts it points to.
    world_.reset();
    bullet_ = std::make_unique<Bullet>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&bullet_->dispatcher, &bullet_->broadphase,
                                                       &bullet_->solver, &bullet_->config);
    world_->setGravity(gravity);
}

void Physics3DWorld::deliverContacts() {
    contacts_->deliver(this);
}

size_t Physics3DWorld::pendingContacts() const {
    return contacts_->pending();
}

} // namespace fb
