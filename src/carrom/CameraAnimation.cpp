/*
 * Flies the camera between its resting place and the target in fixed steps per frame. The two
 * starting calls place the camera and raise a flag; update moves it while a flag is up and lowers
 * that flag on arrival.
 */
#include "carrom/CameraAnimation.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace carrom {

void CameraAnimation::FindTarget() {
    target = engine().findWithTag("_ball_disc");
}

// The target is looked up first because its position is the starting point; if none is found, the
// flight starts from where the camera stands.
void CameraAnimation::StarLeveltAnim() {
    FindTarget();
    if (auto* t = target.get()) transform().setPosition(t->transform().position());
    IsStart = true;
    setOrthographic(false);
}

void CameraAnimation::EndLeveltAnim() {
    if (auto* c = CameraPosition.get()) transform().setPosition(c->transform().position());
    FindTarget();
    Isend = true;
    setOrthographic(false);
}

void CameraAnimation::update() {
    if (IsStart) {
        // Without a CameraPosition the flag stays up and the view stays in perspective.
        if (auto* c = CameraPosition.get()) {
            fb::Vec3 goal = c->transform().position();
            // The step is not scaled by frame time: 2 units take 8 frames at any frame rate.
            fb::Vec3 p = fb::Vec3::moveTowards(transform().position(), goal, 0.25f);
            transform().setPosition(p);
            if (fb::Vec3::approxEqual(p, goal)) {
                IsStart = false;
                setOrthographic(true);
            }
        }
    }
    if (Isend) {
        if (auto* t = target.get()) {
            fb::Vec3 goal = t->transform().position();
            fb::Vec3 p = fb::Vec3::moveTowards(transform().position(), goal, 0.35f);
            transform().setPosition(p);
            // Unlike the fly-in, arrival here leaves the camera in perspective.
            if (fb::Vec3::approxEqual(p, goal)) Isend = false;
        }
    }
}

void CameraAnimation::setOrthographic(bool on) {
    if (auto* cam = gameObject().getComponent<fb::Camera>()) cam->orthographic = on;
}

void CameraAnimation::reflect(fb::Reflection& r) {
    r.op("FindTarget", this, &CameraAnimation::FindTarget);
    r.op("StarLeveltAnim", this, &CameraAnimation::StarLeveltAnim);
    r.op("EndLeveltAnim", this, &CameraAnimation::EndLeveltAnim);
    r.field("target", target);
    r.field("CameraPosition", CameraPosition);
    r.field("IsStart", IsStart);
    r.field("Isend", Isend);
}

} // namespace carrom
