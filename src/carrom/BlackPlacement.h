#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace carrom {

/// Placement controller of black, the mirror of `WhitePlacement` with the flag `IsBreakPointBlack`: on
/// white's turn its slider is made non-interactive; while the flag is on and the striker is at rest the
/// slider slides the striker along black's base line (x = (value - 0.5) x 2.3) with its solid collider off.
///
/// Runs every physics step. Used by the second player of a match on one device; against the computer the
/// flag stays off (the computer places the striker itself).
class BlackPlacement : public fb::Component {
    FB_COMPONENT_AS(BlackPlacement, "_Brk_Pnt_Black")
public:
    /// The striker.
    fb::Ref<fb::GameObject> striker;
    /// Placement slider of black, 0..1.
    fb::Ref<fb::ui::Slider> slider;
    bool IsBreakPointBlack = false;

    /// Centres the slider.
    void awake() override;
    void fixedUpdate() override;
    void setSliderValue(float v);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
