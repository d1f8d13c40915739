#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Snapshot.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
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

    /// Hands an enter (to forEach's listeners) or an exit (to forEachEnding's) to the side of `a` and then to
    /// the side of `b`, as `hook(Component&, bool firstSide)`; `bodyOf(collider)` names a side's body.
    /// `live()` re-reads both pointers after the first side's hooks, which may have taken either collider
    /// away; the second side hears only while it answers true.
    template <class Collider, class BodyOf, class Live, class Hook>
    static void toBothSides(bool enter, Collider*& a, Collider*& b, BodyOf&& bodyOf, Live&& live,
                            Hook&& hook) {
        auto side = [&](Collider& self, bool first) {
            auto fn = [&](Component& c) { hook(c, first); };
            if (enter)
                forEach(self, bodyOf(self), fn);
            else
                forEachEnding(self, bodyOf(self), fn);
        };
        side(*a, true);
        if (!live()) return;
        side(*b, false);
    }

    /// toBothSides for a trigger event: each side's components hear `onEnter` or `onExit` (a Component
    /// member) with the other side's collider.
    template <class Collider, class BodyOf, class Live>
    static void triggerToBothSides(bool enter, Collider*& a, Collider*& b, BodyOf&& bodyOf, Live&& live,
                                   void (Component::*onEnter)(Collider&),
                                   void (Component::*onExit)(Collider&)) {
        auto hook = enter ? onEnter : onExit;
        toBothSides(enter, a, b, bodyOf, live, [&](Component& c, bool first) { (c.*hook)(first ? *b : *a); });
    }

    /// Hooks may keep a queue growing (a hook that keeps re-enabling colliders); past this many events in
    /// one delivery the rest waits for the next step.
    static constexpr size_t MaxEventsPerDelivery = 10000;

    /// Hands the queued events out in order as `deliverOne(index)` and takes the delivered ones off the
    /// front. Hooks may add events meanwhile (the queue may reallocate: `deliverOne` copies its event
    /// first); past MaxEventsPerDelivery the rest wait, with a warning naming `world`.
    template <class Event, class Fn>
    static void drain(std::vector<Event>& queue, const char* world, Fn&& deliverOne) {
        size_t i = 0;
        for (; i < queue.size(); ++i) {
            if (i == MaxEventsPerDelivery) {
                Log::warn(std::string(world) +
                          ": contact hooks keep producing contacts; the rest wait for the next step");
                break;
            }
            deliverOne(i);
        }
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i));
    }

    /// Takes `serial` out of `list` (order is not kept); whether it was there.
    static bool takeOut(std::vector<uint64_t>& list, uint64_t serial) {
        auto it = std::find(list.begin(), list.end(), serial);
        if (it == list.end()) return false;
        *it = list.back();
        list.pop_back();
        return true;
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
