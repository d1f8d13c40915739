#pragma once
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fb {

class GameObject;

/// Position, rotation and scale of a game object, relative to its parent (the hierarchy itself lives in
/// GameObject). World values (matrix, its inverse, rotation, scale) are computed through the parent chain
/// when first read and kept until this transform or an ancestor is written or the object is reparented;
/// the kept values are exactly what a fresh computation gives.
/// Every write of a new value bumps a change counter that physics bodies read to tell a teleport from their
/// own motion.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    /// Writing the value a transform already holds (the same bits) changes nothing: no version bump,
    /// the kept world values stay.
    void setLocalPosition(const Vec3& p) {
        if (sameBits(p, localPos_)) return;
        localPos_ = p;
        changed();
    }
    void setLocalRotation(const Quat& q) {
        const Quat n = q.normalized();
        if (sameBits(n, localRot_)) return;
        localRot_ = n;
        changed();
    }
    void setLocalScale(const Vec3& s) {
        if (sameBits(s, localScale_)) return;
        localScale_ = s;
        changed();
    }
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
    /// Product of the scales up the chain (ignores rotation shear).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    /// Rotates by Euler degrees about the object's own axes.
    void rotate(const Vec3& eulerDeg) { setLocalRotation(localRot_ * Quat::euler(eulerDeg)); }
    /// Turns forward (+Z) towards a world point.
    void lookAt(const Vec3& target, const Vec3& up = {0, 1, 0});

    const Mat4& localToWorld() const;
    const Mat4& worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(const Vec3& world) const { return worldToLocal().transformPoint(world); }

    GameObject& gameObject() const { return *owner_; }
    /// The parent's transform, or nullptr at a root.
    Transform* parent() const;
    /// Changes with every write of this transform or, through version(), any ancestor's.
    uint64_t version() const;

    /// Forgets the kept world values of this transform and its subtree. The hierarchy calls it when the
    /// object changes parent; local writes call it by themselves.
    void invalidateWorld();

private:
    /// Bitwise, so that -0 over 0 (or a NaN) is still written as given.
    template <class V> static bool sameBits(const V& a, const V& b) {
        static_assert(std::is_trivially_copyable_v<V>);
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    enum Kept : uint8_t { KeptMatrix = 1, KeptInverse = 2, KeptRotation = 4, KeptScale = 8 };
    void changed() {
        ++version_;
        invalidateWorld();
    }

    GameObject* owner_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    /// Which world values are kept. A kept value of a child implies the same kept value of its parent, so
    /// a transform with nothing kept has a subtree with nothing kept, and invalidation stops there.
    mutable uint8_t kept_ = 0;
    mutable Mat4 world_;
    mutable Mat4 worldInverse_;
    mutable Quat worldRotation_;
    mutable Vec3 lossyScale_{1, 1, 1};
};

} // namespace fb
