#include "carrom/_AI_Play.h"

#include "carrom/_AI_Controls.h"
#include "carrom/_Play_Controls.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace carrom {

fb::Ref<_AI_Play> _AI_Play::instance;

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
    if (IsAIBreak) s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), newposition, 0.1f));
    if (IsAiHit) {
        s->transform().setPosition(fb::Vec3::lerp(s->transform().position(), newposition, 0.1f));
        auto* ai = AiControls.get();
        if (!ai || !ai->CannnotHit) IsAiHit = false;
    }
}

void _AI_Play::AIhit() {
    if (auto* pc = _Play_Controls::instance.get(); pc && pc->NoOfBlackDiscPocked == 6) return;
    fb::Log::info("Aihitcaaled");
    if (auto* ai = AiControls.get(); ai && ai->CannnotHit) IsAiHit = true;
    startSequence(WaitReadyAiHit(random().range(2.0f, 4.0f)));
}

fb::Sequence _AI_Play::WaitReadyAiHit(double wait) {
    co_await fb::Wait(wait);
    IsAIBreak = false;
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
    stopAllSequences();
    IsAIBreak = false;
    IsAiHit = false;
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
