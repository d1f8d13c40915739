#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace fb {

class Collider2D;
class Physics2DWorld;

enum class RigidbodyType2D {
    Dynamic,   ///< moved by forces, impulses and contacts
    Kinematic, ///< moves only by its velocity (or by its transform); pushes dynamic bodies, is never pushed
    Static,    ///< never moves by itself
};

/// Axes a body may not move along or turn about. Combine with |.
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool hasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(c)) == static_cast<uint8_t>(c);
}

enum class ForceMode2D {
    Force,   ///< newtons, integrated over the next physics step
    Impulse, ///< an instant change of momentum (velocity changes by impulse / mass at once)
};

/// A 2D rigid body on Box2D. Colliders on the same object, and on descendants that have no body of their
/// own, move with it. Units: world units are metres, velocities units per second, angles degrees
/// (angular velocity in degrees per second), mass kilograms.
///
/// Pose: while simulated, the body drives its object's transform after every step. Writing the transform
/// (position, rotation, or any ancestor's) teleports the body before the next step or query; its velocity
/// is kept. A deactivated object (or a disabled Rigidbody2D) leaves the world; it comes back at its
/// transform, at rest.
///
/// Rest: Physics2DWorld stops a slow dynamic body dead, so a body at rest reports a speed of exactly zero
/// by itself. A deactivated body also reports zero.
///
/// Bad input (non-positive or non-finite mass, non-finite velocity, force or impulse, negative drag) is
/// rejected with a warning naming the object; the previous value stays.
class Rigidbody2D : public Component {
    FB_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    /// Copies the settings only (instantiate): the copy gets its own Box2D body when enabled.
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    // --- Settings ---
    float mass() const { return mass_; }
    /// Kilograms, above zero. Shared over the colliders by their area; triggers carry none.
    void setMass(float kg);
    /// Linear damping: each step velocity is multiplied by 1 / (1 + linearDrag * 0.02).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    /// Multiplies the world's gravity for this body (the world has none by default).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    /// true: Kinematic; false: Dynamic.
    void setKinematic(bool k);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    /// A frozen position axis keeps its coordinate; a frozen rotation stops turning. Frozen on both axes
    /// the body stands like a wall to whatever hits it; frozen on one axis, contacts along that axis still
    /// see the body's own mass before it is put back. Setting constraints zeroes the frozen parts of the
    /// velocity.
    void setConstraints(RigidbodyConstraints2D c);
    bool freezeRotation() const {
        return hasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation);
    }
    void setFreezeRotation(bool f);
    /// Continuous collision against other moving bodies, for fast small bodies (costs more).
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    // --- State ---
    /// Units per second; zero while the body is not simulated.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float speed() const { return velocity().length(); }
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degPerSecond);
    /// Where the body is now (its transform when not simulated).
    Vec2 position() const;
    /// Degrees, counter-clockwise.
    float rotation() const;

    /// Force (mode Force) acts during the next step only; an impulse changes the velocity at once.
    /// Frozen axes are ignored. Wakes a resting body.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Newton-metres (Force) or an angular impulse (Impulse), counter-clockwise.
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// Resting: stopped by the world's rest rule or by Box2D, or not simulated.
    bool isSleeping() const;
    void wakeUp();
    /// Stops the body dead and lets it rest.
    void sleep();
    /// In the world now (enabled and active).
    bool simulated() const { return body_ != nullptr; }
    /// The Box2D body while simulated (advanced use: tests, benchmarks).
    b2Body* nativeBody() const { return body_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void reflect(Reflection& r) override;

private:
    friend class Physics2DWorld;
    friend class PhysicsShared;
    std::string who() const;
    bool finite(Vec2 v, const char* what) const;
    Vec2 constrained(Vec2 v) const;
    /// Pushes every setting into the Box2D body (after creation and after any change).
    void applySettings();
    void applyMass();
    void refreshMirror();

    // Settings
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    bool continuous_ = false;

    // Runtime (owned by Physics2DWorld while simulated)
    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_; ///< colliders whose fixtures sit on this body
    uint64_t seenVersion_ = 0;           ///< transform version after our own last write
    Vec2 writtenPos_;                    ///< the transform's pose as read back after that write
    Quat writtenRot_;
    Vec2 bodyPos_; ///< the Box2D pose at that write
    float bodyAngle_ = 0;
    Vec2 frozenAt_;        ///< the coordinates kept on frozen axes
    float restTimer_ = 0;  ///< seconds spent below the rest speeds
    bool pushed_ = false;  ///< a force or torque was added since the last step
    Vec2 pendingVelocity_; ///< velocity set while not simulated, applied when the body enters
    float pendingAngular_ = 0;

    // Inspectable mirrors of the simulation state, refreshed after every step and every set.
    Vec2 velocityShown_;
    float angularVelocityShown_ = 0;
    float speedShown_ = 0;
    bool sleepingShown_ = true;
    bool kinematicShown_ = false;
};

} // namespace fb
