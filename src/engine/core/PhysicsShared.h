#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace fb {

/// What the 2D and 3D physics worlds do alike with their colliders and bodies: registration, the dirty
/// flags that tell a world what to rebuild before the next step or query, and the checks of the settings
/// both kinds of collider share. Works for either dimension; the world, collider and body types come in as
/// template parameters.
///
/// Hazard: it reads and writes their private state. A world, collider or body class that uses it names it
/// a friend, and keeps the members used here under these names: a world has `colliders_`,
/// `structureDirty_`, `hasChildColliders_`, `markDirty`, `rebuild`, `bodyFor`, `teleportBodies`,
/// `rebuildStructure`, `followFixedColliders`, `addCollider`, `removeCollider`, `addBody`, `removeBody`,
/// `syncTransforms`; a collider has `world_`, `rb_`, `trigger_`, `material_`, `dirty_`, `built_`,
/// `seenVersion_`; a body has `world_`, `velocityShown_`, `speedShown_`, `angularVelocityShown_`,
/// `sleepingShown_`.
class PhysicsShared {
public:
    /// "CircleCollider2D on \"Board/Disc3\"", for log lines.
    static std::string who(const Component& c) {
        return std::string(c.className()) + " on \"" + c.gameObject().path() + "\"";
    }

    /// Whether `value` may become the setting `name` (mass, radius, drag): finite and above zero, or 0 too
    /// when `zeroAllowed`. A rejected value is logged under `who` with the `current` one that is kept.
    static bool accept(const std::string& who, const char* name, float value, float current,
                       bool zeroAllowed) {
        if (std::isfinite(value) && (value > 0 || (zeroAllowed && value == 0))) return true;
        Log::warn(who + ": " + name + " " + std::to_string(value) + " rejected (must be " +
                  (zeroAllowed ? "0 or more" : "above zero") + "); keeping " + std::to_string(current));
        return false;
    }

    /// Whether the transform changed since the version `seen`, which is brought up to date.
    static bool changedSince(const Transform& t, uint64_t& seen) {
        uint64_t v = t.version();
        if (v == seen) return false;
        seen = v;
        return true;
    }

    // --- Colliders ---

    template <class Collider> static void setTrigger(Collider& c, bool t) {
        if (t == c.trigger_) return;
        c.trigger_ = t;
        c.shapeChanged();
    }

    /// Takes the material when its friction and bounciness are finite and not negative; else keeps the
    /// previous one with a warning.
    template <class Collider, class Material> static void setMaterial(Collider& c, const Material& m) {
        if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0 ||
            m.bounciness < 0) {
            Log::warn(
                c.who() +
                ": material needs finite friction and bounciness of 0 or more; keeping the previous one");
            return;
        }
        c.material_ = m;
        c.shapeChanged();
    }

    template <class Collider> static void shapeChanged(Collider& c) {
        if (c.world_) c.world_->markDirty(c);
    }

    /// The body the collider moves with, as of the scene now (the world catches up first).
    template <class Collider> static auto attachedRigidbody(const Collider& c) {
        if (c.world_) c.world_->syncTransforms();
        return c.rb_;
    }

    /// The world the collider or body belongs to (made on first use) takes it in.
    template <class World, class Collider> static void enterCollider(Collider& c) {
        c.engine().template system<World>().addCollider(c);
    }
    template <class World, class Body> static void enterBody(Body& rb) {
        rb.engine().template system<World>().addBody(rb);
    }
    template <class Collider> static void leaveCollider(Collider& c) {
        if (c.world_) c.world_->removeCollider(c);
    }
    template <class Body> static void leaveBody(Body& rb) {
        if (rb.world_) rb.world_->removeBody(rb);
    }

    // --- Bodies ---

    /// Copies what the body reports into the fields scripts read (`velocity`, `speed`,
    /// `angularVelocity`, `sleeping`).
    template <class Body> static void refreshMirror(Body& rb) {
        rb.velocityShown_ = rb.velocity();
        rb.speedShown_ = rb.velocityShown_.length();
        rb.angularVelocityShown_ = rb.angularVelocity();
        rb.sleepingShown_ = rb.isSleeping();
    }

    // --- Worlds ---

    template <class World, class Collider> static void addCollider(World& w, Collider& c) {
        if (c.world_) return;
        c.world_ = &w;
        c.dirty_ = true;
        c.built_ = false;
        w.colliders_.push_back(&c);
        w.structureDirty_ = true;
    }

    template <class World, class Collider> static void markDirty(World& w, Collider& c) {
        c.dirty_ = true;
        w.structureDirty_ = true;
    }

    /// The body of this world on the collider's object, else on the nearest ancestor's; nullptr for none.
    template <class World, class Collider> static auto bodyFor(const World& w, const Collider& c) {
        using Body = std::remove_pointer_t<decltype(c.rb_)>;
        for (GameObject* o = &c.gameObject(); o; o = o->parent())
            if (auto* rb = o->template getComponent<Body>(); rb && rb->world_ == &w) return rb;
        return static_cast<Body*>(nullptr);
    }

    /// Brings the native world up to date with the scene, in this order: moved bodies are teleported,
    /// colliders on child objects that moved against their body are marked, what is marked is rebuilt,
    /// fixed colliders follow their transforms.
    template <class World> static void syncTransforms(World& w) {
        w.teleportBodies();
        checkChildColliders(w);
        if (w.structureDirty_) w.rebuildStructure();
        w.followFixedColliders();
    }

    /// Marks the colliders on child objects of a body whose pose against the body changed since they were
    /// built; forgets to look once there are none.
    template <class World> static void checkChildColliders(World& w) {
        if (!w.hasChildColliders_) return;
        bool any = false;
        for (auto* c : w.colliders_) {
            if (!c->rb_ || &c->rb_->gameObject() == &c->gameObject()) continue;
            any = true;
            uint64_t rel = c->transform().version() - c->rb_->transform().version();
            if (rel != c->seenVersion_) w.markDirty(*c);
        }
        w.hasChildColliders_ = any;
    }

    /// Rebuilds every collider that is marked, not yet built, or whose body is no longer the one it was
    /// built on.
    template <class World> static void rebuildStaleColliders(World& w) {
        w.structureDirty_ = false;
        for (auto* c : w.colliders_)
            if (c->dirty_ || !c->built_ || w.bodyFor(*c) != c->rb_) w.rebuild(*c);
    }
};

} // namespace fb
