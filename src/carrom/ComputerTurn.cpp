#include "carrom/ComputerTurn.h"

#include "carrom/ComputerAim.h"
#include "carrom/FreeSpot.h"
#include "carrom/GameplayUi.h"
#include "carrom/PlayControls.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "kit/BoardLayout.h"
#include "kit/DiscBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace carrom {

fb::EngineLocal<ComputerTurn> ComputerTurn::instance;

void ComputerTurn::awake() {
    instance = this;
}

void ComputerTurn::start() {
    offset = random().range(-1.0f, 1.0f);
    fb::Vec3 black{};
    if (auto* pc = PlayControls::instance.get())
        if (auto* b = pc->BlackBreakPointPosition.get()) black = b->transform().position();
    newposition = black + fb::Vec3{offset, 0, 0};
    if (!AiControls)
        fb::Log::warn("_AI_Play on " + gameObject().path() +
                      ": AiControls is not set; the computer waits but never shoots");
}

fb::GameObject* ComputerTurn::striker() const {
    auto* pc = PlayControls::instance.get();
    return pc ? pc->Striker.get() : nullptr;
}

void ComputerTurn::update() {
    fb::GameObject* s = striker();
    if (!s) return;
    if (IsAIBreak) s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), newposition, 0.1f));
    if (IsAiHit) {
        s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), offDisc_, 0.1f));
        auto* ai = AiControls.get();
        if (!ai || !ai->cannotHit) IsAiHit = false;
    }
    // Not while the board manager still glides the striker to the base line: the two would pull apart.
    auto* pc = PlayControls::instance.get();
    bool gliding = pc && pc->isResettingStriker;
    // The shot is planned once the striker is on the line (after the player's foul it still glides when
    // the turn begins), and not on the break, which goes at the pack from the computer's own spot.
    if (planPending_ && !gliding) {
        planPending_ = false;
        if (!IsAIBreak && !planShot()) avoidFouledShot();
    }
    // A turn begun while the striker still glided (after the player's foul) finds the overlap only once
    // the striker has arrived: the slide off a disc starts then.
    if (waiting_ && !gliding && !IsAIBreak && !IsAiHit && !varying_)
        if (auto* ai = AiControls.get(); ai && ai->cannotHit) startSlideOffDisc();
    if (varying_ && !gliding)
        s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), varySpot_, 0.1f));
}

void ComputerTurn::avoidFouledShot() {
    auto* ai = AiControls.get();
    auto* pc = PlayControls::instance.get();
    fb::GameObject* s = striker();
    // On the break and while sliding off a disc the striker moves to another spot anyway.
    if (!ai || !pc || !s || IsAIBreak || IsAiHit) return;
    fb::Vec3 from = pc->isResettingStriker ? pc->PlayerBallStrikePosition : s->transform().position();
    if (!ai->RepeatsBarredShot(from.xy(), ai->CurrentTarget().xy(), ComputerAim::Power)) return;
    if (freeLineSpot(from, VaryStep, false, varySpot_)) {
        varying_ = true;
        fb::Log::info(
            "_AI_Play: the shot from here pocketed nothing last turn; the computer moves along its line");
    } else {
        fb::Log::info(
            "_AI_Play: the shot from here pocketed nothing last turn and no other spot on the line is free");
    }
}

std::vector<fb::GameObject*> ComputerTurn::targetPieces(bool points) const {
    std::vector<fb::GameObject*> out;
    auto* pc = PlayControls::instance.get();
    auto* ai = AiControls.get();
    if (!pc || !ai) return out;
    auto add = [&](fb::GameObject* o) {
        if (o && o->activeInHierarchy()) out.push_back(o);
    };
    if (points) {
        // Every disc scores in the points game, and so does the queen.
        for (const auto* list : {&pc->WhiteDiscs, &pc->BlackDiscs})
            for (const auto& ref : *list)
                add(ref.get());
        add(pc->Queen.get());
        return out;
    }
    fb::GameObject* queen = ai->Queen.get();
    if (queen && queen->activeInHierarchy() &&
        fb::Vec3::approxEqual(ai->CurrentTarget(), queen->transform().position())) {
        add(queen);
        return out;
    }
    for (const auto& ref : ai->AiDisc)
        add(ref.get());
    return out;
}

