/*
 * Queues LoadNextScene by name on start; when it runs it reads FirstPlay, and from build index 0 a
 * nonzero value leads to 1, zero to 4.
 */
#include "shell/SplashLoader.h"

#include "engine/core/Engine.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace shell {

void SplashLoader::start() {
    invoke("LoadNextScene", 3);
}

void SplashLoader::LoadNextScene() {
    int here = engine().activeScene()->buildIndex();
    engine().loadScene(profile().getInt(keys::FirstPlay) != 0 ? here + 1 : here + 4);
}

void SplashLoader::reflect(fb::Reflection& r) {
    r.op("LoadNextScene", this, &SplashLoader::LoadNextScene);
}

} // namespace shell
