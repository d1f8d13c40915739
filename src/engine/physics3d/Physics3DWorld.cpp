#include "engine/physics3d/Physics3DWorld.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Collision3D.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/physics3d/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace fb {

namespace {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 toVec(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
Quat toQuat(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}
bool finiteVec(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finiteQuat(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Which Bullet objects meet which (broadphase groups and masks).
constexpr int GroupDynamic = 1, GroupKinematic = 2, GroupFixed = 4, GroupTrigger = 8, GroupQuery = 16;
constexpr int MaskDynamic = -1;
constexpr int MaskKinematic = GroupDynamic | GroupTrigger | GroupQuery;
constexpr int MaskFixed = GroupDynamic | GroupQuery;
constexpr int MaskTrigger = GroupDynamic | GroupKinematic | GroupQuery;

// Bullet objects tell what they belong to through their user index.
constexpr int OwnerBody = 1, OwnerCollider = 2;

// A pair begins to touch within EnterSlop and stops once its nearest point is farther than ExitSlop (Bullet's
// contact breaking distance); the gap between the two keeps a resting contact from flickering.
constexpr float EnterSlop = 0.001f, ExitSlop = 0.02f;

constexpr size_t MaxEventsPerDelivery = 10000;

} // namespace

struct Physics3DWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

Physics3DWorld::Physics3DWorld(Engine& engine)
    : engine_(engine), bullet_(std::make_unique<Bullet>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(&bullet_->dispatcher, &bullet_->broadphase, &bullet_->solver,
                                                       &bullet_->config)),
      placeholder_(std::make_unique<btSphereShape>(0.5f)) {
    world_->setGravity({0, 0, 0});
    engine.addPointerPicker(20, [this](Vec2 screen) -> GameObject* {
        auto hit = Physics3D::screenRaycast(engine_, screen);
        return hit ? hit->gameObject.get() : nullptr;
    });
}

Physics3DWorld::~Physics3DWorld() {
    // Components that outlive the world (the engine tears scenes down first, so normally none) forget it.
    for (Collider3D* c : colliders_) {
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
    for (Collider3D* c : colliders_) c->shape_.reset();
}

Vec3 Physics3DWorld::gravity() const { return toVec(world_->getGravity()); }

void Physics3DWorld::setGravity(Vec3 g) {
    if (!finiteVec(g)) {
        Log::warn("Physics3DWorld: gravity is not a finite vector; keeping the previous gravity");
        return;
    }
    world_->setGravity(toBt(g));
}

Collider3D* Physics3DWorld::colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == OwnerCollider) return static_cast<Collider3D*>(o->getUserPointer());
    if (o->getUserIndex() != OwnerBody) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    if (rb->solids_.empty()) return nullptr;
    if (rb->compound_ && childIndex >= 0 && childIndex < static_cast<int>(rb->solids_.size()))
        return rb->solids_[static_cast<size_t>(childIndex)];
    return rb->solids_.front();
}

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
    rb.seenVersion_ = t.version();
    rb.writtenPos_ = rb.bodyPos_ = p;
    rb.writtenRot_ = rb.bodyRot_ = q;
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
    rb.body_->setCollisionShape(placeholder_.get());
    rb.compound_.reset();
    rb.solids_.clear();
    auto attached = rb.colliders_;
    for (Collider3D* c : attached) detach(*c);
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
    if (c.world_) return;
    c.world_ = this;
    c.dirty_ = true;
    c.built_ = false;
    colliders_.push_back(&c);
    structureDirty_ = true;
}

void Physics3DWorld::removeCollider(Collider3D& c) {
    if (c.world_ != this) return;
    detach(c);
    c.world_ = nullptr;
    std::erase(colliders_, &c);
    structureDirty_ = true;
}

void Physics3DWorld::markDirty(Collider3D& c) {
    c.dirty_ = true;
    structureDirty_ = true;
}

void Physics3DWorld::markShapeDirty(Rigidbody& rb) {
    rb.shapeDirty_ = true;
    structureDirty_ = true;
}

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
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
    return nullptr;
}

// --- Bringing Bullet up to date --------------------------------------------------------------------------

void Physics3DWorld::syncTransforms() {
    teleportBodies();
    checkChildColliders();
    if (structureDirty_) rebuildStructure();
    followFixedColliders();
}

