/*
 * Routes the back key and the menu's choices through one question object, whose own active flag is
 * the only record of whether the question is open.
 */
#include "course/RoundExit.h"

#include "course/CourseManager.h"
#include "engine/core/Engine.h"

namespace course {

void RoundExit::update() {
    if (!input().keyDown(fb::Key::Escape)) return;
    fb::GameObject* c = confirm.get();
    if (c && c->activeSelf())
        Stay();
    else
        Ask();
}

void RoundExit::Ask() {
    CourseManager* gm = gameManager.get();
    fb::GameObject* c = confirm.get();
    // Without a manager the round counts as still running, so the question is shown as long as
    // there is one.
    if (!c || (gm && gm->courseFinished)) {
        Leave();
        return;
    }
    c->setActive(true);
}

void RoundExit::Leave() {
    engine().loadScene("Menu");
}

void RoundExit::Stay() {
    fb::setActive(confirm, false);
}

void RoundExit::reflect(fb::Reflection& r) {
    r.op("Ask", this, &RoundExit::Ask);
    r.op("Leave", this, &RoundExit::Leave);
    r.op("Stay", this, &RoundExit::Stay);
    r.field("gameManager", gameManager);
    r.field("confirm", confirm);
}

} // namespace course
