/*
 * Turns a direction and a power into one striker shot. `start` takes the striker from the board
 * manager, and `ShootStriker` runs its refusals first, so a refused call changes no state. An
 * accepted one prepares the collider, the guard flag and the timer, then gives the impulse.
 */
#include "carrom/_Input_Controls.h"

#include "carrom/_Play_Controls.h"
#include "carrom/_ball_disc.h"
#include "carrom/_turn_Manager.h"
#include "carrom_flow/_Gameplay_UI.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace carrom {

fb::Ref<_Input_Controls> _Input_Controls::instance;

void _Input_Controls::awake() {
    instance = this;
}

void _Input_Controls::start() {
    if (auto* pc = _Play_Controls::instance.get())
        if (auto* s = pc->Striker.get()) striker = s->getComponent<_ball_disc>();
}

void _Input_Controls::SetArrowFalse() {
    preparingHit = false;
    IstimeFinish = true;
}

void _Input_Controls::ShootStriker(float x, float y, float power) {
    _ball_disc* disc = striker.get();
    if (!disc) {
        fb::Log::warn("_Input_Controls.ShootStriker: no striker; nothing is shot");
        return;
    }
    auto* ui = carrom_flow::_Gameplay_UI::Instance1.get();
    if (ui && ui->IsStopGame) {
        fb::Log::warn("_Input_Controls.ShootStriker: the game is stopped; nothing is shot");
        return;
    }
    // `canHit` is cleared at the end of this method, so a second call during the same shot stops
    // here.
    if (!disc->canHit) {
        fb::Log::warn("_Input_Controls.ShootStriker: the striker is still in a shot; nothing is shot");
        return;
    }
    if (auto* pc = _Play_Controls::instance.get(); pc && pc->isResettingStriker) {
        fb::Log::warn(
            "_Input_Controls.ShootStriker: the striker is still gliding to its base line; nothing is shot");
        return;
    }
    // Only the direction of (x, y) counts, not its length: (3, 4) becomes (0.6, 0.8). A zero
    // direction has nowhere to shoot and is refused.
    fb::Vec2 dir = fb::Vec2{x, y}.normalized();
    if (!std::isfinite(power) || dir == fb::Vec2{}) {
        fb::Log::warn("_Input_Controls.ShootStriker: the direction or power is unusable; nothing is shot");
        return;
    }
    // Finiteness is tested before this because a clamp lets NaN through. With `maxPower` 29, a
    // power of 40 becomes 29 and -3 becomes 0.
    power = std::clamp(power, 0.0f, maxPower);
    preparingHit = false;
    // The press that starts an aim takes the turn highlight away; the end of the shot brings it back.
    if (auto* fx = PlyerTurnEffect.get()) fx->setActive(false);
    // The collider is kept off during placement, so it has to be on before the impulse or the
    // striker would pass through the discs.
    if (auto* c = disc->gameObject().getComponent<fb::CircleCollider2D>()) c->setEnabled(true);
    // From here the overlap guard ignores pieces, since contact with them is now part of the shot.
    if (auto* pc = _Play_Controls::instance.get()) pc->ColliderEnabled = true;
    if (auto* t = _turn_Manager::InstanceTimer.get()) t->Stop();
    disc->HitBall(dir.x, dir.y, power);
    disc->canHit = false;
}

void _Input_Controls::reflect(fb::Reflection& r) {
    r.op("SetArrowFalse", this, &_Input_Controls::SetArrowFalse);
    r.op(
        "ShootStriker",
        [this](const fb::Reflection::Args& a) {
            if (!a.is_array() || a.size() != 3) throw std::invalid_argument("expects 3 argument(s)");
            ShootStriker(fb::Reflection::argAs<float>(a[0]), fb::Reflection::argAs<float>(a[1]),
                         fb::Reflection::argAs<float>(a[2]));
        },
        3);
    r.field("preparingHit", preparingHit);
    r.field("CannnotHit", CannnotHit);
    r.field("maxPower", maxPower);
    r.field("PlyerTurnEffect", PlyerTurnEffect);
    r.field("PlayerRedLineEffect", PlayerRedLineEffect);
    r.field("IstimeFinish", IstimeFinish);
    r.field("striker", striker);
}

} // namespace carrom
