/*
 * Turns a drag on the current ball, or a direct call, into a shot, and follows that shot until its
 * end. The frame update reads the pointer, fires on release and, once the balls are at rest,
 * passes the turn or has the manager pick the ball up. The physics step sets each ball's drag from
 * the ground under it and handles water: a ball is hidden, waits in a list and returns near its
 * tee spot. Both sides share the running flag, the shooter's index and the water list, and a shot
 * isn't over while that list holds a ball.
 */
#include "course/CourseShot.h"

#include "course/CourseDisplay.h"
#include "course/CourseManager.h"
#include "course/HoleLayout.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/replay/ReplayRecorder.h"
#include "kit/AimDrawing.h"
#include "kit/DragShot.h"
#include "kit/FineTurn.h"

#include <algorithm>
#include <cmath>

namespace course {

namespace {
fb::GameObject* ownerOf(const fb::Ref<kit::DiscBody>& c) {
    fb::Component* p = c.get();
    return p ? &p->gameObject() : nullptr;
}
} // namespace

// Hidden balls are skipped, so a ball waiting to come back from water doesn't count here and
// callers must look at the water list themselves. The `canHit` test covers a ball just struck,
// which `fire` marks before its speed need show. Without a manager there is nothing to wait for.
bool CourseShot::allAtRest() const {
    CourseManager* gm = gameManager.get();
    if (!gm) return true;
    for (int i = 0; i < static_cast<int>(gm->players.size()); ++i) {
        fb::GameObject* ball = gm->ballObject(i);
        if (!ball || !ball->activeInHierarchy()) continue;
        if (auto* b = gm->players[static_cast<size_t>(i)].ball.get(); b && !b->canHit) return false;
        if (auto* rb = ball->getComponent<fb::Rigidbody2D>(); rb && rb->speed() > 0) return false;
    }
    return true;
}

// On equal distances the player with the lower index wins. Hidden balls can't be picked, and null
// means that no ball is in play.
fb::GameObject* CourseShot::nearestBall(fb::Vec2 point) const {
    CourseManager* gm = gameManager.get();
    if (!gm) return nullptr;
    fb::GameObject* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(gm->players.size()); ++i) {
        fb::GameObject* ball = gm->ballObject(i);
        if (!ball || !ball->activeInHierarchy()) continue;
        float d = fb::Vec2::distance(point, ball->transform().position().xy());
        if (!best || d < bestDistance) {
            best = ball;
            bestDistance = d;
        }
    }
    return best;
}

bool CourseShot::canStart() const {
    CourseManager* gm = gameManager.get();
    if (!gm || gm->courseFinished || shotRunning) return false;
    fb::GameObject* ball = ownerOf(gm->curBall);
    if (!ball || !ball->activeInHierarchy()) return false;
    // The parent still slides towards the new hole: wait for it to arrive.
    if (fb::GameObject* parent = gm->courseParent.get()) {
        // Holes lie 15 units apart, so the parent moves left as the course goes on: hole 1 puts it
        // at 0, hole 3 at 15 - 45 = -30.
        float target =
            CourseManager::HoleSpacing - CourseManager::HoleSpacing * static_cast<float>(gm->curHole);
        if (std::fabs(parent->transform().position().x - target) > 0.01f) return false;
    }
    return allAtRest();
}

void CourseShot::showAim(bool on) {
    kit::AimLines lines{backLine.get(), arrow.get(), arrowHead.get(), dotted.get(), powerCircle.get()};
    lines.show(on);
}

// The setting is read once here, so a change made later does not reach a running scene.
void CourseShot::start() {
    steadyAim = kit::steadyAimOn(profile());
}

