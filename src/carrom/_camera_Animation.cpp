/*
 * Flies the camera between its resting place and a tagged target, one step per frame. The two
 * start methods place the camera, look up the target and raise a flag; `update` moves towards the
 * goal and clears the flag on arrival.
 */
#include "carrom/_camera_Animation.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace carrom {

void _camera_Animation::FindTarget() {
    // Looked up again for each flight, so a target replaced since the last one is picked up.
    target = engine().findWithTag("_ball_disc");
}

void _camera_Animation::StarLeveltAnim() {
    FindTarget();
    if (auto* t = target.get()) transform().setPosition(t->transform().position());
    IsStart = true;
    setOrthographic(false);
}

void _camera_Animation::EndLeveltAnim() {
    if (auto* c = CameraPosition.get()) transform().setPosition(c->transform().position());
    FindTarget();
    Isend = true;
    setOrthographic(false);
}

void _camera_Animation::update() {
    if (IsStart) {
        // Without `CameraPosition` nothing moves and `IsStart` stays set, so the perspective view
        // remains.
        if (auto* c = CameraPosition.get()) {
            fb::Vec3 goal = c->transform().position();
            // The step is per frame, not per second: a distance of 10 units takes 40 frames.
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
            // Unlike the fly-in, arrival here leaves the camera in perspective. The goal is read
            // anew each frame, so a moving target is followed.
            if (fb::Vec3::approxEqual(p, goal)) Isend = false;
        }
    }
}

void _camera_Animation::setOrthographic(bool on) {
    if (auto* cam = gameObject().getComponent<fb::Camera>()) cam->orthographic = on;
}

void _camera_Animation::reflect(fb::Reflection& r) {
    r.op("FindTarget", this, &_camera_Animation::FindTarget);
    r.op("StarLeveltAnim", this, &_camera_Animation::StarLeveltAnim);
    r.op("EndLeveltAnim", this, &_camera_Animation::EndLeveltAnim);
    r.field("target", target);
    r.field("CameraPosition", CameraPosition);
    r.field("IsStart", IsStart);
    r.field("Isend", Isend);
}

} // namespace carrom
