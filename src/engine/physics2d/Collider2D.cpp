/*
 * Holds the settings shared by the 2D colliders and links each one to the physics world. Enabling
 * registers the collider and disabling or destroying it removes it. Accepted setting changes only
 * mark it dirty, while queries first ask the world to synchronise, so they see pending changes.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <cmath>

namespace fb {

namespace {
uint64_t nextColliderId = 1;
} // namespace

Collider2D::Collider2D() : id_(nextColliderId++) {}

// The runtime members keep their defaults, so a copy belongs to no world and owns no fixtures
// until it is enabled. It also takes a fresh id, as ids must stay unique.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), trigger_(o.trigger_), offset_(o.offset_), material_(o.material_), id_(nextColliderId++) {}

Collider2D::~Collider2D() {
    if (world_) world_->removeCollider(*this);
}

std::string Collider2D::who() const {
    return std::string(className()) + " on \"" + gameObject().path() + "\"";
}

void Collider2D::setTrigger(bool t) {
    // Setting the same value again must not cause a rebuild, which would end and restart current
    // contacts.
    if (t == trigger_) return;
    trigger_ = t;
    shapeChanged();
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
    if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0 || m.bounciness < 0) {
        Log::warn(who() +
                  ": material needs finite friction and bounciness of 0 or more; keeping the previous one");
        return;
    }
    material_ = m;
    shapeChanged();
}

void Collider2D::shapeChanged() {
    // Outside a world there is nothing to mark; dirty_ starts out true.
    if (world_) world_->markDirty(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (world_) world_->syncTransforms();
    return rb_;
}

bool Collider2D::inWorld() const {
    if (!world_) return false;
    world_->syncTransforms();
    // Both members are read after the synchronisation, since it may change them. A registered
    // collider of unusable size has no fixtures and counts as absent.
    return world_ && !fixtures_.empty();
}

bool Collider2D::overlapPoint(Vec2 p) const {
    if (!inWorld()) return false;
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

void Collider2D::onEnable() {
    engine().system<Physics2DWorld>().addCollider(*this);
}

void Collider2D::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider2D::reflect(Reflection& r) {
    r.field("isTrigger", trigger_);
    r.field("offset", offset_);
    r.field("friction", material_.friction);
    r.field("bounciness", material_.bounciness);
}

} // namespace fb
