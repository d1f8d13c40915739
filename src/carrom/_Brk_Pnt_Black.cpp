/*
 * Hands black's striker, slider and placement flag to the shared base-line routine on the fixed
 * step. The last argument is true on white's turn, and false when no play controls exist.
 */
#include "carrom/_Brk_Pnt_Black.h"

#include "carrom/BaseLinePlacement.h"
#include "carrom/PlayControls.h"

namespace carrom {

void _Brk_Pnt_Black::awake() {
    setSliderValue(0.5f);
}

void _Brk_Pnt_Black::fixedUpdate() {
    auto* pc = PlayControls::instance.get();
    slideStrikerAlongBaseLine(_ball_disc.get(), slidr.get(), IsBreakPointBlack, pc && pc->WhiteTurn);
}

void _Brk_Pnt_Black::setSliderValue(float v) {
    if (auto* s = slidr.get()) s->setValue(v);
}

void _Brk_Pnt_Black::reflect(fb::Reflection& r) {
    r.field("_ball_disc", _ball_disc);
    r.field("slidr", slidr);
    r.field("IsBreakPointBlack", IsBreakPointBlack);
}

} // namespace carrom
