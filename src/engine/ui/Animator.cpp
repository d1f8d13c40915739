/*
 * Runs a small state machine whose states are clips, and writes the current clip's values to the
 * object. update() first takes at most one transition, then advances stateTime_, turns it into a
 * 0..1 position in the clip and passes that to apply(), which eases it and sets each track. State
 * changes go through enter(), which resets the clock and shows the first values at once. Triggers
 * and flags are only stored when set; they act at the next update().
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace fb::ui {

namespace {

float ease(Tween::Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
    case Tween::Ease::Linear:
        return t;
    case Tween::Ease::QuadOut:
        return 1 - (1 - t) * (1 - t);
    case Tween::Ease::QuadInOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Tween::Ease::CubicOut:
        return 1 - std::pow(1 - t, 3.0f);
    case Tween::Ease::BackOut: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        // Starts at 0 and ends at 1, but rises to about 1.1 near t = 0.58, so users of the result
        // must cope with values above 1.
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Tween::Ease::ElasticOut:
        // The formula alone gives about 1.0005 at t = 1, so the ends are returned exactly.
        if (t <= 0 || t >= 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * 3.14159265f / 3)) + 1;
    case Tween::Ease::BounceOut: {
        const float n = 7.5625f, d = 2.75f;
        // Four parabolas that meet at height 1. The second, for example, dips to 0.75 at t = 1.5 /
        // 2.75 and is back at 1 when t = 2 / 2.75.
        if (t < 1 / d) return n * t * t;
        if (t < 2 / d) {
            float u = t - 1.5f / d;
            return n * u * u + 0.75f;
        }
        if (t < 2.5f / d) {
            float u = t - 2.25f / d;
            return n * u * u + 0.9375f;
        }
        float u = t - 2.625f / d;
        return n * u * u + 0.984375f;
    }
    case Tween::Ease::SineInOut:
        return -(std::cos(3.14159265f * t) - 1) / 2;
    }
    return t;
}

} // namespace

void Animator::addState(const std::string& name, Clip clip) {
    // Replacing a state later leaves the default as it was.
    if (states_.empty()) defaultState_ = name;
    states_[name] = std::move(clip);
}

void Animator::addTriggerTransition(const std::string& from, const std::string& trigger,
                                    const std::string& to) {
    transitions_.push_back({from, trigger, "", to, false});
}

void Animator::addBoolTransition(const std::string& from, const std::string& flag, bool value,
                                 const std::string& to) {
    transitions_.push_back({from, "", flag, to, value});
}

void Animator::setTrigger(const std::string& name) {
    triggers_.insert(name);
}
void Animator::resetTrigger(const std::string& name) {
    triggers_.erase(name);
}
void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
}
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::play(const std::string& state) {
    if (!states_.count(state)) {
        Log::warn("Animator on " + gameObject().name() + ": no state \"" + state + "\"; ignored");
        return;
    }
    enter(state);
}

// Entering the current state again restarts its clip from 0.
void Animator::enter(const std::string& state) {
    current_ = state;
    stateTime_ = 0;
    if (auto it = states_.find(state); it != states_.end()) apply(it->second, 0);
}

void Animator::start() {
    // A state chosen by play() before start-up is kept.
    if (current_.empty() && !defaultState_.empty()) enter(defaultState_);
}

void Animator::apply(const Clip& clip, float t) {
    float p = ease(clip.ease, t);
    GameObject& o = gameObject();
    for (const Track& tr : clip.tracks) {
        Vec3 v = Vec3::lerp(tr.from, tr.to, p);
        switch (tr.property) {
        case Property::Scale:
            o.transform().setLocalScale(v);
            break;
        case Property::Position:
            o.transform().setLocalPosition(v);
            break;
        case Property::RotationZ:
            // X and Y rotation are set to 0, so a tilt from elsewhere is lost.
            o.transform().setLocalEulerAngles({0, 0, v.x});
            break;
        case Property::Alpha:
            // A UI object gets a CanvasGroup when it has none. An object with neither a
            // RectTransform nor a SpriteRenderer ignores the track.
            if (o.getComponent<RectTransform>()) {
                auto* g = o.getComponent<CanvasGroup>();
                if (!g) g = &o.addComponent<CanvasGroup>();
                g->alpha = std::clamp(v.x, 0.0f, 1.0f);
            } else if (auto* sr = o.getComponent<SpriteRenderer>()) {
                sr->color.a = std::clamp(v.x, 0.0f, 1.0f);
            }
            break;
        }
    }
}

void Animator::update() {
    for (const Transition& tr : transitions_) {
        if (tr.from != AnyState && tr.from != current_) continue;
        if (!tr.trigger.empty()) {
            if (!triggers_.count(tr.trigger)) continue;
            // The trigger is used up before play(), even if the target state turns out to be
            // unknown. Unlike a flag, it may target the current state, which then restarts.
            triggers_.erase(tr.trigger);
            play(tr.to);
            break;
        }
        // A flag that was never set reads as false, so a transition waiting for false can fire
        // without any setBool(). The check against current_ keeps a flag that stays put from
        // restarting the clip every frame.
        if (getBool(tr.flag) == tr.value && current_ != tr.to) {
            play(tr.to);
            break;
        }
    }
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const Clip& clip = it->second;
    stateTime_ += unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
    // The floor avoids dividing by zero: a clip of zero length reaches its end on the first update
    // with a normal time step.
    float d = std::max(clip.duration, 1e-4f);
    float t = stateTime_ / d;
    if (clip.loop) {
        float f = std::fmod(t, clip.pingPong ? 2.0f : 1.0f);
        // Folds the second half back: t = 1.25 becomes 0.75. Easing comes after the fold, so the
        // way back retraces the same curve.
        t = clip.pingPong && f > 1 ? 2 - f : f;
        apply(clip, t);
        return;
    }
    // The end values are written again on every update while the clip holds, so other code that
    // sets the same property is overwritten.
    apply(clip, std::min(t, 1.0f));
    if (t >= 1 && !clip.next.empty() && clip.next != current_) play(clip.next);
}

Animator::Clip Animator::popIn(float seconds) {
    Clip c;
    c.duration = seconds;
    c.ease = Tween::Ease::BackOut;
    c.tracks.push_back({Property::Scale, {0.6f, 0.6f, 1}, {1, 1, 1}});
    return c;
}

Animator::Clip Animator::fadeIn(float seconds) {
    Clip c;
    c.duration = seconds;
    c.ease = Tween::Ease::QuadOut;
    c.tracks.push_back({Property::Alpha, {0, 0, 0}, {1, 1, 1}});
    return c;
}

Animator::Clip Animator::pulse(float scale, float seconds) {
    Clip c;
    // The clip covers one direction only, so `seconds` is the full cycle: 0.6 gives 0.3 s up and
    // 0.3 s back.
    c.duration = seconds * 0.5f;
    c.ease = Tween::Ease::SineInOut;
    c.loop = true;
    c.pingPong = true;
    c.tracks.push_back({Property::Scale, {1, 1, 1}, {scale, scale, 1}});
    return c;
}

void Animator::reflect(Reflection& r) {
    r.op("setTrigger", this, &Animator::setTrigger);
    r.op("resetTrigger", this, &Animator::resetTrigger);
    r.op("setBool", this, &Animator::setBool);
    r.op("play", this, &Animator::play);
    r.field("currentState", current_);
}

} // namespace fb::ui
