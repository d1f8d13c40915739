/*
 * Applies a shot to a disc's physics body, detects when it has come to rest and plays the contact
 * sounds. update() watches the body only while canHit is false. A disc tagged PlayerDisc also
 * waits for the active bodies in Allballs to stop, then tells boardManager after a short delay;
 * other discs just bring themselves to rest.
 */
#include "kit/DiscBody.h"

#include "engine/log/Log.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/replay/ReplayRecorder.h"
#include "kit/SoundControl.h"

namespace kit {

void DiscBody::start() {
    thisAudioSouce = gameObject().getComponent<fb::AudioSource>();
    if (!gameObject().compareTag("PlayerDisc")) return;
    // The striker alone waits on the others; a short or broken list would end shots while discs still move.
    size_t set = 0;
    // Unset entries are counted apart, so 14 entries with one unset still warn although 13 are
    // set.
    for (const auto& b : Allballs)
        set += b ? 1 : 0;
    if (Allballs.size() < 13 || set != Allballs.size())
        fb::Log::warn("_ball_disc on " + gameObject().path() + ": Allballs holds " + std::to_string(set) +
                      " bodies of the 13 on the board; the end of a shot waits only on those");
    if (!rig) fb::Log::warn("_ball_disc on " + gameObject().path() + ": rig is not set; shots cannot end");
}

void DiscBody::update() {
    if (canHit) return;
    fb::Rigidbody2D* body = rig.get();
    if (!body) return;
    float speed = body->speed();
    auto* sound = SoundControl::instance.get();
    // The rolling sound follows the speed: 2.5 gives volume 0.5.
    if (sound)
        if (auto* src = sound->CollisionAudioSource.get()) src->setVolume(speed / 5);
    if (speed >= 0.1f) return;
    // Slow creep is cut to exactly zero, which the > 0 test below needs before a shot can end.
    body->setVelocity({0, 0});
    if (!gameObject().compareTag("PlayerDisc")) {
        canHit = true;
        return;
    }
    for (const auto& ref : Allballs) {
        fb::Rigidbody2D* b = ref.get();
        // canHit stays false on this return, so the check repeats next frame. Inactive discs do
        // not hold the shot up.
        if (b && b->gameObject().activeInHierarchy() && b->speed() > 0) return;
    }
    // Set before the sequence starts, so the end of a shot is reported once.
    canHit = true;
    fb::ReplayRecorder::shotAtRest(engine());
    startSequence(WaitToCallChangeTurn());
    if (sound)
        if (auto* src = sound->CollisionAudioSource.get()) src->pause();
}

fb::Sequence DiscBody::WaitToCallChangeTurn() {
    co_await fb::Wait(0.1);
    // The manager is looked up after the wait, so one destroyed meanwhile is skipped.
    if (auto* listener = dynamic_cast<ShotListener*>(boardManager.get())) listener->shotSettled();
}

void DiscBody::HitBall(float x, float y, float power) {
    if (auto* sound = SoundControl::instance.get())
        if (auto* src = sound->CollisionAudioSource.get()) src->play();
    // With a unit direction, powerMultiplier 1 and power 100, the impulse is 1.7.
    if (auto* body = rig.get())
        body->addForce(fb::Vec2{x, y} * (powerMultiplier * power * 0.017f), fb::ForceMode2D::Impulse);
    fb::ReplayRecorder::shotStarted(engine());
}

void DiscBody::onCollisionEnter2D(const fb::Collision2D& c) {
    auto* src = thisAudioSouce.get();
    auto* sound = SoundControl::instance.get();
    if (!src || !sound) return;
    // The speed of this body's own physics body at the moment of contact.
    float speed = c.speed;
    bool wall = c.tag == "Wall";
    const fb::AudioClipPtr& clip = wall ? sound->Coin_wall_Collision : sound->Coin_Coin_Collision;
    if (!clip) return;
    src->setClip(clip);
    // At speed 4 a wall hit plays at 0.5 and a disc hit at about 0.44.
    src->setVolume(wall ? speed * 0.125f : speed / 9);
    src->play();
}

void DiscBody::reflect(fb::Reflection& r) {
    r.op(
        "HitBall",
        [this](const fb::Reflection::Args& a) {
            // UiEvent::invoke() catches this exception type and logs the binding as skipped.
            if (!a.is_array() || a.size() != 3) throw std::invalid_argument("expects 3 argument(s)");
            HitBall(fb::Reflection::argAs<float>(a[0]), fb::Reflection::argAs<float>(a[1]),
                    fb::Reflection::argAs<float>(a[2]));
        },
        3);
    r.field("rig", rig);
    r.field("canHit", canHit);
    r.field("powerMultiplier", powerMultiplier);
    r.field("gameManager", gameManager);
    r.field("Direction", Direction);
    r.field("_CarromManager", boardManager);
    r.field("Allballs", Allballs);
    r.field("thisAudioSouce", thisAudioSouce);
}

} // namespace kit
