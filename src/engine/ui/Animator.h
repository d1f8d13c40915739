#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fb::ui {

/// Short procedural animations driven by named states, triggers and boolean flags.
///
/// A state plays a clip: tracks that tween the object's local scale, local position (for UI this is an
/// offset added to the anchored position), Z rotation or alpha (through a CanvasGroup on UI objects, or
/// the SpriteRenderer's colour) from one value to another over the clip's duration. When a clip ends it
/// holds its last values, loops, or moves on to its `next` state.
///
/// Transitions are checked every frame, in the order added: a trigger transition fires when its trigger
/// is set (and consumes it); a flag transition fires when the flag equals the wanted value and the
/// animator is not already in the target state. A transition from "Any" applies in every state. A
/// trigger that no transition uses stays set until resetTrigger, as game code expects. Unknown states
/// are logged and ignored.
class Animator : public Component {
    FB_COMPONENT(Animator)
public:
    enum class Property { Scale, Position, RotationZ, Alpha };
    struct Track {
        Property property = Property::Scale;
        Vec3 from{1, 1, 1};
        Vec3 to{1, 1, 1}; ///< Alpha and RotationZ use x
    };
    struct Clip {
        float duration = 0.3f;
        Tween::Ease ease = Tween::Ease::QuadOut;
        bool loop = false;
        bool pingPong = false; ///< with loop: forward then back
        std::vector<Track> tracks;
        std::string next; ///< state entered when the clip ends (not looping); empty: hold
    };
    static constexpr const char* AnyState = "Any";

    /// Adds (or replaces) a state. The first state added is the default, entered at start.
    void addState(const std::string& name, Clip clip);
    void addTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to);
    void addBoolTransition(const std::string& from, const std::string& flag, bool value,
                           const std::string& to);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool triggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// Enters a state at once (from its beginning).
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    /// Seconds since the current state was entered.
    float stateTime() const { return stateTime_; }
    /// Use unscaled time (for menus shown while the game is paused).
    bool unscaledTime = false;

    void start() override;
    void update() override;

    /// Common clips: a pop-in (scale 0.6 to 1 with overshoot), a fade in, a pulse.
    static Clip popIn(float seconds = 0.3f);
    static Clip fadeIn(float seconds = 0.25f);
    static Clip pulse(float scale = 1.08f, float seconds = 0.6f);

protected:
    void reflect(Reflection& r) override;

private:
    struct Transition {
        std::string from, trigger, flag, to;
        bool value = false;
    };
    void enter(const std::string& state);
    void apply(const Clip& clip, float t);
    std::map<std::string, Clip> states_;
    std::string defaultState_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::string current_;
    float stateTime_ = 0;
};

} // namespace fb::ui
