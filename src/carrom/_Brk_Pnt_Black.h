#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace carrom {

/// Placement controller of black, the mirror of `_Brk_Point` with the flag `IsBreakPointBlack`.
class _Brk_Pnt_Black : public fb::Component {
    FB_COMPONENT(_Brk_Pnt_Black)
public:
    /// The striker.
    fb::Ref<fb::GameObject> _ball_disc;
    /// Placement slider of black, 0..1.
    fb::Ref<fb::ui::Slider> slidr;
    bool IsBreakPointBlack = false;

    /// Centres the slider.
    void awake() override;
    void setSliderValue(float v);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
