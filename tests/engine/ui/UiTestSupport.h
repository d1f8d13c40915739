#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace fbtest {

/// A component whose operations count calls, for binding UI events by name.
class Counter : public fb::Component {
    FB_COMPONENT(Counter)
public:
    int hits = 0;
    int lastArg = 0;
    float lastValue = -1;
    void Hit() { ++hits; }
    void HitWith(int v) {
        ++hits;
        lastArg = v;
    }
    void SetVolume(float v) { lastValue = v; }

protected:
    void reflect(fb::Reflection& r) override {
        r.op("Hit", this, &Counter::Hit);
        r.op("HitWith", this, &Counter::HitWith);
        r.op("SetVolume", this, &Counter::SetVolume);
    }
};

/// Screen point at the centre of a UI object (the headless screen is 1080 x 1920, one pixel per unit).
inline fb::Vec2 centreOf(fb::GameObject& o) {
    return o.getComponent<fb::ui::RectTransform>()->screenRect().center();
}

/// A tap: press, then release on the next frame.
inline void tap(fb::Engine& e, fb::Vec2 p) {
    e.input().pointerDown(p);
    e.runFrames(1);
    e.input().pointerUp(p);
    e.runFrames(1);
}

/// A drag of `frames` steps from a to b, then release.
inline void drag(fb::Engine& e, fb::Vec2 a, fb::Vec2 b, int frames) {
    e.input().pointerDown(a);
    e.runFrames(1);
    for (int i = 1; i <= frames; ++i) {
        e.input().pointerMove(fb::Vec2::lerp(a, b, static_cast<float>(i) / static_cast<float>(frames)));
        e.runFrames(1);
    }
    e.input().pointerUp(b);
    e.runFrames(1);
}

} // namespace fbtest
