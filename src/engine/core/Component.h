#pragma once
#include "engine/base/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fb {

class Engine;
class GameObject;
class Transform;
class Time;
class Input;
class Profile;
class DeviceServices;
class Random;
struct Collision2D;
class Collider2D;
struct Collision3D;
class Collider3D;

/// Base of every behaviour component. The lifecycle, run by the engine on the main thread:
///
/// 1. awake()      once, when the component's object is first active in the hierarchy: at scene open
///                 (for every active object, before any start), at instantiate, when an inactive object
///                 is first activated, or when added to an active object after the scene opened.
///                 Singletons publish themselves here.
/// 2. onEnable()   after awake, and every time the component becomes active and enabled again.
/// 3. start()      once, before the component's first fixedUpdate/update; at scene open after every
///                 awake of the scene.
/// 4. Per frame:   fixedUpdate() for each fixed step (0.02 s of scaled time, none at time scale 0), each
///                 step followed by its contact and trigger hooks; then update(); then delayed calls and
///                 timed sequences; then lateUpdate().
/// 5. onDisable()  every time it stops being active and enabled (object deactivated, enabled = false,
///                 destroyed). Deactivating the object also ends its timed sequences.
/// 6. onDestroy()  once, at the end of the frame in which it or its object was destroyed (only if awoken).
///
/// Contact hooks are delivered after the physics step, never from inside the physics engine, so a hook
/// may move, deactivate or destroy bodies freely.
///
/// Every concrete component declares FB_COMPONENT(ClassName) in its body and may override reflect() to
/// show its operations and fields by name.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_), lacksHooks_(o.lacksHooks_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual const char* className() const = 0;
    /// A copy for instantiate (the copy constructor, by FB_COMPONENT).
    virtual std::shared_ptr<Component> clone() const = 0;

    // --- Lifecycle hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    /// The base versions tell the engine that the class has no such hook, so the phase passes it by.
    virtual void fixedUpdate();
    virtual void update();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // --- Physics hooks (2D and 3D) ---
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}
    virtual void onCollisionEnter(const Collision3D&) {}
    virtual void onTriggerEnter(Collider3D&) {}
    virtual void onTriggerExit(Collider3D&) {}
    // --- Pointer on this object's collider (pressed here, dragged while held, released) ---
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    /// Text shown by this component, for dumps (UI texts override it).
    virtual const std::string* displayText() const { return nullptr; }

    /// Operations and inspectable fields, built on first use.
    Reflection& reflection();

    GameObject& gameObject() const;
    Transform& transform() const;
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    const std::string& tag() const;

    // --- Shortcuts to the engine's services ---
    Time& time() const;
    Input& input() const;
    Profile& profile() const;
    DeviceServices& device() const;
    Random& random() const;

    // --- Delayed calls by name (scaled seconds) ---
    /// Calls the operation `op` of this component `seconds` from now (repeating every `repeat` seconds when
    /// repeat > 0). An unknown name is logged and ignored. The call is skipped when the component is gone.
    void invoke(const std::string& op, double seconds, double repeat = 0);
    void cancelInvoke(const std::string& op);
    void cancelInvoke();
    bool isInvoking(const std::string& op) const;

    // --- Timed sequences ---
    /// Starts a sequence owned by this component: it runs at once to its first wait, then resumes from the
    /// engine's frame loop. It ends when this component's object is destroyed or deactivated.
    SequenceId startSequence(Sequence s);
    void stopSequence(SequenceId id);
    void stopAllSequences();

protected:
    /// Override to bind operations and fields: r.op("ChangeTurn", this, &Self::ChangeTurn); r.field(...).
    virtual void reflect(Reflection&) {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr; ///< the owning object; outlives the component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; ///< onEnable ran and onDisable has not
    enum LacksHook : uint8_t { LacksFixed = 1, LacksUpdate = 2, LacksLate = 4 };
    uint8_t lacksHooks_ = 0; ///< per-frame hooks this class turned out not to override
    bool eligibleAtPhase_ = false;
    uint64_t eligibilityPhase_ = 0; ///< the phase in which eligibleAtPhase_ was noted
    uint8_t listedIn_ = 0;          ///< the engine's phase lists that hold it (LacksHook bits)
    uint32_t orderIndex_ = 0;       ///< its place in the engine's walk of the open scenes
    uint64_t phaseMark_ = 0;        ///< equals the engine's mark while it waits for the phase lists
    std::unique_ptr<Reflection> reflection_;
};

} // namespace fb

/// Declares the class name and the copy used by instantiate. Put it first in the class body.
#define FB_COMPONENT(T) FB_COMPONENT_AS(T, #T)

/// The same for a class whose registered name is not its C++ name: `Name` (a string literal) is what
/// scripts, `call` / `get`, scene dumps and replays know the class by, so a class may take a clean C++
/// name while keeping the name stored data and scripts rely on.
#define FB_COMPONENT_AS(T, Name)                                                                             \
public:                                                                                                      \
    static constexpr const char* staticClassName() {                                                         \
        return Name;                                                                                         \
    }                                                                                                        \
    const char* className() const override {                                                                 \
        return Name;                                                                                         \
    }                                                                                                        \
    std::shared_ptr<::fb::Component> clone() const override {                                                \
        return std::make_shared<T>(*this);                                                                   \
    }

/// For a component that cannot be copied: instantiate of an object carrying it is a programmer error.
#define FB_COMPONENT_NOCOPY(T) FB_COMPONENT_NOCOPY_AS(T, #T)

/// FB_COMPONENT_NOCOPY under a registered name of its own (see FB_COMPONENT_AS).
#define FB_COMPONENT_NOCOPY_AS(T, Name)                                                                      \
public:                                                                                                      \
    static constexpr const char* staticClassName() {                                                         \
        return Name;                                                                                         \
    }                                                                                                        \
    const char* className() const override {                                                                 \
        return Name;                                                                                         \
    }                                                                                                        \
    std::shared_ptr<::fb::Component> clone() const override {                                                \
        FB_ASSERT(false, Name " cannot be copied; build the object with a prefab function instead");         \
        return nullptr;                                                                                      \
    }
