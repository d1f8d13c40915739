#pragma once
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace soccer {

/// SmoothStep(a, c, t) = a + (c - a) × (3v² - 2v³) with v = t clamped to 0…1; exactly c once t is 1 or
/// more, so a finished ease lands on its end value.
float smoothStep(float a, float c, float t);

/// The beat of a pulsing menu object, the common part of HeartBeatAnimationEffect and ScaleAnimator:
/// from the object's own x and y scale when it starts, it grows to that scale × `intensity` and back,
/// then pauses, over and over. Each beat: wait the lead-in; grow with t += frame time × grow rate ×
/// `animSpeed` each frame until t exceeds 1; shrink the same way at the shrink rate once the end scale
/// is reached; wait the pause; then the next frame starts the next beat.
///
/// Hazard: a beat sets the object's local x and y scale outright every frame, so anything else that
/// scales the object meanwhile (a button's pressed look) is overwritten until the beat ends.
class PulseEffect : public fb::Component {
public:
    /// The seconds and rates of one beat.
    struct Timing {
        double leadIn;    ///< seconds before it grows
        float growRate;   ///< grow progress per second, times animSpeed
        float shrinkRate; ///< shrink progress per second, times animSpeed
        double pause;     ///< seconds after it has shrunk
    };

    void start() override;
    void update() override;

protected:
    explicit PulseEffect(Timing timing) : timing_(timing) {}
    void reflect(fb::Reflection& r) override;

    float intensity = 1.2f;
    float animSpeed = 1;
    bool animationFlag = false; ///< a new beat may start
    float startScaleX = 0, startScaleY = 0, endScaleX = 0, endScaleY = 0;

private:
    Timing timing_;
    fb::Sequence animatePulse();
    void setScale(float x, float y);
};

} // namespace soccer
