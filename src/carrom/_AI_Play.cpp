/*
 * Runs the computer's turn as two timed sequences plus slides of the striker that `update()`
 * carries out frame by frame. `AIhit` chooses a slide if one is needed and starts the wait; when
 * the wait ends the press and hold flags of `AiControls` are set, and the release flag follows two
 * seconds later. Sequences and slides share only a few booleans and target positions, so ending a
 * turn early means both stopping the sequences and clearing those booleans, as `CancelAiHit` does.
 */
#include "carrom/_AI_Play.h"

#include "carrom/FreeSpot.h"
#include "carrom/_AI_Controls.h"
#include "carrom/_Play_Controls.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "kit/BoardLayout.h"

#include <cmath>
#include <vector>

namespace carrom {

fb::EngineLocal<_AI_Play> _AI_Play::instance;

void _AI_Play::awake() {
    instance = this;
}

void _AI_Play::start() {
    offset = random().range(-1.0f, 1.0f);
    fb::Vec3 black{};
    if (auto* pc = _Play_Controls::instance.get())
        if (auto* b = pc->BlackBreakPointPosition.get()) black = b->transform().position();
    newposition = black + fb::Vec3{offset, 0, 0};
    if (!AiControls)
        fb::Log::warn("_AI_Play on " + gameObject().path() +
                      ": AiControls is not set; the computer waits but never shoots");
}

fb::GameObject* _AI_Play::striker() const {
    auto* pc = _Play_Controls::instance.get();
    return pc ? pc->Striker.get() : nullptr;
}

void _AI_Play::update() {
    fb::GameObject* s = striker();
    if (!s) return;
    // Each frame covers a tenth of what is left: a gap of 1 shrinks to 0.9, then 0.81, so the
    // striker eases in and no arrival test is needed.
    if (IsAIBreak) s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), newposition, 0.1f));
    if (IsAiHit) {
        s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), offDisc_, 0.1f));
        auto* ai = AiControls.get();
        // The slide stops as soon as the overlap flag is down, which may be before `offDisc_` is
        // reached. Without `AiControls` there is no flag to wait for, so it ends after one step.
        if (!ai || !ai->CannnotHit) IsAiHit = false;
    }
    // Not while the board manager still glides the striker to the base line: the two would pull apart.
    auto* pc = _Play_Controls::instance.get();
    bool gliding = pc && pc->isResettingStriker;
    // A turn begun while the striker still glided (after the player's foul) finds the overlap only once
    // the striker has arrived: the slide off a disc starts then.
    if (waiting_ && !gliding && !IsAIBreak && !IsAiHit && !varying_)
        if (auto* ai = AiControls.get(); ai && ai->CannnotHit) startSlideOffDisc();
    if (varying_ && !gliding)
        s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), varySpot_, 0.1f));
}

void _AI_Play::avoidFouledShot() {
    auto* ai = AiControls.get();
    auto* pc = _Play_Controls::instance.get();
    fb::GameObject* s = striker();
    // On the break and while sliding off a disc the striker moves to another spot anyway.
    if (!ai || !pc || !s || IsAIBreak || IsAiHit) return;
    // While the board manager still glides the striker, its present position is not where the shot
    // will start, so the strike position it is heading for is compared instead.
    fb::Vec3 from = pc->isResettingStriker ? pc->PlayerBallStrikePosition : s->transform().position();
    if (!ai->RepeatsFouledShot(from.xy(), ai->CurrentTarget().xy())) return;
    if (freeLineSpot(from, VaryStep, false, varySpot_)) {
        varying_ = true;
        fb::Log::info("_AI_Play: the shot from here fouled last turn; the computer moves along its line");
    } else {
        fb::Log::info("_AI_Play: the shot from here fouled last turn and no other spot on the line is free");
    }
}

void _AI_Play::startSlideOffDisc() {
    IsAiHit = true;
    // Its own spot, unless a disc lies there too: then the free spot on the line nearest to it.
    offDisc_ = newposition;
    fb::Vec3 free;
    if (freeLineSpot(newposition, 0.05f, true, free)) offDisc_ = free;
}

bool _AI_Play::freeLineSpot(fb::Vec3 from, float step, bool fromItself, fb::Vec3& out) const {
    auto* pc = _Play_Controls::instance.get();
    fb::GameObject* s = striker();
    if (!pc || !s) return false;
    std::vector<fb::GameObject*> all;
    for (const auto* list : {&pc->WhiteDiscs, &pc->BlackDiscs})
        for (const auto& ref : *list)
            all.push_back(ref.get());
    all.push_back(pc->Queen.get());
    std::vector<PieceCircle> pieces = piecesOnBoard(all, kit::layout::DiscRadius);
    float radius = pieceRadius(*s, kit::layout::StrikerRadius);
    float lineX = 0;
    if (auto* b = pc->BlackBreakPointPosition.get()) lineX = b->transform().position().x;
    constexpr float HalfLine = 1.15f; // the placement slider's reach either side of the strike position
    // Two points on the line are at most 2 x `HalfLine` = 2.3 apart, so going further could not
    // reach a spot that counts.
    for (int k = fromItself ? 0 : 1; static_cast<float>(k) * step <= 2 * HalfLine; ++k)
        for (float sign : {1.0f, -1.0f}) {
            float x = from.x + sign * step * static_cast<float>(k);
            if (std::fabs(x - lineX) > HalfLine || !spotIsFree({x, from.y}, radius, pieces)) continue;
            out = {x, from.y, from.z};
            return true;
        }
    return false;
}

void _AI_Play::AIhit() {
    if (auto* pc = _Play_Controls::instance.get(); pc && pc->NoOfBlackDiscPocked == 6) return;
    fb::Log::info("Aihitcaaled");
    if (auto* ai = AiControls.get(); ai && ai->CannnotHit) startSlideOffDisc();
    startSequence(WaitReadyAiHit(random().range(2.0f, 4.0f)));
    waiting_ = true;
    // Comes after the overlap check because it gives way when `IsAiHit` is already set: only one
    // slide may own the striker.
    avoidFouledShot();
}

fb::Sequence _AI_Play::WaitReadyAiHit(double wait) {
    co_await fb::Wait(wait);
    // The break slide and the slide along the line end before the press is requested, so that
    // neither moves the striker under the aim. `IsAiHit` is left alone; it ends when the overlap
    // clears.
    IsAIBreak = false;
    varying_ = false;
    waiting_ = false;
    startSequence(ReadyAiHit());
    if (auto* ai = AiControls.get()) {
        ai->AIHitDown = true;
        ai->AIHitDownHold = true;
    }
}

fb::Sequence _AI_Play::ReadyAiHit() {
    co_await fb::Wait(2);
    if (auto* ai = AiControls.get()) ai->AIHitUp = true;
}

void _AI_Play::CancelAiHit() {
    // Sequences go first: one left running would raise a press or release request after
    // `ClearRequests` has dropped them.
    stopAllSequences();
    IsAIBreak = false;
    IsAiHit = false;
    varying_ = false;
    waiting_ = false;
    if (auto* ai = AiControls.get()) ai->ClearRequests();
}

void _AI_Play::reflect(fb::Reflection& r) {
    r.op("AIhit", this, &_AI_Play::AIhit);
    r.op("CancelAiHit", this, &_AI_Play::CancelAiHit);
    r.field("AiControls", AiControls);
    r.field("IsAIBreak", IsAIBreak);
    r.field("offset", offset);
    r.field("newposition", newposition);
    r.field("IsAiHit", IsAiHit);
}

} // namespace carrom
