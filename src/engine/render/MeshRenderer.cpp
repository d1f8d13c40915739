/*
 * Passes reflection on to Renderer::reflect() and adds no fields itself.
 */
#include "engine/render/MeshRenderer.h"

namespace fb {

void MeshRenderer::reflect(Reflection& r) {
    Renderer::reflect(r);
}

} // namespace fb
