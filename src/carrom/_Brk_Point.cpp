/*
 * Hands white's striker, slider and placement flag to the shared base-line routine every frame,
 * telling it whether black is on turn; without play controls that counts as no.
 */
#include "carrom/_Brk_Point.h"

#include "carrom/BaseLinePlacement.h"
#include "carrom/PlayControls.h"

namespace carrom {

void _Brk_Point::awake() {
    setSliderValue(0.5f);
}

void _Brk_Point::update() {
    auto* pc = PlayControls::instance.get();
    slideStrikerAlongBaseLine(_ball_disc.get(), slidr.get(), IsBreakPoint, pc && pc->BlackTurn);
}

void _Brk_Point::setSliderValue(float v) {
    if (auto* s = slidr.get()) s->setValue(v);
}

void _Brk_Point::reflect(fb::Reflection& r) {
    r.field("_ball_disc", _ball_disc);
    r.field("slidr", slidr);
    r.field("IsBreakPoint", IsBreakPoint);
}

} // namespace carrom
