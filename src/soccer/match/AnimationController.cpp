#include "soccer/match/AnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>
#include <cstring>

namespace soccer {

void AnimationController::start() {
    if (!body) body = gameObject().getComponent<fb::Rigidbody>();
}

void AnimationController::update() {
    fb::Rigidbody* b = body.get();
    Run = b && b->speed() > RunSpeed;
    fb::GameObject* c = character.get();
    if (!c) return;
    phase_ = Run ? phase_ + time().deltaTime() * 14 : 0;
    float s = (GoalKeeping ? 1.25f : 1.0f) + 0.12f * std::fabs(std::sin(phase_));
    // A unit at rest keeps its size: writing it again would only make the marker's world pose be worked
    // out again.
    const fb::Vec3 size{s, s, 1}, now = c->transform().localScale();
    if (std::memcmp(&size, &now, sizeof size) != 0) c->transform().setLocalScale(size);
}

void AnimationController::reflect(fb::Reflection& r) {
    r.field("Run", Run);
    r.field("GoalKeeping", GoalKeeping);
    r.field("body", body);
    r.field("character", character);
}

} // namespace soccer
