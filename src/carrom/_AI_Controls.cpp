#include "carrom/_AI_Controls.h"

namespace carrom {

fb::Ref<_AI_Controls> _AI_Controls::instance;

void _AI_Controls::awake() {
    instance = this;
}

void _AI_Controls::reflect(fb::Reflection& r) {
    r.field("CannnotHit", CannnotHit);
    r.field("PlyerTurnEffect", PlyerTurnEffect);
    r.field("PlayerRedLineEffect", PlayerRedLineEffect);
}

} // namespace carrom
