/*
 * Stores each setting in a member and, while a Box2D body exists, passes it on to that body, so
 * settings made before the object is enabled are not lost. Velocities set without a body wait in
 * pending members, and the getters read the body first and fall back to those or to the transform.
 * Entering and leaving the simulation goes through PhysicsShared, which onEnable, onDisable and
 * the destructor call. Methods that change motion also restart the rest timer when the body should
 * stay awake, and refresh the mirror fields that reflect exposes.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Pose2D.h"

#include <box2d/box2d.h>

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

// Runtime members keep their in-class defaults: a copied body pointer would leave two components
// driving one Box2D body. Pending velocities are not copied either, so the copy starts at rest.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o), mass_(o.mass_), linearDrag_(o.linearDrag_), angularDrag_(o.angularDrag_),
      gravityScale_(o.gravityScale_), type_(o.type_), constraints_(o.constraints_),
      continuous_(o.continuous_), kinematicShown_(o.kinematicShown_) {}

Rigidbody2D::~Rigidbody2D() {
    PhysicsShared::leaveBody(*this);
}

std::string Rigidbody2D::who() const {
    return PhysicsShared::who(*this);
}

bool Rigidbody2D::finite(Vec2 v, const char* what) const {
    if (finiteNumber(v.x) && finiteNumber(v.y)) return true;
    Log::warn(who() + ": " + what + " (" + num(v.x) + ", " + num(v.y) + ") is not a finite number; ignored");
    return false;
}

// Zeroes the parts on frozen axes: with FreezePositionX, (3, 4) becomes (0, 4). Velocities and
// forces both pass through here before they reach Box2D.
Vec2 Rigidbody2D::constrained(Vec2 v) const {
    if (hasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (hasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    return v;
}

// --- Settings ------------------------------------------------------------------------------------------

void Rigidbody2D::setMass(float kg) {
    // The last argument says whether zero is acceptable: not for a mass, but it is for the two
    // drags.
    if (!PhysicsShared::accept(who(), "mass", kg, mass_, false)) return;
    mass_ = kg;
    applyMass();
}

void Rigidbody2D::setLinearDrag(float d) {
    if (!PhysicsShared::accept(who(), "linear drag", d, linearDrag_, true)) return;
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
    if (!PhysicsShared::accept(who(), "angular drag", d, angularDrag_, true)) return;
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::setGravityScale(float s) {
    // Only finiteness is checked, so zero (no gravity) and negative values (falling upwards) are
    // accepted.
    if (!finiteNumber(s)) {
        Log::warn(who() + ": gravity scale is not a finite number; keeping " + num(gravityScale_));
        return;
    }
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    type_ = t;
    kinematicShown_ = t == RigidbodyType2D::Kinematic;
    applySettings();
}

// Passing false makes the body Dynamic even if it was Static before.
void Rigidbody2D::setKinematic(bool k) {
    setBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    // Pending velocities are trimmed before the early return, so a body that is not simulated yet
    // cannot enter the world moving along a newly frozen axis.
    pendingVelocity_ = constrained(pendingVelocity_);
    if (freezeRotation()) pendingAngular_ = 0;
    if (!body_) return;
    // The coordinates to hold are those of this moment, so calling this again later moves the
    // anchor to wherever the body is by then.
    frozenAt_ = toVec(body_->GetPosition());
    body_->SetLinearVelocity(toB2(constrained(toVec(body_->GetLinearVelocity()))));
    applySettings();
    restTimer_ = 0;
    refreshMirror();
}

void Rigidbody2D::setFreezeRotation(bool f) {
    auto bits = static_cast<uint8_t>(constraints_);
    auto rot = static_cast<uint8_t>(RigidbodyConstraints2D::FreezeRotation);
    // Only the rotation bit changes and the position bits survive: clearing it from FreezeAll
    // gives 7 & ~4 = 3, which is FreezePosition.
    setConstraints(static_cast<RigidbodyConstraints2D>(f ? bits | rot : bits & ~rot));
}

void Rigidbody2D::setContinuousCollision(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

void Rigidbody2D::applySettings() {
    if (!body_) return;
    // Indexed by RigidbodyType2D, so the order must follow that enum; Box2D numbers its own types
    // differently, and a plain cast would swap dynamic and static.
    static constexpr b2BodyType types[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    body_->SetType(types[static_cast<int>(type_)]);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetGravityScale(gravityScale_);
    body_->SetBullet(continuous_);
    body_->SetFixedRotation(freezeRotation());
    // Has to come last: SetType and SetFixedRotation can make Box2D recompute the mass from the
    // fixtures, which would overwrite the mass set here.
    applyMass();
}

void Rigidbody2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from fixture densities; we give every solid fixture density 1 and scale the
    // result to the body's mass, so the colliders share it by area and the centre of mass stays right.
    float m = 0, inertia = 0;
    // Sums the mass-weighted centres; dividing by the total mass further down gives the common
    // centre of mass.
    b2Vec2 centre(0, 0);
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        // Fixtures without density, such as triggers, add neither mass nor inertia and do not
        // shift the centre.
        if (f->GetDensity() <= 0) continue;
        b2MassData d;
        f->GetMassData(&d);
        m += d.mass;
        centre += d.mass * d.center;
        inertia += d.I;
    }
    // Frozen on both axes, the body stands like a wall: contacts see a mass they cannot move (triggers and
    // contacts with fixed colliders still work, which a kinematic body would lose).
    float effective =
        hasConstraint(constraints_, RigidbodyConstraints2D::FreezePosition) ? mass_ * 1e6f : mass_;
    b2MassData md;
    md.mass = effective;
    if (m > 0) {
        md.center = (1.0f / m) * centre;
        // Inertia scales by the same factor as mass. Solid areas of 1 and 3 give m = 4; for a body
        // of mass 2 the factor is 0.5, so they carry 0.5 and 1.5 kg.
        md.I = inertia * (effective / m);
    } else {
        // Without a solid fixture the body still gets its full mass, but with zero inertia torques
        // cannot turn it.
        md.center.SetZero();
        md.I = 0;
    }
    body_->SetMassData(&md);
}

// --- State ---------------------------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
    return body_ ? toVec(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finite(v, "velocity")) return;
    // Runs before the rest timer test, so a velocity purely along a frozen axis counts as a stop.
    v = constrained(v);
    // Stopping a body (a settle check does so every frame) must not hold off its rest.
    if (v.x != 0 || v.y != 0) restTimer_ = 0;
    if (body_)
        body_->SetLinearVelocity(toB2(v));
    else
        pendingVelocity_ = v;
    refreshMirror();
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * pose2d::RadToDeg : pendingAngular_;
}

// Takes degrees per second. The pending value stays in degrees and only the Box2D call converts,
// so 180 reaches the body as about 3.14 rad/s; angularVelocity() reverses this.
void Rigidbody2D::setAngularVelocity(float deg) {
    if (!finiteNumber(deg)) {
        Log::warn(who() + ": angular velocity is not a finite number; ignored");
        return;
    }
    if (freezeRotation()) deg = 0;
    if (deg != 0) restTimer_ = 0;
    if (body_)
        body_->SetAngularVelocity(deg * pose2d::DegToRad);
    else
        pendingAngular_ = deg;
    refreshMirror();
}

Vec2 Rigidbody2D::position() const {
    return body_ ? toVec(body_->GetPosition()) : transform().position().xy();
}

// Box2D's angle is not wrapped, so a body that has turned one and a half times can report 540,
// while the transform fallback stays within -180 to 180.
float Rigidbody2D::rotation() const {
    return (body_ ? body_->GetAngle() : pose2d::angleAboutZ(transform().rotation())) * pose2d::RadToDeg;
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    // Input is checked before the body, so a bad value is logged even when not simulated. A valid
    // force without a body is dropped, not kept for later as a velocity is.
    if (!finite(force, mode == ForceMode2D::Impulse ? "impulse" : "force") || !body_) return;
    force = constrained(force);
    restTimer_ = 0;
    if (mode == ForceMode2D::Impulse) {
        // Velocity changes at once (an impulse of 6 on 2 kg adds 3 units per second), so the
        // mirrors are refreshed here. A plain force leaves velocity alone until the step and only
        // sets pushed_.
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
        refreshMirror();
    } else {
        body_->ApplyForceToCenter(toB2(force), true);
        pushed_ = true;
    }
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    if (!finite(force, mode == ForceMode2D::Impulse ? "impulse" : "force") || !finite(point, "force point") ||
        !body_)
        return;
    // Constraining the force first also removes the turning effect of its frozen part, since Box2D
    // derives the torque from the force it is given.
    force = constrained(force);
    restTimer_ = 0;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(toB2(force), toB2(point), true);
        refreshMirror();
    } else {
        body_->ApplyForce(toB2(force), toB2(point), true);
        pushed_ = true;
    }
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!finiteNumber(torque)) {
        Log::warn(who() + ": torque is not a finite number; ignored");
        return;
    }
    if (!body_) return;
    restTimer_ = 0;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
        refreshMirror();
    } else {
        body_->ApplyTorque(torque, true);
        pushed_ = true;
    }
}

bool Rigidbody2D::isSleeping() const {
    // A body outside the simulation counts as sleeping, so callers waiting for rest do not wait on
    // a disabled object.
    return !body_ || !body_->IsAwake();
}

void Rigidbody2D::wakeUp() {
    // Without this reset, time already spent below the rest speeds would still count, and the body
    // could be stopped again soon after waking.
    restTimer_ = 0;
    if (body_) body_->SetAwake(true);
    refreshMirror();
}

void Rigidbody2D::sleep() {
    // Putting a Box2D body to sleep also zeroes its velocities and clears its accumulated forces,
    // which is what stops it dead.
    if (body_) body_->SetAwake(false);
    refreshMirror();
}

void Rigidbody2D::refreshMirror() {
    PhysicsShared::refreshMirror(*this);
}

// --- Lifecycle -----------------------------------------------------------------------------------------

void Rigidbody2D::onEnable() {
    PhysicsShared::enterBody<Physics2DWorld>(*this);
}

void Rigidbody2D::onDisable() {
    PhysicsShared::leaveBody(*this);
}

void Rigidbody2D::reflect(Reflection& r) {
    r.field("mass", mass_);
    r.field("linearDrag", linearDrag_);
    r.field("angularDrag", angularDrag_);
    r.field("gravityScale", gravityScale_);
    r.field("bodyType", type_);
    r.field("isKinematic", kinematicShown_);
    r.field("constraints", constraints_);
    r.field("continuousCollision", continuous_);
    // The state entries expose mirror members rather than live Box2D values, so they are only as
    // fresh as the last refreshMirror().
    r.field("velocity", velocityShown_);
    r.field("angularVelocity", angularVelocityShown_);
    r.field("speed", speedShown_);
    r.field("sleeping", sleepingShown_);
    r.op(
        "SetVelocity",
        [this](const Reflection::Args& a) {
            setVelocity({Reflection::argAs<float>(a.at(0)), Reflection::argAs<float>(a.at(1))});
        },
        2);
    r.op(
        "AddImpulse",
        [this](const Reflection::Args& a) {
            addForce({Reflection::argAs<float>(a.at(0)), Reflection::argAs<float>(a.at(1))},
                     ForceMode2D::Impulse);
        },
        2);
    r.op("WakeUp", this, &Rigidbody2D::wakeUp);
    r.op("Sleep", this, &Rigidbody2D::sleep);
}

} // namespace fb
