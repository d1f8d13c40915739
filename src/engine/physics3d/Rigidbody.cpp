/*
 * Stands between game code and the Bullet body: setters check and store a value, then
 * applySettings pushes it into Bullet if the body is simulated. Velocity has three homes. Without
 * a Bullet body it is the pending pair, for a kinematic body the kinematic pair, otherwise
 * Bullet's own value. Forces need a simulated, non-kinematic body and are dropped without one.
 * Calls that set things moving restart the rest timer that Physics3DWorld uses to stop slow
 * bodies, and changes of motion end in refreshMirror so that the inspected values keep up.
 */
#include "engine/physics3d/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"
#include "engine/physics3d/BulletConvert.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/physics3d/Physics3DWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

namespace {
bool finiteNumber(float f) {
    return std::isfinite(f);
}
std::string num(float f) {
    return std::to_string(f);
}
} // namespace

Rigidbody::Rigidbody() = default;

// Runtime members keep their defaults: the copy has no Bullet body, no world and no attached
// colliders until it is enabled itself.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_), useGravity_(o.useGravity_),
      kinematic_(o.kinematic_), continuous_(o.continuous_), constraints_(o.constraints_) {}

// The world keeps raw Rigidbody pointers, so the body has to leave before its members are
// destroyed. This runs whether or not onDisable already did, so leaveBody must cope with a body
// that has left or was never enabled.
Rigidbody::~Rigidbody() {
    PhysicsShared::leaveBody(*this);
}

std::string Rigidbody::who() const {
    return PhysicsShared::who(*this);
}

bool Rigidbody::accept(const char* name, float value, float current, bool zeroAllowed) const {
    // NaN and infinity fail isfinite and take the slow path. Zero is legal for drag but not for
    // mass, because Bullet takes mass 0 to mean a body that nothing can push.
    if (std::isfinite(value) && (value > 0 || (zeroAllowed && value == 0))) return true;
    return PhysicsShared::accept(who(), name, value, current, zeroAllowed);
}

bool Rigidbody::finite(Vec3 v, const char* what) const {
    if (finiteNumber(v.x) && finiteNumber(v.y) && finiteNumber(v.z)) return true;
    Log::warn(who() + ": " + what + " (" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) +
              ") is not a finite vector; ignored");
    return false;
}

