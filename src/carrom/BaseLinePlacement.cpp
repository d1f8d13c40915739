/*
 * One placement step shared by both sides, in which the order of the early returns decides whether
 * the slider is locked, left as it was or followed.
 */
#include "carrom/BaseLinePlacement.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/ui/Slider.h"
#include "kit/BoardLayout.h"
#include "kit/DiscBody.h"

namespace carrom {

void slideStrikerAlongBaseLine(fb::GameObject* striker, fb::ui::Slider* slider, bool placementOn,
                               bool othersTurn) {
    if (othersTurn) {
        if (slider) slider->setInteractable(false);
        return;
    }
    if (!placementOn || !striker) return;
    auto* disc = striker->getComponent<kit::DiscBody>();
    if (disc && !disc->canHit) return;
    if (!slider) return;
    slider->setInteractable(true);
    fb::Vec3 p = striker->transform().position();
    // The slider's middle is x = 0; a value of 0.75 gives 0.25 x 2.3 = 0.575.
    p.x = (slider->value() - 0.5f) * kit::layout::SlideLength;
    striker->transform().setPosition(p);
    // Nothing here switches the collider on again; that is left to the caller's side.
    if (auto* c = striker->getComponent<fb::CircleCollider2D>()) c->setEnabled(false);
}

} // namespace carrom
