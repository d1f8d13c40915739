/*
 * Answers ray, segment, screen and sweep queries against the Bullet world. The ray forms end in
 * the first raycast, which syncs the scene, casts through ClosestRay and turns the nearest hit
 * into a RaycastHit; sweep does the same with a body's own shapes in place of a line. The
 * callbacks turn away unwanted objects before their shapes are tested and note which child of a
 * compound was hit, so that Physics3DWorld::colliderOf can name the exact collider. A zero
 * direction, a length of zero or less and a miss give an empty result.
 */
#include "engine/physics3d/Physics3D.h"

#include "engine/core/Engine.h"
#include "engine/physics3d/BulletConvert.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace fb {

namespace {

/// The nearest hit of a ray, with the child shape it hit.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), triggers(triggers) {
        // The group must be one that the world's masks let through; mask -1 then accepts objects
        // of every group. A body without solids is registered with group 0 and is still passed
        // over.
        m_collisionFilterGroup = Physics3DWorld::QueryGroup;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return Physics3DWorld::colliderOf(o, 0) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index in m_triangleIndex; a plain convex shape
        // gives no shape info, hence -1. Bullet reports only hits nearer than the best so far, so
        // the last child stored belongs to the final hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool triggers;
    int child = -1;
};

} // namespace

std::optional<RaycastHit> Physics3D::raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance,
                                             bool includeTriggers) {
    auto& world = engine.system<Physics3DWorld>();
    // The sync comes before reach, which reads the bounds of what is in the world now.
    world.syncTransforms();
    Vec3 d = direction.normalized();
    bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (d.sqrLength() == 0 || !finiteOrigin || std::isnan(maxDistance) || maxDistance <= 0)
        return std::nullopt;
    // "No limit" goes just past everything there is, which keeps Bullet's hit fractions precise.
    float len = std::isinf(maxDistance) ? world.reach(origin) : maxDistance;
    // reach gives 0 for an empty world, where there is nothing to cast at.
    if (len <= 0) return std::nullopt;
    btVector3 from(origin.x, origin.y, origin.z);
    Vec3 end = origin + d * len;
    btVector3 to(end.x, end.y, end.z);
    ClosestRay cb(from, to, includeTriggers);
    world.native().rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    Collider3D* c = Physics3DWorld::colliderOf(cb.m_collisionObject, cb.child);
    if (!c) return std::nullopt;
    RaycastHit h;
    h.collider = Ref<Collider3D>(c);
    h.gameObject = Ref<GameObject>(&c->gameObject());
    h.rigidbody = Ref<Rigidbody>(c->attachedRigidbody());
    h.point = toVec(cb.m_hitPointWorld);
    h.normal = toVec(cb.m_hitNormalWorld).normalized();
    // The fraction runs from 0 to 1 along the cast segment: 0.25 of a length of 8 is a distance of
    // 2.
    h.distance = static_cast<float>(cb.m_closestHitFraction) * len;
    return h;
}

std::optional<RaycastHit> Physics3D::raycast(Engine& engine, const Ray& ray, float maxDistance,
                                             bool includeTriggers) {
    return raycast(engine, ray.origin, ray.direction, maxDistance, includeTriggers);
}

std::optional<RaycastHit> Physics3D::linecast(Engine& engine, Vec3 from, Vec3 to, bool includeTriggers) {
    float len = Vec3::distance(from, to);
    // Written as a negation so that a NaN length is turned away as well as zero.
    if (!(len > 0)) return std::nullopt;
    return raycast(engine, from, to - from, len, includeTriggers);
}

std::optional<RaycastHit> Physics3D::screenRaycast(Engine& engine, Vec2 screen, bool includeTriggers) {
    Camera* cam = Camera::main(engine);
    if (!cam) return std::nullopt;
    return raycast(engine, cam->screenPointToRay(screen), NoLimit, includeTriggers);
}

std::optional<RaycastHit> Physics3D::sweep(const Rigidbody& rb, Vec3 direction, float distance,
                                           bool includeTriggers) {
    // Outside a world the body has no Bullet object to start from.
    if (!rb.world_ || !rb.body_) return std::nullopt;
    Physics3DWorld& world = *rb.world_;
    world.syncTransforms();
    Vec3 dir = direction.normalized();
    if (dir.sqrLength() == 0 || std::isnan(distance) || distance <= 0) return std::nullopt;
    const btTransform& bx = rb.body_->getWorldTransform();
    float len = std::isinf(distance) ? world.reach(toVec(bx.getOrigin())) : distance;
    if (len <= 0) return std::nullopt;

    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        // The zero vectors are only stored by the base; convexSweepTest gets the real start and
        // end.
        Closest(const Rigidbody& self, bool triggers)
            : ClosestConvexResultCallback({0, 0, 0}, {0, 0, 0}), self(self), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                return false;
            // The body's own shape and its own triggers are not in the way.
            Collider3D* c = Physics3DWorld::colliderOf(o, 0);
            return c && c->rb_ != &self;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const Rigidbody& self;
        bool triggers;
        int child = -1;
    };

    std::optional<RaycastHit> best;
    // Fractions do not exceed 1, so the first hit beats this start value.
    float bestFraction = 2;
    for (Collider3D* c : rb.solids_) {
        // convexSweepTest takes convex shapes only, and the cast to btConvexShape below relies on
        // this check.
        if (!c->shape_ || !c->shape_->isConvex()) continue;
        // The shape's world pose is the body's pose times the collider's local one. The end
        // differs only in position, so the sweep does not turn the shape.
        btTransform from = bx * btTransform(toBt(c->localRot_), toBt(c->localPos_));
        btTransform to = from;
        to.setOrigin(from.getOrigin() + toBt(dir * len));
        Closest cb(rb, includeTriggers);
        cb.m_collisionFilterGroup = Physics3DWorld::QueryGroup;
        cb.m_collisionFilterMask = -1;
        world.native().convexSweepTest(static_cast<const btConvexShape*>(c->shape_.get()), from, to, cb);
        // Each shape travels the same len, so fractions compare directly, and the smallest is how
        // far the whole body can go. On a tie the earlier solid's hit stays.
        if (!cb.hasHit() || cb.m_closestHitFraction >= bestFraction) continue;
        Collider3D* hit = Physics3DWorld::colliderOf(cb.m_hitCollisionObject, cb.child);
        if (!hit) continue;
        bestFraction = static_cast<float>(cb.m_closestHitFraction);
        RaycastHit h;
        h.collider = Ref<Collider3D>(hit);
        h.gameObject = Ref<GameObject>(&hit->gameObject());
        h.rigidbody = Ref<Rigidbody>(hit->rb_);
        h.point = toVec(cb.m_hitPointWorld);
        h.normal = toVec(cb.m_hitNormalWorld).normalized();
        h.distance = bestFraction * len;
        best = h;
    }
    return best;
}

} // namespace fb
