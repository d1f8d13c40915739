/*
 * Publishes the component as `instance` and registers two operations with empty bodies, so calling
 * them directly or by name changes nothing.
 */
#include "carrom/_drawLineRendere.h"

namespace carrom {

fb::EngineLocal<_drawLineRendere> _drawLineRendere::instance;

void _drawLineRendere::start() {
    instance = this;
}

void _drawLineRendere::DrawAimingRenders() {}

void _drawLineRendere::OffAimingRenders() {}

void _drawLineRendere::reflect(fb::Reflection& r) {
    r.op("DrawAimingRenders", this, &_drawLineRendere::DrawAimingRenders);
    r.op("OffAimingRenders", this, &_drawLineRendere::OffAimingRenders);
}

} // namespace carrom
