#pragma once
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

namespace shell {

/// Fits the orthographic camera to the screen when it starts: the orthographic size becomes the screen
/// height over the screen width, times 2.5 (4.444 on a 1080 x 1920 portrait screen), so the 5-unit wide
/// play area always fills the width. A missing camera is logged and skipped.
class CameraFit : public fb::Component {
    FB_COMPONENT_AS(CameraFit, "setSpriteAnchors")
public:
    fb::Ref<fb::Camera> MainCamera;

    void start() override;

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace shell
