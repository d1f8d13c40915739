/*
 * Builds three scenes in code: all share the same tagged camera setup, and the splash alone adds
 * an object of its own.
 */
#include "shell/ShellScenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "shell/Loadscene.h"

namespace shell {

namespace {
void addCamera(fb::Engine& engine) {
    auto& cam = engine.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    auto& c = cam.addComponent<fb::Camera>();
    // The size setSpriteAnchors works out for a 1080 x 1920 screen: 1920 / 1080 * 2.5 = 4.444.
    c.orthographicSize = 4.444f;
}
} // namespace

void buildSplash(fb::Engine& engine) {
    addCamera(engine);
    engine.create("Loader").addComponent<Loadscene>();
}

void buildMainMenu(fb::Engine& engine) { addCamera(engine); }

void buildComingSoon(fb::Engine& engine) { addCamera(engine); }

} // namespace shell
