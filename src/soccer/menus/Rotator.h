#pragma once
#include "engine/core/Component.h"

namespace soccer {

/// Spins its object: every frame the rotation becomes the Euler angles (0, 180, game time × `speed` ×
/// `dir`) degrees, game time being the scaled seconds since the app started (so a paused game stops it,
/// and every Rotator with the same speed and direction shows the same angle).
class Rotator : public fb::Component {
    FB_COMPONENT(Rotator)
public:
    int dir = 1;    ///< 1 one way, -1 the other
    int speed = 40; ///< degrees per second of game time

    void update() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
