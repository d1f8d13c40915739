/*
 * Derives world position, rotation and scale from local values by asking the parent chain, and
 * turns world writes back into the parent's space before storing them locally. Reads fill the kept
 * values on the way up to the root. Writes and reparenting clear them downwards, so the next read
 * computes them afresh.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace fb {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

uint64_t Transform::version() const {
    uint64_t v = version_;
    // Counters only grow, so a write anywhere on the chain raises the sum: 3 here plus 5 above
    // gives 8, and one parent write makes it 9.
    for (const Transform* p = parent(); p; p = p->parent())
        v += p->version_;
    return v;
}

void Transform::invalidateWorld() {
    if (kept_ == 0) return;
    kept_ = 0;
    for (auto& child : owner_->children())
        child->transform().invalidateWorld();
}

const Mat4& Transform::localToWorld() const {
    if (!(kept_ & KeptMatrix)) {
        Mat4 local = Mat4::trs(localPos_, localRot_, localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorld() * local : local;
        kept_ |= KeptMatrix;
    }
    return world_;
}

const Mat4& Transform::worldToLocal() const {
    if (!(kept_ & KeptInverse)) {
        worldInverse_ = localToWorld().inverse();
        kept_ |= KeptInverse;
    }
    return worldInverse_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // Needs only the parent's matrix, so reading a position leaves this transform's own matrix
    // unbuilt.
    return p ? p->localToWorld().transformPoint(localPos_) : localPos_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->worldToLocal().transformPoint(world) : world);
}

Quat Transform::rotation() const {
    if (!(kept_ & KeptRotation)) {
        const Transform* p = parent();
        worldRotation_ = p ? (p->rotation() * localRot_).normalized() : localRot_;
        kept_ |= KeptRotation;
    }
    return worldRotation_;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    if (!(kept_ & KeptScale)) {
        const Transform* p = parent();
        lossyScale_ = p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
        kept_ |= KeptScale;
    }
    return lossyScale_;
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at this exact position gives no direction, so the rotation stays as it was.
    if (d.sqrLength() > 0) setRotation(Quat::lookRotation(d, up));
}

} // namespace fb
