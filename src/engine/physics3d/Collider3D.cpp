/*
 * Holds the settings common to 3D colliders and hands registration, rebuilding and body lookup to
 * PhysicsShared and the Physics3DWorld it belongs to. A changed shape field is stored first and
 * then announced through shapeChanged().
 */
#include "engine/physics3d/Collider3D.h"

#include "engine/core/Engine.h"
#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Physics3DWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

namespace {
// Starts at 1, so no collider gets id 0 unless the counter wraps.
uint64_t nextColliderId = 1;
} // namespace

Collider3D::Collider3D() : id_(nextColliderId++) {}

// The copy draws a fresh id, which keeps ids unique, and starts with no world, body or shape of
// its own.
Collider3D::Collider3D(const Collider3D& o)
    : Component(o), trigger_(o.trigger_), center_(o.center_), material_(o.material_), id_(nextColliderId++) {}

Collider3D::~Collider3D() {
    PhysicsShared::leaveCollider(*this);
}

std::string Collider3D::who() const {
    return PhysicsShared::who(*this);
}

void Collider3D::setTrigger(bool t) {
    PhysicsShared::setTrigger(*this, t);
}

void Collider3D::setCenter(Vec3 c) {
    // A single NaN or infinite component rejects the whole vector, so the centre is never half
    // updated.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::warn(who() + ": center is not a finite vector; keeping the previous center");
        return;
    }
    center_ = c;
    shapeChanged();
}

void Collider3D::setMaterial(const PhysicsMaterial& m) {
    PhysicsShared::setMaterial(*this, m);
}

void Collider3D::shapeChanged() {
    PhysicsShared::shapeChanged(*this);
}

Rigidbody* Collider3D::attachedRigidbody() const {
    return PhysicsShared::attachedRigidbody(*this);
}

bool Collider3D::inWorld() const {
    if (!world_) return false;
    world_->syncTransforms();
    // world_ is tested again because the sync runs world code that may change this collider's
    // registration; shape_ is null while the size is unusable.
    return world_ && shape_ != nullptr;
}

void Collider3D::onEnable() {
    PhysicsShared::enterCollider<Physics3DWorld>(*this);
}

void Collider3D::onDisable() {
    PhysicsShared::leaveCollider(*this);
}

void Collider3D::reflect(Reflection& r) {
    r.field("isTrigger", trigger_);
    r.field("center", center_);
    r.field("friction", material_.friction);
    r.field("bounciness", material_.bounciness);
}

} // namespace fb
