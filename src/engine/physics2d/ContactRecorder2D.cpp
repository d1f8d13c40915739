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

void ContactRecorder2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b || a == b) return;
    bool swapped = a->id() > b->id();
    auto key = swapped ? std::make_pair(b->id(), a->id()) : std::make_pair(a->id(), b->id());
    auto found = findPair(key);
    if (found == pairs_.end()) {
        pairs_.push_back({key, Pair{}});
        found = pairs_.end() - 1;
    }
    Pair& p = found->second;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    Vec2 point, normal;
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        if (n > 0) {
            b2Vec2 sum = wm.points[0];
            if (n > 1) sum = 0.5f * (wm.points[0] + wm.points[1]);
            point = toVec(sum);
        }
        normal = toVec(wm.normal);
    }
    p.point = point;
    p.normal = swapped ? -normal : normal;
    if (p.contacts++ > 0) return;
    p.trigger = trigger;
    p.serial = nextSerial_++;
    events_.push_back({trigger ? Kind::TriggerEnter : Kind::CollisionEnter, Ref<Collider2D>(a),
                       Ref<Collider2D>(b), toVec(fa->GetBody()->GetLinearVelocity()),
                       toVec(fb->GetBody()->GetLinearVelocity()), point, normal, p.serial});
}

void ContactRecorder2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b || a == b) return;
    bool swapped = a->id() > b->id();
    auto key = swapped ? std::make_pair(b->id(), a->id()) : std::make_pair(a->id(), b->id());
    auto it = findPair(key);
    // Box2D reports the end of every contact that began; one we never saw began before we listened.
    if (it == pairs_.end()) return;
    if (--it->second.contacts > 0) return;
    Pair p = it->second;
    *it = pairs_.back();
    pairs_.pop_back();
    events_.push_back({p.trigger ? Kind::TriggerExit : Kind::CollisionExit, Ref<Collider2D>(a),
                       Ref<Collider2D>(b), toVec(fa->GetBody()->GetLinearVelocity()),
                       toVec(fb->GetBody()->GetLinearVelocity()), p.point, swapped ? -p.normal : p.normal,
                       p.serial});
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
        return a && b && (!enter || (a->world_ == world && b->world_ == world));
    };
    if (!enter && ContactReceivers::takeOut(droppedEnters_, e.serial)) return;
    if (!refresh()) {
        if (enter) dropEnter(e.serial);
        return;
    }
    auto bodyOf = [](Collider2D& c) { return c.rb_; };
    if (e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit) {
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
