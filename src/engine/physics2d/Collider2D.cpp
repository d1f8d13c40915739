/*
 * Holds the settings the 2D colliders share and passes changes of world membership, trigger flag
 * and material to PhysicsShared. Enabling enters the world; disabling and destruction both leave
 * it. The point test works on the Box2D fixtures, after bringing the world up to date.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/PhysicsShared.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <cmath>

namespace fb {

namespace {
uint64_t nextColliderId = 1;
} // namespace

Collider2D::Collider2D() : id_(nextColliderId++) {}

// The copy gets its own id and default runtime fields: no world, no fixtures, and dirty so that it
// gets built.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), trigger_(o.trigger_), offset_(o.offset_), material_(o.material_), id_(nextColliderId++) {}

Collider2D::~Collider2D() {
    PhysicsShared::leaveCollider(*this);
}

std::string Collider2D::who() const {
    return PhysicsShared::who(*this);
}

void Collider2D::setTrigger(bool t) {
    PhysicsShared::setTrigger(*this, t);
}

void Collider2D::setOffset(Vec2 o) {
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
        Log::warn(who() + ": offset is not a finite number; keeping the previous offset");
        return;
    }
    offset_ = o;
    shapeChanged();
}

void Collider2D::setMaterial(const PhysicsMaterial2D& m) {
    PhysicsShared::setMaterial(*this, m);
}

void Collider2D::shapeChanged() {
    PhysicsShared::shapeChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return PhysicsShared::attachedRigidbody(*this);
}

bool Collider2D::inWorld() const {
    if (!world_) return false;
    world_->syncTransforms();
    // Both fields are read after the sync, so a pending change counts in the answer; a collider of
    // unusable size is in the world without fixtures and gives false.
    return world_ && !fixtures_.empty();
}

bool Collider2D::overlapPoint(Vec2 p) const {
    if (!inWorld()) return false;
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

void Collider2D::onEnable() {
    PhysicsShared::enterCollider<Physics2DWorld>(*this);
}

void Collider2D::onDisable() {
    PhysicsShared::leaveCollider(*this);
}

void Collider2D::reflect(Reflection& r) {
    r.field("isTrigger", trigger_);
    r.field("offset", offset_);
    r.field("friction", material_.friction);
    r.field("bounciness", material_.bounciness);
}

} // namespace fb
