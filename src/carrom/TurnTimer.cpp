/*
 * Counts the turn's seconds down frame by frame, draws them on the current side's ring and passes
 * the turn at zero. update() reads the side from PlayControls while the clock runs, so p1 and p2
 * follow the board rather than decide it. Two flags gate the countdown: IsStart, raised by the
 * delayed SetFirstStart, and IsStop, raised by Stop or expiry and cleared by ResetTime.
 */
#include "carrom/TurnTimer.h"

#include "carrom/ComputerTurn.h"
#include "carrom/GameplayUi.h"
#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "services/StoredKeys.h"

namespace keys = services::keys;

namespace carrom {

fb::EngineLocal<TurnTimer> TurnTimer::InstanceTimer;

void TurnTimer::awake() {
    InstanceTimer = this;
    // Written as a negation so that NaN is caught as well as 0 and negatives.
    if (!(TotalTurnTime > 0)) {
        fb::Log::warn("_turn_Manager on " + gameObject().path() + ": TotalTurnTime " +
                      std::to_string(TotalTurnTime) + " is not above 0; turns get 18 s");
        TotalTurnTime = 18;
    }
    TurnTime = TotalTurnTime;
    invoke("SetFirstStart", 1);
}

void TurnTimer::update() {
    auto* ui = GameplayUi::Instance1.get();
    if (ui && ui->IsStopGame) return;
    if (TurnTime <= 0) {
        if (IsStop) return;
        // Raised before ChangeTurn, because ResetTime clears it during a turn change; raised
        // afterwards it would halt the new turn. While it stays up, later frames cannot pass the
        // turn again.
        IsStop = true;
        auto* pc = PlayControls::instance.get();
        // The computer's turn ran out before it shot: what it asked for must not fire in its next turn.
        if (pc && pc->IsAI && pc->BlackTurn)
            if (auto* ai = ComputerTurn::instance.get()) ai->CancelAiHit();
        if (pc) pc->ChangeTurn();
        if (input().mouseButton(0))
            if (auto* in = InputControls::instance.get()) in->SetArrowFalse();
        return;
    }
    if (!IsStart || IsStop) return;
    TurnTime -= time().deltaTime();
    auto* pc = PlayControls::instance.get();
    bool white = pc && pc->WhiteTurn;
    p1 = white;
    p2 = !white;
    if (auto* f = FillP1.get()) f->setEnabled(white);
    if (auto* f = FillP2.get()) f->setEnabled(!white);
    fb::ui::Image* ring = white ? FillP1.get() : FillP2.get();
    if (ring) {
        ring->fillAmount = TurnTime / TotalTurnTime;
        ring->color = ringColor(ring->fillAmount);
    }
}

// The bounds are exclusive: with 18 s turns, 9 s left gives 0.5 and is already Yellow.
fb::Color TurnTimer::ringColor(float fill) {
    if (fill > 0.5f) return Green;
    if (fill > 0.3f) return Yellow;
    return Red;
}

void TurnTimer::SetFirstStart() {
    IsStart = true;
    TurnTime = TotalTurnTime;
    if (profile().getInt(keys::Turn) != 0)
        p2 = true;
    else
        p1 = true;
}

void TurnTimer::ResetTime() {
    IsStop = false;
    TurnTime = TotalTurnTime;
}

void TurnTimer::Stop() {
    IsStop = true;
}

void TurnTimer::reflect(fb::Reflection& r) {
    r.op("SetFirstStart", this, &TurnTimer::SetFirstStart);
    r.op("ResetTime", this, &TurnTimer::ResetTime);
    r.op("Stop", this, &TurnTimer::Stop);
    r.field("TotalTurnTime", TotalTurnTime);
    r.field("TurnTime", TurnTime);
    r.field("FillP1", FillP1);
    r.field("FillP2", FillP2);
    r.field("p1", p1);
    r.field("p2", p2);
    r.field("IsStart", IsStart);
    r.field("IsStop", IsStop);
}

} // namespace carrom