// The order within a frame counts: a finished shot is settled before a new press is read, and a
// release is handled before the aim is drawn, so the frame of the release leaves no lines behind.
void CourseShot::update() {
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    fb::GameObject* ball = ownerOf(gm->curBall);
    if (auto* m = turnMarker.get()) {
        bool shown = ball && ball->activeInHierarchy() && !preparingHit && canStart();
        m->setActive(shown);
        if (shown) m->transform().setPosition(ball->transform().position());
    }
    // `sunkBall` speaks of the current hole only, so a hole number that differs from the one noted
    // at the shot also means the ball dropped. The index tests come first and guard the list
    // access.
    if (shotRunning) {
        // Over when the shooter's ball dropped (the sink took care of the turn) or everything stopped.
        bool sunk = shooter_ < 0 || shooter_ >= static_cast<int>(gm->players.size()) ||
                    gm->players[static_cast<size_t>(shooter_)].sunkBall || gm->curHole != hole_;
        // The water list is tested as well because a hidden ball passes as resting; without it the
        // turn would move on before the ball is back.
        if (sunk || (splashes_.empty() && allAtRest())) {
            shotRunning = false;
            fb::ReplayRecorder::shotAtRest(engine());
            // A water penalty counts towards the limit: a ninth shot that lands in water makes 10
            // strokes and ends the hole for that player. The turn passes only if it is still the
            // shooter's, so one that has already moved on isn't moved twice.
            if (!sunk && gm->players[static_cast<size_t>(shooter_)].strokes >= CourseManager::StrokeLimit)
                gm->PickUpAtLimit(shooter_);
            else if (!sunk && gm->isMultiplayer && gm->curPlayerTurn == shooter_)
                gm->NextPlayerTurn();
        }
    }
    fb::Vec3 pointer;
    if (fb::Camera* cam = fb::Camera::main(engine())) {
        fb::Vec2 s = input().mousePosition();
        pointer = cam->screenToWorldPoint({s.x, s.y, 0});
        pointer.z = 0;
    }
    // The press must be within reach of the current ball and closer to it than to any other, so
    // where balls lie side by side a press meant for a neighbour starts nothing.
    if (input().mouseButtonDown(0) && !engine().pointerOverUi() && canStart() && ball) {
        fb::Vec3 at = ball->transform().position();
        if (fb::Vec2::distance(pointer.xy(), at.xy()) <= pressRadius && nearestBall(pointer.xy()) == ball) {
            preparingHit = true;
            history_.clear();
            MouseStartPosition = pointer;
            hitPower = 0;
            hitDirection = {};
            MinDistanceToCancelHit = 0;
            // Measured once per press, so a change of the camera's view during the drag doesn't
            // alter the power.
            fullPowerDrag_ = FullPowerDrag();
            showAim(true);
        }
    }
    // The ball can vanish while it is being aimed; the drag is then dropped without a shot.
    if (preparingHit && (!ball || !ball->activeInHierarchy())) {
        preparingHit = false;
        showAim(false);
        return;
    }
    // With steady aim the direction is the pointer's as it stood a moment ago (kit/SteadyAim.h); the
    // power and the cancel stay the pointer's own.
    fb::Vec3 aimAt = pointer;
    // Only held frames are recorded, so the pointer's jump at the release does not enter the
    // history.
    if (preparingHit && steadyAim) {
        const double now = time().unscaledTime();
        if (input().mouseButton(0)) history_.record(now, pointer);
        aimAt = history_.aimFrom(now, pointer);
    }
    // The release is measured too, so a flick pressed and let go a frame later shoots like any drag.
    const bool released = preparingHit && input().mouseButtonUp(0);
    // Power grows evenly with the drag and is capped: with a full-power drag of 2, a drag of 1
    // gives half of `maxPower` and a drag of 3 gives all of it. The direction runs from the
    // pointer back to the press point, so pulling down by 2 aims up.
    if (preparingHit && (input().mouseButton(0) || released)) {
        float drag = fb::Vec2::distance(MouseStartPosition.xy(), pointer.xy());
        hitPower = maxPower * std::min(1.0f, drag / fullPowerDrag_);
        // The direction is the held drag's (steady aim looks back from the last frame held); a flick let go
        // before any held frame moved takes the release's.
        if (input().mouseButton(0) || hitDirection == fb::Vec2{})
            hitDirection = kit::fineTurned((MouseStartPosition - aimAt).xy());
        MinDistanceToCancelHit = drag;
    }
    // The direction is normalised so that the length of the drag acts through the power alone. The
    // fine turn is reset only after a shot, so a cancelled drag leaves it in place for the next
    // try.
    if (released) {
        preparingHit = false;
        showAim(false);
        if (!kit::dragCancels(MinDistanceToCancelHit) && hitDirection != fb::Vec2{}) {
            fire(hitDirection.normalized(), hitPower);
            kit::resetFineTurn();
        }
        hitPower = 0;
    }
    // At half power the arrow reaches midway between its start and full lengths. The small lower
    // bound keeps a `maxPower` of 0 from dividing by zero.
    if (preparingHit && ball) {
        fb::Vec3 s = ball->transform().position();
        // The arrow grows from its foot with the power, to its full length at full power.
        float reach = ArrowStart + (FullArrow - ArrowStart) * hitPower / std::max(maxPower, 1e-3f);
        kit::AimLines lines{backLine.get(), arrow.get(), arrowHead.get(), dotted.get(), powerCircle.get()};
        if (auto* c = powerCircle.get()) c->transform().setPosition({s.x, s.y, 0});
        kit::drawAim(lines, s.xy(), kit::aimUnit(hitDirection), reach, ArrowStart);
    }
    if (auto* u = gm->ui.get())
        if (auto* bar = u->powerBar.get())
            bar->fillAmount = preparingHit ? hitPower / std::max(maxPower, 1e-3f) : 0;
}

