#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/PhysicsMaterial.h"

#include <cstdint>
#include <memory>
#include <string>

class btCollisionShape;
class btCollisionObject;

namespace fb {

class Physics3DWorld;
class Rigidbody;

/// Base of the 3D colliders: a convex shape, solid or a trigger. A collider moves with the Rigidbody of its
/// object, else with the nearest ancestor's; with none it is fixed where its transform puts it (moving
/// that transform moves it).
///
/// Sizes are in the object's local units and follow the transform's lossy scale. A shape of zero size
/// (or one whose scale makes it zero) is left out of the world with a warning naming the object; it comes
/// back once its size is usable again.
///
/// Enabling, disabling or deactivating takes effect for queries at once and for contacts at the next step.
/// Disabled or inactive colliders are never found by queries.
class Collider3D : public Component {
public:
    Collider3D();
    /// Copies the settings only (instantiate).
    Collider3D(const Collider3D& o);
    ~Collider3D() override;

    /// A trigger reports overlaps (onTriggerEnter / onTriggerExit) and pushes nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t);
    /// Centre of the shape in the object's local units.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& m);
    void setFriction(float f) { setMaterial({f, material_.bounciness}); }
    void setBounciness(float b) { setMaterial({material_.friction, b}); }

    /// The body this collider moves with, or nullptr for a fixed collider (or one not in the world).
    /// Brings the world up to date first.
    Rigidbody* attachedRigidbody() const;
    /// In the world now: enabled, active and of a usable size. Brings the world up to date first.
    bool inWorld() const;
    /// Creation order, unique in the process.
    uint64_t id() const { return id_; }

    // --- For collider shapes (subclasses) ---
    /// Empty when the shape is usable under `scale` (the object's lossy scale); otherwise what is wrong,
    /// for the log ("radius 0").
    virtual std::string sizeProblem(Vec3 scale) const = 0;
    /// A new convex Bullet shape, centred on the collider's centre, at `scale`.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

protected:
    /// Subclasses call it after a shape field changed: the collider is rebuilt before the next step or
    /// query.
    void shapeChanged();
    /// "SphereCollider on \"Ball\"", for log lines.
    std::string who() const;

    void onEnable() override;
    void onDisable() override;
    /// Subclasses call this first from their own reflect().
    void reflect(Reflection& r) override;

private:
    friend class Physics3DWorld;
    friend class PhysicsShared;
    friend class ContactTracker3D;
    friend class Physics3D;

    bool trigger_ = false;
    Vec3 center_;
    PhysicsMaterial material_;

    // Runtime (owned by Physics3DWorld while registered)
    uint64_t id_;
    Physics3DWorld* world_ = nullptr;
    Rigidbody* rb_ = nullptr;                   ///< body it is attached to
    std::unique_ptr<btCollisionShape> shape_;   ///< null while the size is unusable
    std::unique_ptr<btCollisionObject> object_; ///< own object: fixed colliders and triggers
    bool objectAdded_ = false;
    Vec3 localPos_; ///< pose in the body's frame (attached colliders)
    Quat localRot_;
    bool dirty_ = true;
    bool built_ = false;
    uint64_t seenVersion_ = 0; ///< fixed: transform version; on a child object: version relative to the body
    Vec3 builtScale_;
    std::string lastProblem_;
};

} // namespace fb
