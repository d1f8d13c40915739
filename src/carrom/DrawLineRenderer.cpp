/*
 * Publishes the component when it starts and registers two operations by name; both bodies are
 * empty, so calling them changes nothing.
 */
#include "carrom/DrawLineRenderer.h"

namespace carrom {

fb::EngineLocal<DrawLineRenderer> DrawLineRenderer::instance;

void DrawLineRenderer::start() {
    instance = this;
}

void DrawLineRenderer::DrawAimingRenders() {}

void DrawLineRenderer::OffAimingRenders() {}

void DrawLineRenderer::reflect(fb::Reflection& r) {
    r.op("DrawAimingRenders", this, &DrawLineRenderer::DrawAimingRenders);
    r.op("OffAimingRenders", this, &DrawLineRenderer::OffAimingRenders);
}

} // namespace carrom