void Physics3DWorld::teleportBodies() {
    for (Rigidbody* rb : bodies_) {
        Transform& t = rb->transform();
        uint64_t v = t.version();
        if (v == rb->seenVersion_) continue;
        rb->seenVersion_ = v;
        for (Collider3D* c : rb->colliders_)
            if (c->transform().lossyScale() != c->builtScale_) markDirty(*c);
        Vec3 p = t.position();
        Quat q = t.rotation();
        // A write that left the pose as we wrote it (the same value again) is no move.
        if (p == rb->writtenPos_ && q == rb->writtenRot_) continue;
        btRigidBody& b = *rb->body_;
        if (!finiteVec(p) || !finiteQuat(q)) {
            Log::warn(rb->who() + ": transform is not finite; the body stays where it was");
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
        if (rb->inBullet_) world_->updateSingleAabb(&b);
        rb->writtenPos_ = rb->bodyPos_ = p;
        rb->writtenRot_ = rb->bodyRot_ = q;
        for (Collider3D* c : rb->colliders_)
            if (c->object_) placeOwnObject(*c);
    }
}

void Physics3DWorld::checkChildColliders() {
    if (!hasChildColliders_) return;
    bool any = false;
    for (Collider3D* c : colliders_) {
        if (!c->rb_ || &c->rb_->gameObject() == &c->gameObject()) continue;
        any = true;
        uint64_t rel = c->transform().version() - c->rb_->transform().version();
        if (rel != c->seenVersion_) markDirty(*c);
    }
    hasChildColliders_ = any;
}

void Physics3DWorld::followFixedColliders() {
    for (Collider3D* c : colliders_) {
        if (c->rb_ || !c->object_ || c->dirty_) continue;
        Transform& t = c->transform();
        uint64_t v = t.version();
        if (v == c->seenVersion_) continue;
        c->seenVersion_ = v;
        if (t.lossyScale() != c->builtScale_) rebuild(*c);
        else placeOwnObject(*c);
    }
}

void Physics3DWorld::rebuildStructure() {
    structureDirty_ = false;
    for (Collider3D* c : colliders_)
        if (c->dirty_ || !c->built_ || bodyFor(*c) != c->rb_) rebuild(*c);
    for (Rigidbody* rb : bodies_)
        if (rb->shapeDirty_) rebuildBodyShape(*rb);
}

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
    c.seenVersion_ = onChild ? t.version() - rb->transform().version() : t.version();
    if (onChild) hasChildColliders_ = true;
    if (rb) {
        auto at = std::find_if(rb->colliders_.begin(), rb->colliders_.end(),
                               [&](Collider3D* o) { return o->id() > c.id(); });
        rb->colliders_.insert(at, &c);
        markShapeDirty(*rb);
    }

    std::string problem = c.sizeProblem(scale);
    if (!problem.empty()) {
        if (problem != c.lastProblem_)
            Log::warn(c.who() + ": " + problem + " is not a usable size; the collider stays out of the world");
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
        if (c.trigger_) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (rb) o.setIgnoreCollisionCheck(rb->body_.get(), true);
        placeOwnObject(c);
        world_->addCollisionObject(&o, c.trigger_ ? GroupTrigger : GroupFixed, c.trigger_ ? MaskTrigger : MaskFixed);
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
    auto old = std::move(rb.compound_);
    btCollisionShape* shape = placeholder_.get();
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
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    afterStep(static_cast<float>(dt));
    collectContacts();
}

void Physics3DWorld::beforeStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        btRigidBody& b = *rb->body_;
        if (rb->kinematic_) {
            // Bullet takes a kinematic body's velocity from how far it moved since the last step: move it
            // by its velocity now, from where it is.
            btTransform from = b.getWorldTransform(), to = from;
            if (rb->kinematicVelocity_.sqrLength() != 0 || rb->kinematicAngular_.sqrLength() != 0)
                btTransformUtil::integrateTransform(from, toBt(rb->kinematicVelocity_), toBt(rb->kinematicAngular_),
                                                    dt, to);
            b.setInterpolationWorldTransform(from);
            b.setWorldTransform(to);
        } else {
            if (rb->drag_ > 0) b.setLinearVelocity(b.getLinearVelocity() * (1 / (1 + rb->drag_ * dt)));
            if (rb->angularDrag_ > 0) b.setAngularVelocity(b.getAngularVelocity() * (1 / (1 + rb->angularDrag_ * dt)));
        }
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

void Physics3DWorld::collectContacts() {
    found_.clear();
    btDispatcher& d = bullet_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0, k = m->getNumContacts(); j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            float dist = static_cast<float>(pt.getDistance());
            if (dist > ExitSlop) continue;
            Collider3D* a = colliderOf(o0, pt.m_index0);
            Collider3D* b = colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            Vec3 point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            Vec3 n01 = -toVec(pt.m_normalWorldOnB); // from body 0 towards body 1
            if (a->id() < b->id()) found_.push_back({a->id(), b->id(), a, b, dist, point, n01});
            else found_.push_back({b->id(), a->id(), b, a, dist, point, -n01});
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        if (x.lo != y.lo) return x.lo < y.lo;
        if (x.hi != y.hi) return x.hi < y.hi;
        return x.distance < y.distance;
    });
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Found& x, const Found& y) { return x.lo == y.lo && x.hi == y.hi; }),
                 found_.end());

    auto velocityOf = [](Collider3D* c) { return c->rb_ ? c->rb_->preVelocity_ : Vec3{}; };
    std::vector<Touch> next;
    next.reserve(found_.size());
    size_t i = 0, j = 0;
    auto ended = [&](const Touch& t) {
        if (!t.trigger) return;
        Collider3D* a = t.a.get();
        Collider3D* b = t.b.get();
        events_.push_back({Kind::TriggerExit, t.a, t.b, a ? velocityOf(a) : Vec3{}, b ? velocityOf(b) : Vec3{}, {}, {},
                           t.serial});
    };
    auto began = [&](const Found& f) {
        if (f.distance > EnterSlop) return;
        bool trigger = f.a->trigger_ || f.b->trigger_;
        uint64_t serial = nextSerial_++;
        Ref<Collider3D> a(f.a), b(f.b);
        next.push_back({f.lo, f.hi, a, b, trigger, serial});
        events_.push_back({trigger ? Kind::TriggerEnter : Kind::CollisionEnter, a, b, velocityOf(f.a),
                           velocityOf(f.b), f.point, f.normal, serial});
    };
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size()) {
            ended(touching_[i++]);
        } else if (i == touching_.size()) {
            began(found_[j++]);
        } else {
            const Touch& t = touching_[i];
            const Found& f = found_[j];
            if (t.lo == f.lo && t.hi == f.hi) {
                next.push_back(t);
                ++i;
                ++j;
            } else if (t.lo < f.lo || (t.lo == f.lo && t.hi < f.hi)) {
                ended(touching_[i++]);
            } else {
                began(found_[j++]);
            }
        }
    }
    touching_ = std::move(next);
}

