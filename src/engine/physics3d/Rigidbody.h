#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace fb {

class Collider3D;
class Physics3DWorld;

/// Axes a body may not move along or turn about (world axes). Combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool hasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

enum class ForceMode {
    Force,          ///< newtons, integrated over the next physics step
    Acceleration,   ///< units/s², over the next step, whatever the mass
    Impulse,        ///< an instant change of momentum: velocity changes by impulse / mass at once
    VelocityChange, ///< an instant change of velocity, whatever the mass
};

/// A 3D rigid body on Bullet. Colliders on the same object, and on descendants without a body of their
/// own, move with it; its centre of mass is the object's origin.
///
/// Drag: each physics step, before forces and contacts, the velocity is multiplied by
///     1 / (1 + drag × Δt)            (Δt = 0.02 s)
/// and the angular velocity by 1 / (1 + angularDrag × Δt). So drag 2 takes 3.85 % of the speed per
/// step; drag 0 keeps it.
///
/// Pose: while simulated, the body drives its object's transform after every step; writing the transform
/// (or an ancestor's) teleports the body before the next step or query, keeping its velocity. A
/// deactivated object (or a disabled Rigidbody) leaves the world and comes back at its transform, at rest.
/// A kinematic body moves only by its velocity and its transform, and is never pushed.
///
/// Rest: Physics3DWorld stops a slow dynamic body dead (velocity exactly zero). Units: velocities in units
/// per second, angular velocity in radians per second about each world axis.
///
/// Bad input (non-positive or non-finite mass, non-finite velocity, force or impulse, negative drag) is
/// rejected with a warning naming the object; the previous value stays.
class Rigidbody : public Component {
    FB_COMPONENT(Rigidbody)
public:
    Rigidbody();
    /// Copies the settings only (instantiate).
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    // --- Settings ---
    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    /// Whether the world's gravity pulls this body (the world has none by default).
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);
    RigidbodyConstraints constraints() const { return constraints_; }
    /// Frozen axes keep their coordinate or angle exactly; the frozen parts of the velocity are zeroed.
    void setConstraints(RigidbodyConstraints c);
    /// Continuous collision for fast, small bodies (the ball), so they do not pass through thin posts.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    // --- State ---
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    float speed() const { return velocity().length(); }
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radPerSecond);
    Vec3 position() const;
    Quat rotation() const;

    /// Frozen axes are ignored. Forces act during the next step only.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// Whether moving this body's solid colliders along `direction` (any length but zero) for `distance`
    /// would hit something, and the first hit. Its own colliders do not count. Triggers count when asked.
    std::optional<RaycastHit> sweepTest(Vec3 direction,
                                        float distance = std::numeric_limits<float>::infinity(),
                                        bool includeTriggers = false) const;

    /// Stopped by the rest rule (velocity exactly zero), or not simulated.
    bool isSleeping() const;
    void wakeUp();
    /// Stops the body dead.
    void sleep();
    bool simulated() const { return body_ != nullptr; }
    /// The Bullet body while simulated (advanced use: tests, benchmarks).
    btRigidBody* nativeBody() const { return body_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void reflect(Reflection& r) override;

private:
    friend class Physics3DWorld;
    friend class PhysicsShared;
    friend class ContactTracker3D;
    friend class Physics3D;
    std::string who() const;
    bool finite(Vec3 v, const char* what) const;
    /// PhysicsShared::accept, the body's name made only for a rejected value: games set drag every frame.
    bool accept(const char* name, float value, float current, bool zeroAllowed) const;
    Vec3 constrainedLinear(Vec3 v) const;
    Vec3 constrainedAngular(Vec3 w) const;
    /// Pushes mass, factors and flags into the Bullet body.
    void applySettings();
    void refreshMirror();

    // Settings
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Runtime (owned by Physics3DWorld while simulated)
    Physics3DWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider3D*> colliders_; ///< attached colliders, earliest first
    std::vector<Collider3D*> solids_;    ///< the solid ones in the body's shape, by child index
    bool shapeDirty_ = true;
    bool inBullet_ = false;    ///< added to the Bullet world
    uint64_t seenVersion_ = 0; ///< transform version after our own last write
    Vec3 writtenPos_;          ///< the transform's pose as read back after that write
    Quat writtenRot_;
    Vec3 bodyPos_; ///< the Bullet pose at that write
    Quat bodyRot_;
    /// Bullet's world transform (a btTransform's bytes) as the last step left it, once bodyPos_ and
    /// bodyRot_ were brought up to it; cleared by anything else that sets them.
    alignas(16) unsigned char stepPose_[64] = {};
    bool stepPoseKnown_ = false;
    Vec3 preVelocity_; ///< velocity when the step began (contacts report it)
    float restTimer_ = 0;
    bool pushed_ = false;
    bool resting_ = false;
    Vec3 pendingVelocity_, pendingAngular_;
    Vec3 kinematicVelocity_, kinematicAngular_; ///< what a kinematic body moves by

    // Inspectable mirrors, refreshed after every step and every set.
    Vec3 velocityShown_, angularVelocityShown_;
    float speedShown_ = 0;
    bool sleepingShown_ = true;
};

} // namespace fb
