#include "soccer/match/CharacterFacing.h"

#include <cstring>

namespace soccer {

void CharacterFacing::update() {
    fb::GameObject* b = ball.get();
    fb::GameObject* c = character.get();
    if (!b || !c) return;
    rotationOffset.z = b->transform().position().x > transform().position().x ? -90.0f : 90.0f;
    fb::Transform& t = c->transform();
    // The same offset over the rotation it gave last time would write the very same rotation: a write
    // would only make the marker's world pose be worked out again.
    const fb::Quat now = t.localRotation();
    if (written_ && std::memcmp(&rotationOffset, &writtenOffset_, sizeof rotationOffset) == 0 &&
        std::memcmp(&now, &writtenRotation_, sizeof now) == 0)
        return;
    t.setLocalEulerAngles(rotationOffset);
    written_ = true;
    writtenOffset_ = rotationOffset;
    writtenRotation_ = t.localRotation();
}

void CharacterFacing::reflect(fb::Reflection& r) {
    r.field("ball", ball);
    r.field("lookatconstraintObject", character);
    r.field("rotationOffset", rotationOffset);
}

} // namespace soccer