// --- Delivery -------------------------------------------------------------------------------------------

void Physics3DWorld::sceneUnloading() {
    for (auto& e : events_)
        if (e.kind != Kind::TriggerExit) droppedEnters_.insert(e.serial);
    events_.clear();
}

void Physics3DWorld::deliverContacts() {
    size_t i = 0;
    for (; i < events_.size(); ++i) {
        if (i == MaxEventsPerDelivery) {
            Log::warn("Physics3DWorld: contact hooks keep producing contacts; the rest wait for the next step");
            break;
        }
        deliver(i);
    }
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(i));
}

namespace {

template <class Fn> void forEachReceiver(Collider3D& c, Rigidbody* rb, Fn&& fn) {
    GameObject* own = &c.gameObject();
    GameObject* bodyObj = rb && &rb->gameObject() != own ? &rb->gameObject() : nullptr;
    for (GameObject* o : {own, bodyObj}) {
        if (!o || !o->alive() || !o->activeInHierarchy()) continue;
        std::vector<Component*> comps;
        comps.reserve(o->components().size());
        for (auto& sp : o->components()) comps.push_back(sp.get());
        for (Component* comp : comps)
            if (comp->alive() && comp->isActiveAndEnabled()) fn(*comp);
    }
}

Collision3D collisionFor(Collider3D& self, Collider3D& other, Rigidbody* otherBody, Vec3 vSelf, Vec3 vOther, Vec3 point,
                         Vec3 normal) {
    Collision3D col;
    col.gameObject = Ref<GameObject>(&other.gameObject());
    col.tag = other.gameObject().tag();
    col.collider = Ref<Collider3D>(&other);
    col.rigidbody = Ref<Rigidbody>(otherBody);
    col.thisCollider = Ref<Collider3D>(&self);
    col.velocity = vSelf;
    col.speed = vSelf.length();
    col.relativeVelocity = vOther - vSelf;
    col.relativeSpeed = col.relativeVelocity.length();
    col.point = point;
    col.normal = normal;
    return col;
}

} // namespace

