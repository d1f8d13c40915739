/*
 * Turns the contact points Bullet leaves after a step into enter and exit events, and later hands
 * these to the components on both sides. collect keeps the nearest point of each pair and merges
 * that sorted list with the pairs that were touching before; the differences become queued events.
 * deliver works through the queue afterwards, when hooks may already have removed colliders, so
 * deliverOne checks both sides again. A serial ties a trigger's exit to its enter, and
 * droppedEnters_ holds the serials whose exit must stay silent.
 */
#include "engine/physics3d/ContactTracker3D.h"

#include "engine/core/ContactReceivers.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/BulletConvert.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Collision3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace fb {

ContactTracker3D::ContactTracker3D() {
    // Room for a busy step, so that play does not grow the lists a frame at a time.
    touching_.reserve(64);
    next_.reserve(64);
    found_.reserve(128);
    events_.reserve(64);
    droppedEnters_.reserve(16);
}

void ContactTracker3D::collect(btDispatcher& d) {
    found_.clear();
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0, k = m->getNumContacts(); j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            float dist = static_cast<float>(pt.getDistance());
            if (dist > ExitSlop) continue;
            Collider3D* a = Physics3DWorld::colliderOf(o0, pt.m_index0);
            Collider3D* b = Physics3DWorld::colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            Vec3 point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            Vec3 n01 = -toVec(pt.m_normalWorldOnB); // from body 0 towards body 1
            // Putting the lower id first gives a pair one key whichever way round Bullet reports
            // it. Swapping the sides means flipping the normal, so that it still points from a to
            // b.
            if (a->id() < b->id())
                found_.push_back({a->id(), b->id(), a, b, dist, point, n01});
            else
                found_.push_back({b->id(), a->id(), b, a, dist, point, -n01});
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        if (x.lo != y.lo) return x.lo < y.lo;
        if (x.hi != y.hi) return x.hi < y.hi;
        return x.distance < y.distance;
    });
    // The sort put a pair's nearest point first and unique keeps the first, so points at 0.004 and
    // -0.002 (overlapping) leave -0.002.
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Found& x, const Found& y) { return x.lo == y.lo && x.hi == y.hi; }),
                 found_.end());

    auto velocityOf = [](Collider3D* c) { return c->rb_ ? c->rb_->preVelocity_ : Vec3{}; };
    std::vector<Touch>& next = next_;
    next.clear();
    size_t i = 0, j = 0;
    auto ended = [&](const Touch& t) {
        if (!t.trigger) return;
        Collider3D* a = t.a.get();
        Collider3D* b = t.b.get();
        events_.push_back({Kind::TriggerExit,
                           t.a,
                           t.b,
                           a ? velocityOf(a) : Vec3{},
                           b ? velocityOf(b) : Vec3{},
                           {},
                           {},
                           t.serial});
    };
    auto began = [&](const Found& f) {
        // A pair at 0.01 lies between the two slops: if new, it is left out of next and looked at
        // again next step; if already touching, it takes the merge's equal-key branch and stays.
        if (f.distance > EnterSlop) return;
        bool trigger = f.a->trigger_ || f.b->trigger_;
        uint64_t serial = nextSerial_++;
        Ref<Collider3D> a(f.a), b(f.b);
        next.push_back({f.lo, f.hi, a, b, trigger, serial});
        events_.push_back({trigger ? Kind::TriggerEnter : Kind::CollisionEnter, a, b, velocityOf(f.a),
                           velocityOf(f.b), f.point, f.normal, serial});
    };
    // Both lists are sorted by (lo, hi), so one walk settles them: a key only in touching_ has
    // ended, a key only in found_ may begin, and a key in both goes on with its old serial and
    // trigger flag. Pairs enter next in that same order, which the next step's walk relies on.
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
    touching_.swap(next);
}

void ContactTracker3D::dropEvents() {
    for (auto& e : events_)
        if (e.kind == Kind::TriggerEnter) droppedEnters_.push_back(e.serial); // only triggers have exits
    events_.clear();
}

void ContactTracker3D::deliver(const Physics3DWorld* world) {
    ContactReceivers::drain(events_, "Physics3DWorld", [&](size_t i) { deliverOne(i, world); });
}

void ContactTracker3D::deliverOne(size_t index, const Physics3DWorld* world) {
    Event e = events_[index]; // hooks may grow the queue
    bool enter = e.kind != Kind::TriggerExit;
    if (!enter && ContactReceivers::takeOut(droppedEnters_, e.serial)) return;
    Collider3D* a = nullptr;
    Collider3D* b = nullptr;
    // Hooks of the first side may have taken either collider away.
    auto refresh = [&] {
        a = e.a.get();
        b = e.b.get();
        // An enter needs both colliders still in this world. An exit only needs both to exist,
        // because leaving the world is itself a cause of exits.
        return a && b && (!enter || (a->world_ == world && b->world_ == world));
    };
    if (!refresh()) {
        if (e.kind == Kind::TriggerEnter) droppedEnters_.push_back(e.serial);
        return;
    }
    auto bodyOf = [](Collider3D& c) { return c.rb_; };
    if (e.kind == Kind::CollisionEnter) {
        // Both views are built before a hook runs, so the first side's hooks cannot change what
        // the second side is told. The stored normal runs from a to b; a's view needs it pointing
        // from b, hence the minus.
        auto forA = ContactReceivers::collisionFor<Collision3D>(*a, *b, b->rb_, e.velocityA, e.velocityB,
                                                                e.point, -e.normal);
        auto forB = ContactReceivers::collisionFor<Collision3D>(*b, *a, a->rb_, e.velocityB, e.velocityA,
                                                                e.point, e.normal);
        ContactReceivers::toBothSides(true, a, b, bodyOf, refresh, [&](Component& c, bool first) {
            c.onCollisionEnter(first ? forA : forB);
        });
        return;
    }
    ContactReceivers::triggerToBothSides(enter, a, b, bodyOf, refresh, &Component::onTriggerEnter,
                                         &Component::onTriggerExit);
}

} // namespace fb