bool ComputerTurn::planShot() {
    auto* ai = AiControls.get();
    auto* pc = PlayControls::instance.get();
    fb::GameObject* s = striker();
    if (!ai || !pc || !s) return false;
    auto* ui = GameplayUi::Instance1.get();
    std::vector<fb::GameObject*> targets = targetPieces(ui && ui->IsCounterType);
    if (targets.empty()) return false;

    std::vector<fb::GameObject*> all;
    for (const auto* list : {&pc->WhiteDiscs, &pc->BlackDiscs})
        for (const auto& ref : *list)
            all.push_back(ref.get());
    all.push_back(pc->Queen.get());
    // Pieces are listed in `all`'s order, the inactive ones left out; find each target's place there.
    std::vector<fb::GameObject*> onBoard;
    for (fb::GameObject* o : all)
        if (o && o->activeInHierarchy()) onBoard.push_back(o);
    std::vector<PieceCircle> pieces = piecesOnBoard(onBoard, kit::layout::DiscRadius);
    std::vector<int> targetIndex;
    for (fb::GameObject* t : targets)
        for (size_t i = 0; i < onBoard.size(); ++i)
            if (onBoard[i] == t) targetIndex.push_back(static_cast<int>(i));

    ShotPlanner planner;
    fb::Vec3 line = pc->BlackBreakPointPosition ? pc->BlackBreakPointPosition->transform().position()
                                                : fb::Vec3{0, kit::layout::BaseLineY, 0};
    planner.lineCentre = line.xy();
    planner.strikerRadius = pieceRadius(*s, kit::layout::StrikerRadius);
    planner.playHalf = kit::layout::PlayHalf;
    const float c = kit::layout::PocketCentre;
    planner.pockets = {{-c, -c}, {c, -c}, {-c, c}, {c, c}};
    planner.physics = physicsOf(*s, onBoard.empty() ? nullptr : onBoard.front());
    std::optional<PlannedShot> shot = planner.plan(pieces, targetIndex, ai->Barred());
    if (!shot) return false;

    // The computer's hand: the direction is off by up to `AimError` degrees either way.
    fb::Vec2 run = shot->aim - shot->spot;
    float a = random().range(-AimError, AimError) * 3.14159265f / 180.0f;
    fb::Vec2 turned{run.x * std::cos(a) - run.y * std::sin(a), run.x * std::sin(a) + run.y * std::cos(a)};
    fb::GameObject* target = onBoard[static_cast<size_t>(shot->target)];
    ai->SetPlan(*shot, shot->spot + turned, target == pc->Queen.get());
    varySpot_ = {shot->spot.x, shot->spot.y, line.z};
    varying_ = true;
    // The planned spot is free: sliding there takes the striker off any disc it stands on.
    IsAiHit = false;
    return true;
}

PotPhysics ComputerTurn::physicsOf(fb::GameObject& strikerObject, fb::GameObject* disc) const {
    PotPhysics p;
    if (auto* rb = strikerObject.getComponent<fb::Rigidbody2D>()) {
        p.strikerMass = rb->mass();
        p.damping = rb->linearDrag();
    }
    if (auto* col = strikerObject.getComponent<fb::CircleCollider2D>())
        p.bounciness = col->material().bounciness;
    if (auto* d = strikerObject.getComponent<kit::DiscBody>())
        p.impulsePerPower = d->powerMultiplier * 0.017f;
    if (disc) {
        if (auto* rb = disc->getComponent<fb::Rigidbody2D>()) p.discMass = rb->mass();
        // Contacts take the livelier of the two materials.
        if (auto* col = disc->getComponent<fb::CircleCollider2D>())
            p.bounciness = std::max(p.bounciness, col->material().bounciness);
    }
    return p;
}

void ComputerTurn::startSlideOffDisc() {
    IsAiHit = true;
    // Its own spot, unless a disc lies there too: then the free spot on the line nearest to it.
    offDisc_ = newposition;
    fb::Vec3 free;
    if (freeLineSpot(newposition, 0.05f, true, free)) offDisc_ = free;
}

bool ComputerTurn::freeLineSpot(fb::Vec3 from, float step, bool fromItself, fb::Vec3& out) const {
    auto* pc = PlayControls::instance.get();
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
    for (int k = fromItself ? 0 : 1; static_cast<float>(k) * step <= 2 * HalfLine; ++k)
        for (float sign : {1.0f, -1.0f}) {
            float x = from.x + sign * step * static_cast<float>(k);
            if (std::fabs(x - lineX) > HalfLine || !spotIsFree({x, from.y}, radius, pieces)) continue;
            out = {x, from.y, from.z};
            return true;
        }
    return false;
}

void ComputerTurn::AIhit() {
    if (auto* pc = PlayControls::instance.get(); pc && pc->NoOfBlackDiscPocked == 6) return;
    fb::Log::info("Aihitcaaled");
    if (auto* ai = AiControls.get(); ai && ai->cannotHit) startSlideOffDisc();
    startSequence(WaitReadyAiHit(random().range(2.0f, 4.0f)));
    waiting_ = true;
    if (auto* ai = AiControls.get()) ai->ClearPlan();
    planPending_ = true;
}

fb::Sequence ComputerTurn::WaitReadyAiHit(double wait) {
    co_await fb::Wait(wait);
    IsAIBreak = false;
    varying_ = false;
    waiting_ = false;
    planPending_ = false;
    startSequence(ReadyAiHit());
    if (auto* ai = AiControls.get()) {
        ai->AIHitDown = true;
        ai->AIHitDownHold = true;
    }
}

fb::Sequence ComputerTurn::ReadyAiHit() {
    co_await fb::Wait(2);
    if (auto* ai = AiControls.get()) ai->AIHitUp = true;
}

void ComputerTurn::CancelAiHit() {
    stopAllSequences();
    IsAIBreak = false;
    IsAiHit = false;
    varying_ = false;
    waiting_ = false;
    planPending_ = false;
    if (auto* ai = AiControls.get()) ai->ClearRequests();
}

void ComputerTurn::reflect(fb::Reflection& r) {
    r.op("AIhit", this, &ComputerTurn::AIhit);
    r.op("CancelAiHit", this, &ComputerTurn::CancelAiHit);
    r.field("AiControls", AiControls);
    r.field("IsAIBreak", IsAIBreak);
    r.field("offset", offset);
    r.field("newposition", newposition);
    r.field("IsAiHit", IsAiHit);
}

} // namespace carrom