// A third of the view's shorter side, but at least 0.5. With an orthographic size of 5 the view is
// 10 high; at an aspect of 1.6 it is 16 wide, so the result is 10 / 3, about 3.3. At an aspect of
// 0.5 the width of 5 decides and gives about 1.7.
float CourseShot::FullPowerDrag() const {
    fb::Camera* cam = fb::Camera::main(engine());
    if (!cam || !cam->orthographic) return 1;
    float height = 2 * cam->orthographicSize;
    return std::max(0.5f, std::min(height, height * cam->aspect()) / 3);
}

// Doesn't ask whether a shot is allowed: the press and `Shoot` have checked `canStart` before. The
// hole and shooter are noted here because `update` compares them with the manager's state to tell
// how the shot ended.
void CourseShot::fire(fb::Vec2 direction, float power) {
    CourseManager* gm = gameManager.get();
    kit::DiscBody* body = gm ? gm->curBall.get() : nullptr;
    if (!body) return;
    hole_ = gm->curHole;
    int id = gm->curPlayerTurn;
    if (!gm->isMultiplayer) id = 0;
    if (id >= 0 && id < static_cast<int>(gm->players.size())) {
        CoursePlayer& p = gm->players[static_cast<size_t>(id)];
        // Keeps `curStroke` one below `strokes`: the first shot gives 1 and 0, the second 2 and 1.
        if (++p.strokes > 1) ++p.curStroke;
        if (auto* u = gm->ui.get()) u->UpdatePlayerStrokeUI();
    }
    shooter_ = id;
    shotRunning = true;
    fb::ReplayRecorder::shotStarted(engine());
    body->HitBall(direction.x, direction.y, power);
    // Marks the ball as moving at once, so `allAtRest` can't end the shot before physics has
    // carried it off.
    body->canHit = false;
}

// Only the direction of x and y counts, not their length: 3 and 4 become 0.6 and 0.8. Power
// outside 0 to `maxPower` is brought within, but NaN and infinity are refused first, since a clamp
// would let NaN through.
void CourseShot::Shoot(float x, float y, float power) {
    fb::Vec2 dir = fb::Vec2{x, y}.normalized();
    const char* refused = nullptr;
    if (!canStart())
        refused = "the ball is not ready to be shot";
    else if (!std::isfinite(power) || !std::isfinite(dir.x) || !std::isfinite(dir.y) || dir == fb::Vec2{})
        refused = "the direction or power is unusable";
    if (refused) {
        fb::Log::warn(std::string("CourseShot.Shoot: ") + refused + "; nothing is shot");
        return;
    }
    fire(dir, std::clamp(power, 0.0f, maxPower));
}

// Runs on every physics step, so the drag follows a rolling ball from one ground to the next.
// Skipping hidden balls also keeps a ball already in water from splashing again.
void CourseShot::applyLies() {
    CourseManager* gm = gameManager.get();
    if (!gm) return;
    fb::GameObject* hole = gm->currentHole();
    auto* grid = hole ? hole->getComponent<HoleLayout>() : nullptr;
    if (!grid) return;
    for (int i = 0; i < static_cast<int>(gm->players.size()); ++i) {
        fb::GameObject* ball = gm->ballObject(i);
        if (!ball || !ball->activeInHierarchy()) continue;
        auto* rb = ball->getComponent<fb::Rigidbody2D>();
        if (!rb) continue;
        // The transform, not the body: a ball just put on the tee has not been carried into the world yet.
        Lie lie = grid->lieAt(ball->transform().position().xy());
        if (lie == Lie::Water) {
            splash(i, ball->transform().position());
            continue;
        }
        // Any lie not named here rolls as fairway.
        float drag = lie == Lie::Rough   ? roughDrag
                     : lie == Lie::Sand  ? sandDrag
                     : lie == Lie::Green ? greenDrag
                                         : fairwayDrag;
        // Written only on a change, so a ball staying on one kind of ground is left alone.
        if (rb->linearDrag() != drag) rb->setLinearDrag(drag);
    }
}

