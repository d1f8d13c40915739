#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace carrom {

/// Placement controller of white: its slider slides the striker along white's base line while
/// `IsBreakPoint` is on. The board manager switches the flag and centres the slider; the sliding itself
/// comes with the striker input.
class _Brk_Point : public fb::Component {
    FB_COMPONENT(_Brk_Point)
public:
    /// The striker.
    fb::Ref<fb::GameObject> _ball_disc;
    /// Placement slider of white, 0..1 (0.5 is the middle of the base line).
    fb::Ref<fb::ui::Slider> slidr;
    bool IsBreakPoint = false;

    /// Centres the slider.
    void awake() override;
    /// Sets the slider's value when there is a slider (a scene without one only loses the slider display).
    void setSliderValue(float v);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
