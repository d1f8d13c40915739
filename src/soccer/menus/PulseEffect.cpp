/*
 * Animates a repeating swell of an object's scale, one sequence per beat. start records the
 * resting scale and works out the enlarged one; update clears animationFlag and launches
 * animatePulse, which sets the flag again at its end, so beats follow one another without
 * overlapping. A later change to intensity does not alter the computed end scale, whereas
 * animSpeed is read every frame.
 */
#include "soccer/menus/PulseEffect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace soccer {

namespace {
/// How close the grown scale must come to the end scale for the shrink to follow.
constexpr float Reached = 1e-4f;
} // namespace

// For a = 1, c = 1.2 and t = 0.25 the weight is 0.1875 - 0.03125 = 0.15625, which gives 1.03125.
float smoothStep(float a, float c, float t) {
    float v = std::clamp(t, 0.0f, 1.0f);
    if (v >= 1) return c;
    return a + (c - a) * (3 * v * v - 2 * v * v * v);
}

void PulseEffect::start() {
    animationFlag = true;
    fb::Vec3 s = transform().localScale();
    startScaleX = s.x;
    startScaleY = s.y;
    endScaleX = startScaleX * intensity;
    endScaleY = startScaleY * intensity;
}

void PulseEffect::update() {
    if (!animationFlag) return;
    animationFlag = false;
    startSequence(animatePulse());
}

void PulseEffect::setScale(float x, float y) {
    transform().setLocalScale({x, y, transform().localScale().z});
}

fb::Sequence PulseEffect::animatePulse() {
    co_await fb::Wait(timing_.leadIn);
    float t = 0;
    do {
        // animSpeed must be above zero, or t never passes 1 and the beat never ends.
        t += time().deltaTime() * timing_.growRate * animSpeed;
        setScale(smoothStep(startScaleX, endScaleX, t), smoothStep(startScaleY, endScaleY, t));
        co_await fb::NextFrame();
    } while (t <= 1);
    // Only x is compared. If something else rescaled the object after the last grow step, the
    // shrink is skipped, and the next beat again eases from the recorded start scale.
    if (std::abs(transform().localScale().x - endScaleX) < Reached) {
        float u = 0;
        while (u <= 1) {
            u += time().deltaTime() * timing_.shrinkRate * animSpeed;
            setScale(smoothStep(endScaleX, startScaleX, u), smoothStep(endScaleY, startScaleY, u));
            co_await fb::NextFrame();
        }
    }
    co_await fb::Wait(timing_.pause);
    animationFlag = true;
}

void PulseEffect::reflect(fb::Reflection& r) {
    r.field("intensity", intensity);
    r.field("animSpeed", animSpeed);
    r.field("animationFlag", animationFlag);
    r.field("startScaleX", startScaleX);
    r.field("startScaleY", startScaleY);
    r.field("endScaleX", endScaleX);
    r.field("endScaleY", endScaleY);
}

} // namespace soccer
