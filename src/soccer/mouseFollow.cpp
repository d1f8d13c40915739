/*
 * Fixes the object's Z once on waking, then lets the first touch steer only X and Y, so with no
 * finger down or no main camera it stays where it last stood.
 */
#include "soccer/mouseFollow.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace soccer {

void mouseFollow::awake() {
    fb::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, zOffset});
}

void mouseFollow::update() {
    if (input().touchCount() == 0) return;
    fb::Camera* cam = fb::Camera::main(engine());
    if (!cam) return;
    fb::Vec2 s = input().touch(0).position;
    tmpPosition = cam->screenToWorldPoint({s.x, s.y, 10});
    transform().setPosition({tmpPosition.x, tmpPosition.y, zOffset});
}

void mouseFollow::reflect(fb::Reflection& r) {
    r.field("zOffset", zOffset);
    r.field("tmpPosition", tmpPosition);
}

} // namespace soccer
