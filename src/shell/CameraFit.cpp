#include "shell/CameraFit.h"

#include "engine/device/DeviceServices.h"
#include "engine/log/Log.h"

namespace shell {

void CameraFit::start() {
    auto* cam = MainCamera.get();
    if (!cam) {
        fb::Log::warn("setSpriteAnchors: no camera to fit; the camera keeps its size");
        return;
    }
    // The device keeps the screen size at 1 pixel or more, so the division is safe.
    cam->orthographicSize =
        static_cast<float>(device().screenHeight()) / static_cast<float>(device().screenWidth()) * 2.5f;
}

void CameraFit::reflect(fb::Reflection& r) {
    r.field("MainCamera", MainCamera);
}

} // namespace shell
