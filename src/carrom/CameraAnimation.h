#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace carrom {

/// Camera fly-in and fly-out, on the camera. `StarLeveltAnim` puts the camera at the target (the object
/// tagged "_ball_disc") in perspective and flies it back to `CameraPosition` at 0.25 units a frame, where
/// it turns orthographic again; `EndLeveltAnim` starts at `CameraPosition` and flies to the target at 0.35
/// units a frame. Bound in the scene; nothing in the match calls them.
class CameraAnimation : public fb::Component {
    FB_COMPONENT_AS(CameraAnimation, "_camera_Animation")
public:
    fb::Ref<fb::GameObject> target;
    /// The camera's resting place.
    fb::Ref<fb::GameObject> CameraPosition;
    /// Flying in.
    bool IsStart = false;
    /// Flying out.
    bool Isend = false;

    void update() override;

    void FindTarget();
    void StarLeveltAnim();
    void EndLeveltAnim();

protected:
    void reflect(fb::Reflection& r) override;

private:
    void setOrthographic(bool on);
};

} // namespace carrom
