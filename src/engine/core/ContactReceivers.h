#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Snapshot.h"

#include <vector>

namespace fb {

/// What the 2D and 3D physics worlds share when they hand a contact to scripts: who hears about it and
/// what the report says. Works for any dimension; the collider, body, vector and report types come in as
/// template parameters.
class ContactReceivers {
public:
    /// Calls `fn(Component&)` for every live, enabled component of the collider's object and then of its
    /// body's object when that is another one; objects that are dead or inactive are skipped.
    ///
    /// Hazard: hooks may add or remove components; the list of each object is taken before its hooks run,
    /// and a component taken away by an earlier hook is passed over.
    template <class Collider, class Body, class Fn> static void forEach(Collider& c, Body* rb, Fn&& fn) {
        visit(c, rb, false, fn);
    }

    /// Like forEach, for the exit that ends a contact: an object deactivated since the enter (a disc taken
    /// by a pocket, a striker taken off the board together with the trigger areas on its children) still
    /// hears it, so that whatever a component set up on an enter is undone by its exit. Components that
    /// were never awoken or are disabled themselves (`enabled()` false) are passed over, as are dead ones.
    template <class Collider, class Body, class Fn>
    static void forEachEnding(Collider& c, Body* rb, Fn&& fn) {
        visit(c, rb, true, fn);
    }

    /// The report `self` gets about touching `other` (whose body is `otherBody`, or nullptr when fixed):
    /// velocities are the bodies' at the contact, `normal` points from `other` towards `self`.
    template <class Collision, class Collider, class Body, class Vec>
    static Collision collisionFor(Collider& self, Collider& other, Body* otherBody, Vec vSelf, Vec vOther,
                                  Vec point, Vec normal) {
        Collision col;
        col.gameObject = Ref<GameObject>(&other.gameObject());
        col.tag = other.gameObject().tag();
        col.collider = Ref<Collider>(&other);
        col.rigidbody = Ref<Body>(otherBody);
        col.thisCollider = Ref<Collider>(&self);
        col.velocity = vSelf;
        col.speed = vSelf.length();
        col.relativeVelocity = vOther - vSelf;
        col.relativeSpeed = col.relativeVelocity.length();
        col.point = point;
        col.normal = normal;
        return col;
    }

private:
    /// The object's components as raw pointers, for Snapshot.
    struct componentPointers {
        explicit componentPointers(const GameObject& o) : list(o.components()) {}
        const std::vector<std::shared_ptr<Component>>& list;
        struct iterator {
            std::vector<std::shared_ptr<Component>>::const_iterator it;
            Component* operator*() const { return it->get(); }
            iterator& operator++() {
                ++it;
                return *this;
            }
            bool operator!=(const iterator& o) const { return it != o.it; }
        };
        size_t size() const { return list.size(); }
        iterator begin() const { return {list.begin()}; }
        iterator end() const { return {list.end()}; }
    };

    template <class Collider, class Body, class Fn>
    static void visit(Collider& c, Body* rb, bool ending, Fn& fn) {
        GameObject* own = &c.gameObject();
        GameObject* bodyObj = rb && &rb->gameObject() != own ? &rb->gameObject() : nullptr;
        for (GameObject* o : {own, bodyObj}) {
            if (!o || !o->alive() || (!ending && !o->activeInHierarchy())) continue;
            // The list as it was before the hooks.
            Snapshot<Component*, 16> comps{componentPointers(*o)};
            for (Component* comp : comps) {
                if (!comp->alive()) continue;
                bool hears = ending ? comp->awoken() && comp->enabled() : comp->isActiveAndEnabled();
                if (hears) fn(*comp);
            }
        }
    }
};

} // namespace fb
