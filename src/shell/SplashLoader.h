#pragma once
#include "engine/core/Component.h"

namespace shell {

/// The splash loader: three seconds after the splash starts it opens the main menu, or the first-play scene
/// on a profile that has never shown the menu. The splash must stay at build index 0: the next scene is
/// found as the splash's own index plus 1 or plus 4.
class SplashLoader : public fb::Component {
    FB_COMPONENT_AS(SplashLoader, "Loadscene")
public:
    void start() override;
    void LoadNextScene();

protected:
    void reflect(fb::Reflection& r) override;
};

} // namespace shell
