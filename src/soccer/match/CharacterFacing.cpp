#include "soccer/match/CharacterFacing.h"

namespace soccer {

void CharacterFacing::update() {
    if (!ball || !character) return;
    rotationOffset.z = ball->transform().position().x > transform().position().x ? -90.0f : 90.0f;
    character->transform().setLocalEulerAngles(rotationOffset);
}

void CharacterFacing::reflect(fb::Reflection& r) {
    r.field("ball", ball);
    r.field("lookatconstraintObject", character);
    r.field("rotationOffset", rotationOffset);
}

} // namespace soccer