// Axes are tested one by one, so combined flags work: 10 (2 + 8) clears x and z and leaves y.
Vec3 Rigidbody::constrainedLinear(Vec3 v) const {
    if (hasConstraint(constraints_, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (hasConstraint(constraints_, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (hasConstraint(constraints_, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

Vec3 Rigidbody::constrainedAngular(Vec3 w) const {
    if (hasConstraint(constraints_, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
    if (hasConstraint(constraints_, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
    if (hasConstraint(constraints_, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
    return w;
}

// --- Settings ------------------------------------------------------------------------------------------

void Rigidbody::setMass(float kg) {
    if (!accept("mass", kg, mass_, false)) return;
    mass_ = kg;
    applySettings();
}

void Rigidbody::setDrag(float d) {
    if (!accept("drag", d, drag_, true)) return;
    // Needs no applySettings: Bullet's damping stays at 0 and the world reads drag_ itself.
    drag_ = d;
}

void Rigidbody::setAngularDrag(float d) {
    if (!accept("angular drag", d, angularDrag_, true)) return;
    angularDrag_ = d;
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    applySettings();
}

void Rigidbody::setKinematic(bool k) {
    if (k == kinematic_) return;
    if (k) {
        // Must be read before kinematic_ flips, since velocity() picks its source by that flag. A
        // dynamic body moving at 3 units per second thus carries on at 3 as a kinematic one.
        kinematicVelocity_ = velocity();
        kinematicAngular_ = angularVelocity();
    }
    kinematic_ = k;
    // Kinematic bodies meet other pairs: Bullet needs the body added again.
    if (world_) world_->markShapeDirty(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    // A velocity set while not simulated waits here, and must not keep a part along an axis frozen
    // since.
    pendingVelocity_ = constrainedLinear(pendingVelocity_);
    pendingAngular_ = constrainedAngular(pendingAngular_);
    applySettings();
    if (body_) {
        // The factors set by applySettings filter only later forces and impulses. Speed the body
        // already has along a frozen axis must be removed by hand.
        body_->setLinearVelocity(toBt(constrainedLinear(toVec(body_->getLinearVelocity()))));
        body_->setAngularVelocity(toBt(constrainedAngular(toVec(body_->getAngularVelocity()))));
    }
    refreshMirror();
}

void Rigidbody::setContinuousCollision(bool on) {
    continuous_ = on;
    applySettings();
}

void Rigidbody::applySettings() {
    if (!body_) return;
    btRigidBody& b = *body_;
    b.setDamping(0, 0); // our own drag, applied by the world before each step
    if (kinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Inertia depends on the shape as well as the mass, so a new shape makes the old value
        // stale.
        b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        b.setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; this derives the world-space tensor from it and
    // the current rotation.
    b.updateInertiaTensor();
    auto axis = [&](RigidbodyConstraints c) { return hasConstraint(constraints_, c) ? 0.0f : 1.0f; };
    using RC = RigidbodyConstraints;
    b.setLinearFactor({axis(RC::FreezePositionX), axis(RC::FreezePositionY), axis(RC::FreezePositionZ)});
    b.setAngularFactor({axis(RC::FreezeRotationX), axis(RC::FreezeRotationY), axis(RC::FreezeRotationZ)});
    if (useGravity_ && !kinematic_) {
        // The flag decides whether Bullet's world may overwrite this body's gravity, so it is set
        // together with the value. setGravity turns the acceleration into a force using the mass,
        // hence after setMassProps.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world_->native().getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity({0, 0, 0});
    }
    if (continuous_) {
        btVector3 centre;
        btScalar radius;
        b.getCollisionShape()->getBoundingSphere(centre, radius);
        // With a bounding radius of 0.5, a step longer than 0.25 units (12.5 units per second at
        // 0.02 s) is swept with a sphere of radius 0.2.
        b.setCcdMotionThreshold(radius * 0.5f);
        b.setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        // A threshold of 0 turns Bullet's swept test off.
        b.setCcdMotionThreshold(0);
    }
}

// --- State ---------------------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
    if (!body_) return pendingVelocity_;
    return kinematic_ ? kinematicVelocity_ : toVec(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!finite(v, "velocity")) return;
    // Done before the zero test: with Y frozen, (0, 2, 0) becomes zero and does not disturb the
    // rest timer.
    v = constrainedLinear(v);
    // Stopping a body must not hold off its rest.
    if (v.sqrLength() != 0) {
        restTimer_ = 0;
        resting_ = false;
    }
    // Stored for dynamic bodies too, though velocity() reads it only for a simulated kinematic
    // one.
    kinematicVelocity_ = v;
    if (body_)
        body_->setLinearVelocity(toBt(v));
    else
        pendingVelocity_ = v;
    refreshMirror();
}

Vec3 Rigidbody::angularVelocity() const {
    if (!body_) return pendingAngular_;
    return kinematic_ ? kinematicAngular_ : toVec(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!finite(w, "angular velocity")) return;
    w = constrainedAngular(w);
    if (w.sqrLength() != 0) {
        restTimer_ = 0;
        resting_ = false;
    }
    kinematicAngular_ = w;
    if (body_)
        body_->setAngularVelocity(toBt(w));
    else
        pendingAngular_ = w;
    refreshMirror();
}

Vec3 Rigidbody::position() const {
    // No offset is needed, as the centre of mass is the object's origin. A transform written since
    // the last step shows here only after the world has teleported the body.
    return body_ ? toVec(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    if (!body_) return transform().rotation();
    btQuaternion q = body_->getWorldTransform().getRotation();
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    // finite comes first so that bad input is warned about even when the force would be dropped
    // anyway.
    if (!finite(f, mode == ForceMode::Impulse ? "impulse" : "force") || !body_ || kinematic_) return;
    restTimer_ = 0;
    resting_ = false;
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(toBt(f));
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass again: 3 units/s² on mass 2 is a force of 6, which gives back 3.
        body_->applyCentralForce(toBt(f * mass_));
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(toBt(f));
        break;
    case ForceMode::VelocityChange:
        // Writing the velocity directly bypasses Bullet's linear factor, so frozen axes are
        // cleared here.
        body_->setLinearVelocity(body_->getLinearVelocity() + toBt(constrainedLinear(f)));
        break;
    }
    // These modes leave the velocity unchanged until the next step, so the rest rule could not
    // notice them by speed alone.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) pushed_ = true;
    refreshMirror();
}

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
    if (!finite(f, mode == ForceMode::Impulse ? "impulse" : "force") || !finite(point, "force point") ||
        !body_ || kinematic_)
        return;
    restTimer_ = 0;
    resting_ = false;
    // World-space lever arm from the centre of mass. A force (0, 0, 10) applied at (1, 0, 0) from
    // it adds a torque of (0, -10, 0).
    btVector3 rel = toBt(point) - body_->getWorldTransform().getOrigin();
    switch (mode) {
    case ForceMode::Force:
        body_->applyForce(toBt(f), rel);
        break;
    case ForceMode::Acceleration:
        body_->applyForce(toBt(f * mass_), rel);
        break;
    case ForceMode::Impulse:
        body_->applyImpulse(toBt(f), rel);
        break;
    case ForceMode::VelocityChange:
        // Goes through an impulse, unlike addForce, so that an off-centre push also turns the
        // body; Bullet's factors then take care of frozen axes.
        body_->applyImpulse(toBt(f * mass_), rel);
        break;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) pushed_ = true;
    refreshMirror();
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    if (!finite(t, "torque") || !body_ || kinematic_) return;
    restTimer_ = 0;
    resting_ = false;
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(toBt(t));
        break;
    case ForceMode::Acceleration:
        body_->applyTorque(toBt(t * mass_));
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(toBt(t));
        break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + toBt(constrainedAngular(t)));
        break;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) pushed_ = true;
    refreshMirror();
}

std::optional<RaycastHit> Rigidbody::sweepTest(Vec3 direction, float distance, bool includeTriggers) const {
    return Physics3D::sweep(*this, direction, distance, includeTriggers);
}

bool Rigidbody::isSleeping() const {
    return !body_ || resting_;
}

void Rigidbody::wakeUp() {
    // Only restarts the count. A dynamic body that stays below the speed limits is put to rest
    // again after restTime.
    restTimer_ = 0;
    resting_ = false;
    refreshMirror();
}

void Rigidbody::sleep() {
    // Cleared as well because velocity() reads these, not Bullet's values, for a kinematic body.
    kinematicVelocity_ = kinematicAngular_ = {};
    if (body_) {
        body_->setLinearVelocity({0, 0, 0});
        body_->setAngularVelocity({0, 0, 0});
        resting_ = true;
    }
    refreshMirror();
}

void Rigidbody::refreshMirror() {
    PhysicsShared::refreshMirror(*this);
}

// --- Lifecycle -----------------------------------------------------------------------------------------

void Rigidbody::onEnable() {
    PhysicsShared::enterBody<Physics3DWorld>(*this);
}

void Rigidbody::onDisable() {
    PhysicsShared::leaveBody(*this);
}

void Rigidbody::reflect(Reflection& r) {
    r.field("mass", mass_);
    r.field("drag", drag_);
    r.field("angularDrag", angularDrag_);
    r.field("useGravity", useGravity_);
    r.field("isKinematic", kinematic_);
    r.field("constraints", constraints_);
    r.field("continuousCollision", continuous_);
    // The live velocity has no single field to bind, so the mirrors are shown; they are only as
    // fresh as the last refreshMirror.
    r.field("velocity", velocityShown_);
    r.field("angularVelocity", angularVelocityShown_);
    r.field("speed", speedShown_);
    r.field("sleeping", sleepingShown_);
    r.op("WakeUp", this, &Rigidbody::wakeUp);
    r.op("Sleep", this, &Rigidbody::sleep);
}

} // namespace fb
