#include "engine/render/Renderer.h"

namespace fb {

Material& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

void Renderer::reflect(Reflection& r) {
    r.field("sortingOrder", sortingOrder);
}

} // namespace fb
