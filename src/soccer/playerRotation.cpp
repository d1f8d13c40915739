/*
 * Compares world X each frame to pick the marker's Z turn; equal X gives 90, and nothing is turned
 * until both object references are set.
 */
#include "soccer/playerRotation.h"

namespace soccer {

void playerRotation::update() {
    if (!ball || !lookatconstraintObject) return;
    rotationOffset.z = ball->transform().position().x > transform().position().x ? -90.0f : 90.0f;
    lookatconstraintObject->transform().setLocalEulerAngles(rotationOffset);
}

void playerRotation::reflect(fb::Reflection& r) {
    r.field("ball", ball);
    r.field("lookatconstraintObject", lookatconstraintObject);
    r.field("rotationOffset", rotationOffset);
}

} // namespace soccer
