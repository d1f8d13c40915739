#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace carrom {

/// Placement controller of white: while `IsBreakPoint` is on and the striker is at rest, white's slider
/// slides the striker along white's base line, x = (slider value - 0.5) x 2.3 (so -1.15 to +1.15, y and z
/// kept), and keeps the striker's solid collider off so that it can be slid over the board freely (the
/// overlap guard tells when it stands on a disc). On black's turn the slider is made non-interactive.
///
/// Runs every frame. The board manager switches the flag and centres the slider when white's turn
/// begins; a press on the striker switches it off and a cancelled aim back on. Both designer values are
/// optional: without a slider the striker stays where it is, without a striker nothing moves.
class WhitePlacement : public fb::Component {
    FB_COMPONENT_AS(WhitePlacement, "_Brk_Point")
public:
    /// The striker.
    fb::Ref<fb::GameObject> striker;
    /// Placement slider of white, 0..1 (0.5 is the middle of the base line).
    fb::Ref<fb::ui::Slider> slider;
    bool IsBreakPoint = false;

    /// Centres the slider.
    void awake() override;
    void update() override;
    /// Sets the slider's value when there is a slider (a scene without one only loses the slider display).
    void setSliderValue(float v);

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace carrom
