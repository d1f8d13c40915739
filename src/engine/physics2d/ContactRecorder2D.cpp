#include "engine/physics2d/ContactRecorder2D.h"

#include "engine/physics2d/Collider2D.h"

namespace fb {

namespace {
Vec2 toVec(const b2Vec2& v) { return {v.x, v.y}; }
} // namespace

void ContactRecorder2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b || a == b) return;
    bool swapped = a->id() > b->id();
    auto key = swapped ? std::make_pair(b->id(), a->id()) : std::make_pair(a->id(), b->id());
    Pair& p = pairs_[key];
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
    events_.push_back({trigger ? Kind::TriggerEnter : Kind::CollisionEnter, Ref<Collider2D>(a), Ref<Collider2D>(b),
                       toVec(fa->GetBody()->GetLinearVelocity()), toVec(fb->GetBody()->GetLinearVelocity()), point,
                       normal, p.serial});
}

void ContactRecorder2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b || a == b) return;
    bool swapped = a->id() > b->id();
    auto key = swapped ? std::make_pair(b->id(), a->id()) : std::make_pair(a->id(), b->id());
    auto it = pairs_.find(key);
    // Box2D reports the end of every contact that began; one we never saw began before we listened.
    if (it == pairs_.end()) return;
    if (--it->second.contacts > 0) return;
    Pair p = it->second;
    pairs_.erase(it);
    events_.push_back({p.trigger ? Kind::TriggerExit : Kind::CollisionExit, Ref<Collider2D>(a), Ref<Collider2D>(b),
                       toVec(fa->GetBody()->GetLinearVelocity()), toVec(fb->GetBody()->GetLinearVelocity()), p.point,
                       swapped ? -p.normal : p.normal, p.serial});
}

std::vector<uint64_t> ContactRecorder2D::dropEvents() {
    std::vector<uint64_t> enters;
    for (auto& e : events_)
        if (e.kind == Kind::CollisionEnter || e.kind == Kind::TriggerEnter) enters.push_back(e.serial);
    events_.clear();
    return enters;
}

} // namespace fb
