/*
 * Feeds the striker, the slider and white's placement flag to the shared base-line routine every
 * frame. Its last argument is true on black's turn and false when no play controls exist.
 */
#include "carrom/WhitePlacement.h"

#include "carrom/BaseLinePlacement.h"
#include "carrom/PlayControls.h"

namespace carrom {

void WhitePlacement::awake() {
    setSliderValue(0.5f);
}

void WhitePlacement::update() {
    auto* pc = PlayControls::instance.get();
    slideStrikerAlongBaseLine(striker.get(), slider.get(), IsBreakPoint, pc && pc->BlackTurn);
}

void WhitePlacement::setSliderValue(float v) {
    if (auto* s = slider.get()) s->setValue(v);
}

void WhitePlacement::reflect(fb::Reflection& r) {
    r.field("_ball_disc", striker);
    r.field("slidr", slider);
    r.field("IsBreakPoint", IsBreakPoint);
}

} // namespace carrom
