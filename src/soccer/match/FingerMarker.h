#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace soccer {

/// The finger-marker follower the match uses: every frame the primary pointer is held, a ray from the
/// main camera through the pointer is cast; when it hits anything, the object moves to where that ray
/// crosses the play plane Z = `planeZ`. A tilted camera's ray meets a unit's top before the plane, so
/// taking the plane crossing keeps drags measured on the pitch whatever the ray touched first.
class FingerMarker : public fb::Component {
    FB_COMPONENT_AS(FingerMarker, "inputmouse1")
public:
    fb::Vec3 newPosition{};
    float planeZ = -0.5f;

    void update() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace soccer
