/*
 * Holds what the 3D colliders have in common: trigger flag, centre, material, and membership of a
 * Physics3DWorld. Enabling registers the collider with the world; disabling or destroying it takes
 * it out. A changed setting does not touch Bullet here: shapeChanged marks the collider dirty, and
 * queries call syncTransforms before they read the state that the world keeps in it.
 */
#include "engine/physics3d/Collider3D.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Physics3DWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

namespace {
uint64_t nextColliderId = 1;
} // namespace

Collider3D::Collider3D() : id_(nextColliderId++) {}

// A copy draws its own id and starts outside any world, so it has to be enabled to be registered.
Collider3D::Collider3D(const Collider3D& o)
    : Component(o), trigger_(o.trigger_), center_(o.center_), material_(o.material_), id_(nextColliderId++) {}

Collider3D::~Collider3D() {
    if (world_) world_->removeCollider(*this);
}

std::string Collider3D::who() const {
    return std::string(className()) + " on \"" + gameObject().path() + "\"";
}

void Collider3D::setTrigger(bool t) {
    // Setting the same value again must not mark the shape for a needless rebuild.
    if (t == trigger_) return;
    trigger_ = t;
    shapeChanged();
}

void Collider3D::setCenter(Vec3 c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::warn(who() + ": center is not a finite vector; keeping the previous center");
        return;
    }
    center_ = c;
    shapeChanged();
}

void Collider3D::setMaterial(const PhysicsMaterial& m) {
    if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0 || m.bounciness < 0) {
        Log::warn(who() +
                  ": material needs finite friction and bounciness of 0 or more; keeping the previous one");
        return;
    }
    material_ = m;
    shapeChanged();
}

void Collider3D::shapeChanged() {
    // Outside a world there is nothing to mark; the stored settings are simply there when the
    // collider is enabled.
    if (world_) world_->markDirty(*this);
}

Rigidbody* Collider3D::attachedRigidbody() const {
    if (world_) world_->syncTransforms();
    return rb_;
}

bool Collider3D::inWorld() const {
    if (!world_) return false;
    world_->syncTransforms();
    // world_ is read again because the sync runs world code; a collider taken out meanwhile
    // answers false.
    return world_ && shape_ != nullptr;
}

void Collider3D::onEnable() {
    engine().system<Physics3DWorld>().addCollider(*this);
}

void Collider3D::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider3D::reflect(Reflection& r) {
    r.field("isTrigger", trigger_);
    r.field("center", center_);
    r.field("friction", material_.friction);
    r.field("bounciness", material_.bounciness);
}

} // namespace fb
