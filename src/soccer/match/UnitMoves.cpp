/*
 * Moves units to their spots as coroutines that advance one step per frame. Each glide notes where
 * its units start, turns their colliders off, blends towards the target until t reaches 1, then
 * turns the colliders on again. The collider state doubles as the sign that a glide holds a unit,
 * which is what touchable reads.
 */
#include "soccer/match/UnitMoves.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Rigidbody.h"
#include "soccer/teams/FormationManager.h"

#include <algorithm>

namespace soccer::moves {

// The clamp makes a last step past 1 land exactly on b. From 0 to 10 at t = 0.25 the factor is
// 0.1875 - 0.03125 = 0.15625, so the result is 1.5625.
float smoothStep(float a, float b, float t) {
    float u = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * (3 * u * u - 2 * u * u * u);
}

int usableFormation(int formation) {
    if (formation >= 0 && formation < FormationManager::formations) return formation;
    fb::Log::warn("Formation " + std::to_string(formation) +
                  " does not exist; the side lines up in formation 0");
    return 0;
}

void setColliders(fb::GameObject& unit, bool on) {
    std::vector<fb::Collider3D*> colliders;
    unit.getComponentsInChildren(colliders, true);
    for (fb::Collider3D* c : colliders)
        c->setEnabled(on);
}

// A unit without colliders counts as touchable, since none is found switched off.
bool touchable(const fb::GameObject& unit) {
    std::vector<fb::Collider3D*> colliders;
    unit.getComponentsInChildren(colliders, true);
    for (const fb::Collider3D* c : colliders)
        if (!c->enabled()) return false;
    return true;
}

// The list is copied into the coroutine, but time is held by reference and must outlive the glide.
// The speed must be above 0, or t never reaches 1 and the colliders stay off.
fb::Sequence formation(const fb::Time& time, std::vector<fb::Ref<fb::GameObject>> units, int formation,
                       float speed, float xSign) {
    std::vector<fb::Vec3> from;
    for (auto& u : units) {
        // An empty reference still gets an entry, so that from[j] keeps belonging to units[j].
        from.push_back(u ? u->transform().position() : fb::Vec3{});
        if (u) setColliders(*u, false);
    }
    float t = 0;
    while (t < 1) {
        t += time.deltaTime() * speed;
        for (size_t j = 0; j < units.size(); ++j) {
            if (!units[j]) continue;
            fb::Vec3 spot = FormationManager::getPositionInFormation(formation, static_cast<int>(j));
            units[j]->transform().setPosition({smoothStep(from[j].x, spot.x * xSign, t),
                                               smoothStep(from[j].y, spot.y, t), FormationManager::fixedZ});
        }
        co_await fb::NextFrame();
    }
    for (auto& u : units)
        if (u) setColliders(*u, true);
}

fb::Sequence single(const fb::Time& time, std::vector<fb::Ref<fb::GameObject>> units, fb::Vec3 position,
                    float speed) {
    if (units.empty() || !units.front()) co_return;
    fb::Ref<fb::GameObject> unit = units.front();
    if (auto* rb = unit->getComponent<fb::Rigidbody>()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    fb::Log::info(unit->name() + " position is fixed.");
    fb::Vec3 from = unit->transform().position();
    setColliders(*unit, false);
    float t = 0;
    while (t < 1) {
        t += time.deltaTime() * speed;
        // Checked again in each round, because the unit can go away while the coroutine waits for
        // the next frame.
        if (!unit) co_return;
        unit->transform().setPosition(
            {smoothStep(from.x, position.x, t), smoothStep(from.y, position.y, t), from.z});
        co_await fb::NextFrame();
    }
    if (unit) setColliders(*unit, true);
}

} // namespace soccer::moves
