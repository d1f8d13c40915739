/*
 * Waits on the splash, then picks the next scene from the stored first-play flag.
 */
#include "shell/Loadscene.h"

#include "engine/core/Engine.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace shell {

void Loadscene::start() {
    invoke("LoadNextScene", 3);
}

void Loadscene::LoadNextScene() {
    int here = engine().activeScene()->buildIndex();
    // From index 0, a nonzero FirstPlay opens scene 1, otherwise scene 4.
    engine().loadScene(profile().getInt(keys::FirstPlay) != 0 ? here + 1 : here + 4);
}

void Loadscene::reflect(fb::Reflection& r) {
    r.op("LoadNextScene", this, &Loadscene::LoadNextScene);
}

} // namespace shell
