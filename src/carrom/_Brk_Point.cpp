#include "carrom/_Brk_Point.h"

#include "carrom/CarromLayout.h"
#include "carrom/_Play_Controls.h"
#include "carrom/_ball_disc.h"
#include "engine/physics2d/CircleCollider2D.h"

namespace carrom {

void _Brk_Point::awake() {
    setSliderValue(0.5f);
}

void _Brk_Point::update() {
    fb::ui::Slider* slider = slidr.get();
    auto* pc = _Play_Controls::instance.get();
    if (pc && pc->BlackTurn) {
        if (slider) slider->setInteractable(false);
        return;
    }
    fb::GameObject* striker = _ball_disc.get();
    if (!IsBreakPoint || !striker) return;
    auto* disc = striker->getComponent<carrom::_ball_disc>();
    if (disc && !disc->canHit) return;
    if (!slider) return;
    slider->setInteractable(true);
    fb::Vec3 p = striker->transform().position();
    p.x = (slider->value() - 0.5f) * layout::SlideLength;
    striker->transform().setPosition(p);
    if (auto* c = striker->getComponent<fb::CircleCollider2D>()) c->setEnabled(false);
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
