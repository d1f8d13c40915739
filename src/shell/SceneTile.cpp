/*
 * Sends a press to loadScene or to a timed note according to available(), which is asked anew on
 * every press, while the badge is set just once, in start.
 */
#include "shell/SceneTile.h"

#include "engine/core/Engine.h"
#include "services/SoundPlayer.h"

namespace shell {

bool SceneTile::available() const {
    return engine().sceneIndex(sceneName) >= 0;
}

void SceneTile::start() {
    fb::setActive(comingSoonBadge, !available());
}

void SceneTile::Open() {
    if (auto* s = services::SoundPlayer::instance.get())
        if (auto* b = s->buttonsound.get()) b->play();
    if (available()) {
        engine().loadScene(sceneName);
        return;
    }
    if (auto* n = comingSoonNote.get()) {
        n->setActive(true);
        // The pending HideNote is dropped first, so a press one second after another shows the
        // note for a full 1.6 seconds more, not 0.6.
        cancelInvoke("HideNote");
        invoke("HideNote", 1.6);
    }
}

void SceneTile::HideNote() {
    fb::setActive(comingSoonNote, false);
}

void SceneTile::reflect(fb::Reflection& r) {
    r.op("Open", this, &SceneTile::Open);
    r.op("HideNote", this, &SceneTile::HideNote);
    r.field("sceneName", sceneName);
    r.field("comingSoonBadge", comingSoonBadge);
    r.field("comingSoonNote", comingSoonNote);
}

} // namespace shell
