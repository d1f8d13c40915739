/*
 * Hands black's striker, slider and flag to the shared base-line step on each physics step, with
 * white's turn as the lock.
 */
#include "carrom/BlackPlacement.h"

#include "carrom/BaseLinePlacement.h"
#include "carrom/PlayControls.h"

namespace carrom {

void BlackPlacement::awake() {
    setSliderValue(0.5f);
}

void BlackPlacement::fixedUpdate() {
    auto* pc = PlayControls::instance.get();
    // With no PlayControls instance the turn counts as not white's, so the slider is not locked.
    slideStrikerAlongBaseLine(striker.get(), slider.get(), IsBreakPointBlack, pc && pc->WhiteTurn);
}

void BlackPlacement::setSliderValue(float v) {
    if (auto* s = slider.get()) s->setValue(v);
}

void BlackPlacement::reflect(fb::Reflection& r) {
    r.field("_ball_disc", striker);
    r.field("slidr", slider);
    r.field("IsBreakPointBlack", IsBreakPointBlack);
}

} // namespace carrom
