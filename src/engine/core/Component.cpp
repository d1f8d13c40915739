/*
 * Connects a component to its object and, through it, to the engine's services, so most calls here
 * need an attached component. Enabling and disabling keeps onEnable and onDisable in pairs and
 * hands a component that has not started yet to the engine's start queue. The default per-frame
 * hooks mark themselves as missing, which lets the engine stop calling them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace fb {

Reflection& Component::reflection() {
    // A clone starts without a reflection, so its first use binds the clone's own members and not
    // those of its source.
    if (!reflection_) {
        reflection_ = std::make_unique<Reflection>();
        reflect(*reflection_);
    }
    return *reflection_;
}

GameObject& Component::gameObject() const {
    FB_ASSERT(object_, "component is not attached; create it with GameObject::addComponent");
    return *object_;
}
Transform& Component::transform() const {
    return gameObject().transform();
}
Engine& Component::engine() const {
    return gameObject().engine();
}
const std::string& Component::tag() const {
    return gameObject().tag();
}
Time& Component::time() const {
    return engine().time();
}
Input& Component::input() const {
    return engine().input();
}
Profile& Component::profile() const {
    return engine().profile();
}
DeviceServices& Component::device() const {
    return engine().device();
}
Random& Component::random() const {
    return engine().device().random();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::fixedUpdate() {
    // Reached when the class does not override the hook. Engine::runPhase reads the bit after the
    // call and leaves the component out when it next rebuilds its lists.
    lacksHooks_ |= LacksFixed;
}
void Component::update() {
    lacksHooks_ |= LacksUpdate;
}
void Component::lateUpdate() {
    lacksHooks_ |= LacksLate;
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Must come before the flag changes, since the engine records whether the component was
    // eligible until now.
    if (object_) engine().noteEligibility(*this);
    enabled_ = e;
    // Before awake, or on an inactive object, only the flag is stored and no hook runs.
    if (!object_ || !awoken_ || !object_->activeInHierarchy() || !alive()) return;
    if (e && !enabledCalled_) {
        // Set before the hook, so an onEnable that disables its own component still gets the
        // matching onDisable.
        enabledCalled_ = true;
        onEnable();
        if (!started_) engine().queueStart(*this);
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::invoke(const std::string& op, double seconds, double repeat) {
    engine().scheduler().invoke(*this, op, seconds, repeat);
}
void Component::cancelInvoke(const std::string& op) {
    engine().scheduler().cancelInvoke(*this, &op);
}
void Component::cancelInvoke() {
    engine().scheduler().cancelInvoke(*this, nullptr);
}
bool Component::isInvoking(const std::string& op) const {
    return engine().scheduler().isInvoking(*this, op);
}

SequenceId Component::startSequence(Sequence s) {
    return engine().scheduler().start(*this, std::move(s));
}
void Component::stopSequence(SequenceId id) {
    engine().scheduler().stop(id);
}
void Component::stopAllSequences() {
    engine().scheduler().stopAll(*this);
}

} // namespace fb
