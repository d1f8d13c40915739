/*
 * Keeps tweens in a map by id and steps them on each update(). moveLocal() and scaleTo() build a
 * Tween whose setter writes to this object's transform and pass it to run(), which stores it. A
 * tween leaves the map when advance() returns false or when it is stopped, and only the first way
 * leads to its completion handler.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace fb {

TweenRunner& TweenRunner::on(GameObject& object) {
    if (auto* r = object.getComponent<TweenRunner>()) return *r;
    return object.addComponent<TweenRunner>();
}

TweenRunner::Id TweenRunner::run(Tween tween, std::function<void()> onDone, bool unscaled) {
    // Ids count up from 1 and are not reused, so play(), pause(), rewind() or stop() with the id
    // of an ended tween does nothing.
    Id id = next_++;
    tweens_.emplace(id, Entry{std::move(tween), std::move(onDone), unscaled});
    return id;
}

TweenRunner::Id TweenRunner::moveLocal(const Vec3& to, double seconds, Tween::Ease ease,
                                       std::function<void()> onDone) {
    // The start is read at this call, not at the first step. A move begun while another runs
    // starts from the position reached so far; both then keep writing, the higher id last.
    Vec3 from = transform().localPosition();
    Transform* t = &transform();
    return run(Tween({from.x, from.y, from.z, 0}, {to.x, to.y, to.z, 0}, seconds, ease,
                     [t](const Tween::Values& v) {
                         t->setLocalPosition({v[0], v[1], v[2]});
                     }),
               std::move(onDone));
}

TweenRunner::Id TweenRunner::scaleTo(const Vec3& to, double seconds, Tween::Ease ease,
                                     std::function<void()> onDone) {
    Vec3 from = transform().localScale();
    Transform* t = &transform();
    return run(Tween({from.x, from.y, from.z, 0}, {to.x, to.y, to.z, 0}, seconds, ease,
                     [t](const Tween::Values& v) {
                         t->setLocalScale({v[0], v[1], v[2]});
                     }),
               std::move(onDone));
}

void TweenRunner::play(Id id) {
    if (auto it = tweens_.find(id); it != tweens_.end()) it->second.tween.play();
}
void TweenRunner::pause(Id id) {
    if (auto it = tweens_.find(id); it != tweens_.end()) it->second.tween.pause();
}
void TweenRunner::rewind(Id id) {
    if (auto it = tweens_.find(id); it != tweens_.end()) it->second.tween.rewind();
}
void TweenRunner::stop(Id id) {
    tweens_.erase(id);
}
void TweenRunner::stopAll() {
    tweens_.clear();
}

void TweenRunner::update() {
    // Handlers wait until the loop is over, because one that calls stop() or stopAll() could erase
    // the entry `it` points to. By then running() is false for the finished tween.
    std::vector<std::function<void()>> done;
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        double dt = it->second.unscaled ? time().unscaledDeltaTime() : time().deltaTime();
        if (!it->second.tween.advance(dt)) {
            if (it->second.onDone) done.push_back(std::move(it->second.onDone));
            it = tweens_.erase(it);
        } else {
            ++it;
        }
    }
    // Completion handlers may start new tweens on this runner.
    for (auto& f : done)
        f();
}

} // namespace fb
