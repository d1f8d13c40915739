#include "carrom/_AI_Play.h"

#include "carrom/_Play_Controls.h"
#include "engine/log/Log.h"

namespace carrom {

fb::Ref<_AI_Play> _AI_Play::instance;

void _AI_Play::awake() {
    instance = this;
}

void _AI_Play::AIhit() {
    if (auto* pc = _Play_Controls::instance.get(); pc && pc->NoOfBlackDiscPocked == 6) return;
    fb::Log::info("Aihitcaaled");
}

void _AI_Play::reflect(fb::Reflection& r) {
    r.op("AIhit", this, &_AI_Play::AIhit);
    r.field("IsAIBreak", IsAIBreak);
}

} // namespace carrom
