/*
 * Reduces Box2D's contact callbacks to one enter and one exit per pair of colliders and hands them
 * to both sides later. BeginContact and EndContact count the contacts of a pair in pairs_ and
 * queue an event at the first and the last; deliver then drains the queue through deliverOne. An
 * enter and its exit share a serial, and droppedEnters_ remembers the serials of enters that were
 * discarded, so that their exits are discarded too.
 */
#include "engine/physics2d/ContactRecorder2D.h"

#include "engine/core/ContactReceivers.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>

namespace fb {

std::vector<std::pair<ContactRecorder2D::Key, ContactRecorder2D::Pair>>::iterator
ContactRecorder2D::findPair(const Key& k) {
    return std::find_if(pairs_.begin(), pairs_.end(), [&k](const auto& p) { return p.first == k; });
}

void ContactRecorder2D::dropEnter(uint64_t serial) {
    if (std::find(droppedEnters_.begin(), droppedEnters_.end(), serial) == droppedEnters_.end())
        droppedEnters_.push_back(serial);
}

bool ContactRecorder2D::sidesOf(b2Contact* contact, Sides& out) {
    out.fa = contact->GetFixtureA();
    out.fb = contact->GetFixtureB();
    out.a = colliderOf(out.fa);
    out.b = colliderOf(out.fb);
    if (!out.a || !out.b || out.a == out.b) return false;
    // The key puts the lower id first, so a pair finds the same entry whichever way round Box2D
    // lists the fixtures.
    out.swapped = out.a->id() > out.b->id();
    out.key =
        out.swapped ? std::make_pair(out.b->id(), out.a->id()) : std::make_pair(out.a->id(), out.b->id());
    return true;
}

void ContactRecorder2D::queue(Kind kind, const Sides& s, Vec2 point, Vec2 normal, uint64_t serial) {
    // Velocities are copied now because the solver will have changed them by the time the event is
    // delivered.
    events_.push_back({kind, Ref<Collider2D>(s.a), Ref<Collider2D>(s.b),
                       toVec(s.fa->GetBody()->GetLinearVelocity()),
                       toVec(s.fb->GetBody()->GetLinearVelocity()), point, normal, serial});
}

void ContactRecorder2D::BeginContact(b2Contact* contact) {
    Sides s;
    if (!sidesOf(contact, s)) return;
    auto found = findPair(s.key);
    if (found == pairs_.end()) {
        pairs_.push_back({s.key, Pair{}});
        // push_back may move the storage, so the iterator is taken afresh.
        found = pairs_.end() - 1;
    }
    Pair& p = found->second;
    bool trigger = s.fa->IsSensor() || s.fb->IsSensor();
    Vec2 point, normal;
    // Box2D computes no manifold for sensors, so a trigger keeps the default point and normal.
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        if (n > 0) {
            b2Vec2 sum = wm.points[0];
            // Two contact points give their midpoint: (1, 0) and (1, 2) make (1, 1).
            if (n > 1) sum = 0.5f * (wm.points[0] + wm.points[1]);
            point = toVec(sum);
        }
        normal = toVec(wm.normal);
    }
    p.point = point;
    // Box2D's normal runs from fixture A to B. It is stored running from the lower id to the
    // higher, since a later contact of the pair may list the two the other way round; EndContact
    // flips it back to suit its own contact.
    p.normal = s.swapped ? -normal : normal;
    // Further contacts of a touching pair refresh the point and normal but queue nothing; trigger
    // and serial stay those of the first.
    if (p.contacts++ > 0) return;
    p.trigger = trigger;
    p.serial = nextSerial_++;
    queue(trigger ? Kind::TriggerEnter : Kind::CollisionEnter, s, point, normal, p.serial);
}

void ContactRecorder2D::EndContact(b2Contact* contact) {
    Sides s;
    if (!sidesOf(contact, s)) return;
    auto it = findPair(s.key);
    // Box2D reports the end of every contact that began; one we never saw began before we listened.
    if (it == pairs_.end()) return;
    // The pair still touches through another contact, so its exit has to wait.
    if (--it->second.contacts > 0) return;
    // Copied first, because the last entry is about to overwrite this one; the order of pairs_
    // carries no meaning.
    Pair p = it->second;
    *it = pairs_.back();
    pairs_.pop_back();
    queue(p.trigger ? Kind::TriggerExit : Kind::CollisionExit, s, p.point, s.swapped ? -p.normal : p.normal,
          p.serial);
}

void ContactRecorder2D::dropEvents() {
    for (auto& e : events_)
        if (e.kind == Kind::CollisionEnter || e.kind == Kind::TriggerEnter) dropEnter(e.serial);
    events_.clear();
}

void ContactRecorder2D::deliver(const Physics2DWorld* world) {
    ContactReceivers::drain(events_, "Physics2DWorld", [&](size_t i) { deliverOne(i, world); });
}

void ContactRecorder2D::deliverOne(size_t index, const Physics2DWorld* world) {
    Event e = events_[index]; // hooks may grow the queue
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool enter = e.kind == Kind::CollisionEnter || e.kind == Kind::TriggerEnter;
    // An enter whose collider left the world since (taken by an earlier hook) is dropped.
    // Hooks of the first side may have taken either collider away.
    auto refresh = [&] {
        a = e.a.get();
        b = e.b.get();
        // An exit needs just two living colliders, so it still arrives after one was disabled; an
        // enter needs both in this world.
        return a && b && (!enter || (a->world_ == world && b->world_ == world));
    };
    // Keeps a receiver from seeing an exit for an enter it was not given.
    if (!enter && ContactReceivers::takeOut(droppedEnters_, e.serial)) return;
    if (!refresh()) {
        if (enter) dropEnter(e.serial);
        return;
    }
    auto bodyOf = [](Collider2D& c) { return c.rb_; };
    if (e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit) {
        // Both views are built before any hook runs. The queued normal points from a to b, so it
        // is negated for a, whose "other" is b, and used as it stands for b; the velocities swap
        // places likewise.
        auto forA = ContactReceivers::collisionFor<Collision2D>(*a, *b, b->rb_, e.velocityA, e.velocityB,
                                                                e.point, -e.normal);
        auto forB = ContactReceivers::collisionFor<Collision2D>(*b, *a, a->rb_, e.velocityB, e.velocityA,
                                                                e.point, e.normal);
        ContactReceivers::toBothSides(enter, a, b, bodyOf, refresh, [&](Component& c, bool first) {
            const Collision2D& col = first ? forA : forB;
            if (enter)
                c.onCollisionEnter2D(col);
            else
                c.onCollisionExit2D(col);
        });
        return;
    }
    ContactReceivers::triggerToBothSides(enter, a, b, bodyOf, refresh, &Component::onTriggerEnter2D,
                                         &Component::onTriggerExit2D);
}

} // namespace fb
