/*
 * Answers point, circle and ray queries by giving Box2D a callback and mapping the fixtures it
 * reports back to their colliders. Each query syncs the world with the scene before it checks its
 * arguments, and unusable arguments give an empty result. Overlap results are sorted, points by
 * object z and then id, circles by id, because the order in which Box2D reports fixtures depends
 * on its internal tree.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactRecorder2D.h"
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace fb {

namespace {

/// Collects the colliders of fixtures passing a test, once each.
class Gather : public b2QueryCallback {
public:
    template <class Test> Gather(bool triggers, Test test) : triggers_(triggers), test_(std::move(test)) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!triggers_ && f->IsSensor()) return true;
        Collider2D* c = ContactRecorder2D::colliderOf(f);
        // The geometric test comes last, so a collider already found through another fixture is
        // not tested again.
        if (c && std::find(found.begin(), found.end(), c) == found.end() && test_(f)) found.push_back(c);
        return true;
    }
    std::vector<Collider2D*> found;

private:
    bool triggers_;
    std::function<bool(b2Fixture*)> test_;
};

// Finds the nearest hit through what it returns to Box2D: -1 ignores the fixture and goes on,
// while a fraction clips the ray there. After a hit at 0.4 of the ray, one at 0.7 is no longer
// reported, so a later report can replace the stored hit without comparing distances.
class FirstHit : public b2RayCastCallback {
public:
    explicit FirstHit(bool triggers) : triggers_(triggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!triggers_ && f->IsSensor()) return -1;
        Collider2D* c = ContactRecorder2D::colliderOf(f);
        if (!c) return -1;
        // Equal fractions (a point where two colliders meet) go to the earlier collider.
        if (hit && fraction == best && c->id() > hit->id()) return fraction;
        hit = c;
        best = fraction;
        at = {point.x, point.y};
        n = {normal.x, normal.y};
        return fraction;
    }
    Collider2D* hit = nullptr;
    float best = 1;
    Vec2 at, n;

private:
    bool triggers_;
};

// Equal z falls back to the id, so the order does not depend on how Box2D found the colliders.
void preferOrder(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->id() < b->id();
    });
}

} // namespace

std::vector<Collider2D*> Physics2D::overlapPointAll(Engine& engine, Vec2 p, bool includeTriggers) {
    auto& world = engine.system<Physics2DWorld>();
    world.syncTransforms();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    b2Vec2 q(p.x, p.y);
    // Box2D's point test is false for edge shapes, which have no inside, so an edge collider is
    // not found by a point.
    Gather g(includeTriggers, [q](b2Fixture* f) { return f->TestPoint(q); });
    b2AABB box;
    // The box only selects candidates and needs some width around the point; TestPoint decides.
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    world.native().QueryAABB(&g, box);
    preferOrder(g.found);
    return g.found;
}

Collider2D* Physics2D::overlapPoint(Engine& engine, Vec2 p, bool includeTriggers) {
    auto all = overlapPointAll(engine, p, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::overlapCircle(Engine& engine, Vec2 centre, float radius,
                                                  bool includeTriggers) {
    auto& world = engine.system<Physics2DWorld>();
    world.syncTransforms();
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius) || radius <= 0)
        return {};
    // The probe stays centred on its own origin; the transform below carries it to the query
    // centre.
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform at(b2Vec2(centre.x, centre.y), b2Rot(0));
    Gather g(includeTriggers, [&](b2Fixture* f) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(f->GetShape(), i, &probe, 0, f->GetBody()->GetTransform(), at)) return true;
        return false;
    });
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    world.native().QueryAABB(&g, box);
    std::sort(g.found.begin(), g.found.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    return g.found;
}

std::optional<RaycastHit2D> Physics2D::raycast(Engine& engine, Vec2 origin, Vec2 direction, float distance,
                                               bool includeTriggers) {
    auto& world = engine.system<Physics2DWorld>();
    world.syncTransforms();
    Vec2 d = direction.normalized();
    if (d.sqrLength() == 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance) ||
        distance <= 0)
        return std::nullopt;
    if (std::isinf(distance)) {
        // Box2D needs an end point: go past the far side of everything in the world.
        float reach = 1;
        for (b2Body* b = world.native().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    // The farthest corner counts, plus 1 so that the ray ends beyond it. From the
                    // origin, with (3, 4) as the farthest corner, the reach is 5 + 1 = 6.
                    const b2AABB& box = f->GetAABB(i);
                    for (b2Vec2 c :
                         {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                          b2Vec2(box.upperBound.x, box.lowerBound.y)})
                        reach = std::max(reach, (c - b2Vec2(origin.x, origin.y)).Length() + 1);
                }
        distance = reach;
    }
    FirstHit cb(includeTriggers);
    Vec2 end = origin + d * distance;
    // Box2D reports no hit for a circle or polygon that already contains the start of the ray.
    world.native().RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    if (!cb.hit) return std::nullopt;
    RaycastHit2D h;
    h.collider = Ref<Collider2D>(cb.hit);
    h.point = cb.at;
    h.normal = cb.n;
    // The fraction is of the length actually cast: 0.5 of a reach of 6 gives a distance of 3, also
    // when the caller asked for infinity.
    h.distance = cb.best * distance;
    return h;
}

} // namespace fb
