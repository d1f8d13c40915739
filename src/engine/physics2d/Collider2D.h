#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace fb {

class Physics2DWorld;
class Rigidbody2D;

/// Base of the 2D colliders: a shape in the object's XY plane, solid or a trigger. The collider moves with
/// the Rigidbody2D of its object, else with the nearest ancestor's; with none it is fixed where its
/// transform puts it (moving that transform moves it).
///
/// Shape sizes are in the object's local units and follow the transform's lossy scale. A shape of zero
/// size (or one whose scale makes it zero) is left out of the world with a warning naming the object;
/// it comes back once its size is usable again.
///
/// Enabling, disabling or deactivating takes effect for queries at once and for contacts at the next
/// step. A disabled or inactive collider is never found by queries. Changing a shape, the trigger flag or
/// the material while touching rebuilds the collider: its partners see an exit and a new enter.
class Collider2D : public Component {
public:
    Collider2D();
    /// Copies the settings only (instantiate).
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    /// A trigger reports overlaps (onTriggerEnter2D / onTriggerExit2D) and pushes nothing.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t);
    /// Centre of the shape in the object's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    const PhysicsMaterial2D& material() const { return material_; }
    void setMaterial(const PhysicsMaterial2D& m);
    void setFriction(float f) { setMaterial({f, material_.bounciness}); }
    void setBounciness(float b) { setMaterial({material_.friction, b}); }

    /// The body this collider moves with, or nullptr for a fixed collider (or one not in the world).
    /// Brings the world up to date first.
    Rigidbody2D* attachedRigidbody() const;
    /// In the world now: enabled, active and of a usable size. Brings the world up to date first.
    bool inWorld() const;
    /// Whether the world point lies inside this collider (false when it is not in the world).
    bool overlapPoint(Vec2 worldPoint) const;
    /// Creation order, unique in the process; ties in queries go to the lower one.
    uint64_t id() const { return id_; }

    // --- For collider shapes (subclasses) and the world ---
    /// Receives the shapes of a collider in its body's frame.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        virtual void circle(Vec2 centre, float radius) = 0;
        /// A convex polygon (3 to 8 points).
        virtual void polygon(const Vec2* points, int count) = 0;
        virtual void edge(Vec2 a, Vec2 b) = 0;
    };
    /// Maps a point of the object's local XY plane (before scale) into the body's frame.
    struct Placement {
        float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
        Vec2 t;
        float radiusScale = 1; ///< how a circle's radius scales: the larger of |scale x| and |scale y|
        Vec2 apply(Vec2 p) const { return {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y}; }
    };

protected:
    /// Empty when the shape is usable under `scale` (the object's lossy scale in x and y); otherwise what
    /// is wrong, for the log ("radius 0").
    virtual std::string sizeProblem(Vec2 scale) const = 0;
    virtual void makeShapes(const Placement& at, ShapeSink& out) const = 0;
    /// Subclasses call it after a shape field changed: the collider is rebuilt before the next step or
    /// query.
    void shapeChanged();
    /// "CircleCollider2D on \"Board/Disc3\"", for log lines.
    std::string who() const;

    void onEnable() override;
    void onDisable() override;
    /// Subclasses call this first from their own reflect().
    void reflect(Reflection& r) override;

private:
    friend class Physics2DWorld;
    friend class PhysicsShared;
    friend class ContactRecorder2D;
    friend class Rigidbody2D;

    bool trigger_ = false;
    Vec2 offset_;
    PhysicsMaterial2D material_;

    // Runtime (owned by Physics2DWorld while registered)
    uint64_t id_;
    Physics2DWorld* world_ = nullptr;
    Rigidbody2D* rb_ = nullptr;   ///< body it is attached to
    b2Body* body_ = nullptr;      ///< the Box2D body carrying the fixtures (the rb's or its own fixed one)
    b2Body* fixedBody_ = nullptr; ///< its own fixed body, when not attached to a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    bool dirty_ = true;        ///< to be rebuilt
    bool built_ = false;       ///< placed in the world (possibly without fixtures: unusable size)
    uint64_t seenVersion_ = 0; ///< fixed: transform version; on a child object: version relative to the body
    Vec2 builtScale_;
    Quat placedRotation_; ///< fixed: the world rotation it was last placed with, and its angle about z
    float placedAngle_ = 0;
    std::string lastProblem_; ///< the size problem last logged, so one problem is logged once
};

} // namespace fb
