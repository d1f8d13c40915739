#pragma once

namespace fb {
class GameObject;
namespace ui {
class Slider;
}
} // namespace fb

namespace carrom {

/// The step both placement controllers take: while it is the other side's turn the slider is locked;
/// while placement is on and the striker may be hit, the slider slides the striker along the base line,
/// x = (value - 0.5) x 2.3 (y and z kept), with its solid collider off so it passes over discs freely.
/// A missing slider or striker is skipped.
void slideStrikerAlongBaseLine(fb::GameObject* striker, fb::ui::Slider* slider, bool placementOn,
                               bool othersTurn);

} // namespace carrom