void Physics3DWorld::deliver(size_t index) {
    Event e = events_[index]; // hooks may grow the queue
    bool enter = e.kind != Kind::TriggerExit;
    if (!enter && droppedEnters_.erase(e.serial)) return;
    Collider3D* a = nullptr;
    Collider3D* b = nullptr;
    // Hooks of the first side may have taken either collider away.
    auto refresh = [&] {
        a = e.a.get();
        b = e.b.get();
        return a && b && (!enter || (a->world_ == this && b->world_ == this));
    };
    if (!refresh()) {
        if (enter) droppedEnters_.insert(e.serial);
        return;
    }
    if (e.kind == Kind::CollisionEnter) {
        Collision3D forA = collisionFor(*a, *b, b->rb_, e.velocityA, e.velocityB, e.point, -e.normal);
        Collision3D forB = collisionFor(*b, *a, a->rb_, e.velocityB, e.velocityA, e.point, e.normal);
        forEachReceiver(*a, a->rb_, [&](Component& c) { c.onCollisionEnter(forA); });
        if (!refresh()) return;
        forEachReceiver(*b, b->rb_, [&](Component& c) { c.onCollisionEnter(forB); });
        return;
    }
    forEachReceiver(*a, a->rb_, [&](Component& c) {
        if (enter) c.onTriggerEnter(*b);
        else c.onTriggerExit(*b);
    });
    if (!refresh()) return;
    forEachReceiver(*b, b->rb_, [&](Component& c) {
        if (enter) c.onTriggerEnter(*a);
        else c.onTriggerExit(*a);
    });
}

// --- Sweep ----------------------------------------------------------------------------------------------

std::optional<RaycastHit> Physics3DWorld::sweep(const Rigidbody& rb, Vec3 direction, float distance,
                                                bool includeTriggers) {
    syncTransforms();
    Vec3 dir = direction.normalized();
    if (rb.world_ != this || !rb.body_ || dir.sqrLength() == 0 || std::isnan(distance) || distance <= 0)
        return std::nullopt;
    const btTransform& bx = rb.body_->getWorldTransform();
    float len = std::isinf(distance) ? reach(toVec(bx.getOrigin())) : distance;
    if (len <= 0) return std::nullopt;

    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        Closest(const Rigidbody& self, bool triggers)
            : ClosestConvexResultCallback({0, 0, 0}, {0, 0, 0}), self(self), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == self.body_.get()) return false;
            if (o->getUserIndex() == OwnerCollider && static_cast<Collider3D*>(o->getUserPointer())->rb_ == &self)
                return false;
            if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            return o->getUserIndex() == OwnerBody || o->getUserIndex() == OwnerCollider;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const Rigidbody& self;
        bool triggers;
        int child = -1;
    };

    std::optional<RaycastHit> best;
    float bestFraction = 2;
    for (Collider3D* c : rb.solids_) {
        if (!c->shape_ || !c->shape_->isConvex()) continue;
        btTransform from = bx * btTransform(toBt(c->localRot_), toBt(c->localPos_));
        btTransform to = from;
        to.setOrigin(from.getOrigin() + toBt(dir * len));
        Closest cb(rb, includeTriggers);
        cb.m_collisionFilterGroup = GroupQuery;
        cb.m_collisionFilterMask = -1;
        world_->convexSweepTest(static_cast<const btConvexShape*>(c->shape_.get()), from, to, cb);
        if (!cb.hasHit() || cb.m_closestHitFraction >= bestFraction) continue;
        Collider3D* hit = colliderOf(cb.m_hitCollisionObject, cb.child);
        if (!hit) continue;
        bestFraction = static_cast<float>(cb.m_closestHitFraction);
        RaycastHit h;
        h.collider = Ref<Collider3D>(hit);
        h.gameObject = Ref<GameObject>(&hit->gameObject());
        h.rigidbody = Ref<Rigidbody>(hit->rb_);
        h.point = toVec(cb.m_hitPointWorld);
        h.normal = toVec(cb.m_hitNormalWorld).normalized();
        h.distance = bestFraction * len;
        best = h;
    }
    return best;
}

} // namespace fb
