#include "course/HoleCup.h"

#include "course/CourseManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>

namespace course {

void HoleCup::onTriggerEnter2D(fb::Collider2D& other) {
    for (const auto& r : inside_)
        if (r.get() == &other) return;
    inside_.emplace_back(&other);
}

void HoleCup::onTriggerExit2D(fb::Collider2D& other) {
    std::erase_if(inside_, [&](const fb::Ref<fb::Collider2D>& r) { return !r || r.get() == &other; });
}

void HoleCup::fixedUpdate() {
    // Most steps no ball is in any cup: the manager is not even looked up.
    if (inside_.empty()) return;
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    if (gm->currentHole() != gameObject().parent()) return;
    fb::Vec2 cup = transform().position().xy();
    // By index: the exits of a sunk (hidden) ball arrive with the next contacts, after this loop.
    for (size_t i = 0; i < inside_.size(); ++i) {
        fb::Collider2D* c = inside_[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        int id = gm->playerOf(c->gameObject());
        if (id < 0) continue;
        auto* body = c->gameObject().getComponent<fb::Rigidbody2D>();
        if (!body) continue;
        fb::Vec2 toCup = cup - body->position();
        float d = toCup.length();
        if (d < DropRadius && body->speed() < sinkSpeed) {
            if (auto* s = gm->cupSound.get()) s->play();
            gm->SinkBall(id);
            continue;
        }
        // The lip slopes towards the cup: a slow ball curls in, a fast one barely bends.
        if (d > 1e-4f && body->speed() > 0) body->addForce(toCup * (pull * body->mass() / d));
    }
}

void HoleCup::reflect(fb::Reflection& r) {
    r.field("gameManager", gameManager);
    r.field("sinkSpeed", sinkSpeed);
    r.field("pull", pull);
}

} // namespace course