// The ball is stopped before it is hidden, so that it does not come back with its old speed.
void CourseShot::splash(int id, fb::Vec3 at) {
    CourseManager* gm = gameManager.get();
    fb::GameObject* ball = gm ? gm->ballObject(id) : nullptr;
    if (!ball) return;
    if (auto* rb = ball->getComponent<fb::Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    ball->setActive(false);
    // The stroke belongs to the shot that put the ball there: the shooter's own ball costs one, a ball
    // knocked in by someone else only goes back.
    bool own = shotRunning && id == shooter_;
    // Both counters rise together, which keeps them one apart: 3 and 2 become 4 and 3.
    if (own) {
        CoursePlayer& p = gm->players[static_cast<size_t>(id)];
        ++p.strokes;
        ++p.curStroke;
        if (auto* u = gm->ui.get()) u->UpdatePlayerStrokeUI();
    }
    // The wait is counted in physics steps, not seconds, and `returnSplashes` counts it down.
    splashes_.push_back({id, WaterFrames});
    // All splashes share one text, so a later one takes over its words and place.
    if (auto* t = waterText.get()) {
        t->text = own ? "Water! +1" : "Water!";
        t->transform().setPosition(at + fb::Vec3{0, 0.45f, 0});
        t->gameObject().setActive(true);
        if (fb::GameObject* s = t->gameObject().findChild("Shadow"))
            if (auto* st = s->getComponent<fb::TextMesh>()) st->text = t->text;
    }
}

void CourseShot::returnSplashes() {
    CourseManager* gm = gameManager.get();
    if (!gm || splashes_.empty()) return;
    fb::GameObject* hole = gm->currentHole();
    auto* grid = hole ? hole->getComponent<HoleLayout>() : nullptr;
    for (auto& s : splashes_) {
        // The count drops before the test, so a wait of 3 ends on the third call.
        if (--s.framesLeft > 0) continue;
        fb::GameObject* ball = gm->ballObject(s.player);
        if (!ball || !grid) continue;
        // Its own tee spot, or the nearest free place when another ball has come to rest there.
        std::vector<fb::Vec2> others;
        // A ball brought back earlier in this loop is already active and so counts as an obstacle,
        // which keeps two balls returning on the same step apart.
        for (int i = 0; i < static_cast<int>(gm->players.size()); ++i)
            if (fb::GameObject* o = gm->ballObject(i); o && o != ball && o->activeInHierarchy())
                others.push_back(o->transform().position().xy());
        // Placed while still hidden, so it is never active at the spot where it went into the
        // water.
        ball->transform().setPosition(grid->placeNear(grid->teeSpot(s.player, gm->playerCount), others));
        ball->setActive(true);
    }
    // Finished entries go only after the loop, since erasing inside it would invalidate the
    // iteration. The text stays until the last ball is back.
    std::erase_if(splashes_, [](const Splash& s) { return s.framesLeft <= 0; });
    if (splashes_.empty()) fb::setActive(waterText, false);
}

// Returning comes first, so a ball put back gets the drag of its new place on the same step, and a
// fresh splash starts its count on the next one.
void CourseShot::fixedUpdate() {
    returnSplashes();
    applyLies();
}

void CourseShot::reflect(fb::Reflection& r) {
    // Wrapped by hand to insist on an array of exactly three numbers; any other shape throws
    // before a shot is tried, while a refused shot is only logged.
    r.op(
        "Shoot",
        [this](const fb::Reflection::Args& a) {
            if (!a.is_array() || a.size() != 3) throw std::invalid_argument("expects 3 argument(s)");
            Shoot(fb::Reflection::argAs<float>(a[0]), fb::Reflection::argAs<float>(a[1]),
                  fb::Reflection::argAs<float>(a[2]));
        },
        3);
    r.field("gameManager", gameManager);
    r.field("maxPower", maxPower);
    r.field("pressRadius", pressRadius);
    r.field("fairwayDrag", fairwayDrag);
    r.field("roughDrag", roughDrag);
    r.field("sandDrag", sandDrag);
    r.field("greenDrag", greenDrag);
    r.field("preparingHit", preparingHit);
    r.field("hitPower", hitPower);
    r.field("hitDirection", hitDirection);
    r.field("MouseStartPosition", MouseStartPosition);
    r.field("MinDistancetoCancelHit", MinDistanceToCancelHit);
    r.field("shotRunning", shotRunning);
    r.field("fullPowerDrag", fullPowerDrag_);
}

} // namespace course
