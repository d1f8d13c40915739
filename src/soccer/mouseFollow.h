#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace soccer {

/// A finger-marker follower for touch screens: every frame the screen is touched, the object moves to
/// the world point under the first touch at depth 10 from the main camera, with its Z set to `zOffset`.
class mouseFollow : public fb::Component {
    FB_COMPONENT(mouseFollow)
public:
    float zOffset = -0.5f;
    fb::Vec3 tmpPosition{};

    void awake() override;
    void update() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
