#include "soccer/match/AnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace soccer {

void AnimationController::start() {
    if (!body) body = gameObject().getComponent<fb::Rigidbody>();
}

void AnimationController::update() {
    Run = body && body->speed() > RunSpeed;
    if (!character) return;
    phase_ = Run ? phase_ + time().deltaTime() * 14 : 0;
    float s = (GoalKeeping ? 1.25f : 1.0f) + 0.12f * std::fabs(std::sin(phase_));
    character->transform().setLocalScale({s, s, 1});
}

void AnimationController::reflect(fb::Reflection& r) {
    r.field("Run", Run);
    r.field("GoalKeeping", GoalKeeping);
    r.field("body", body);
    r.field("character", character);
}

} // namespace soccer
