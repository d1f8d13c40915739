#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

#include <vector>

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

void setRenderersEnabled(GameObject* object, bool on) {
    if (!object) return;
    std::vector<Renderer*> renderers;
    object->getComponentsInChildren(renderers, true);
    for (Renderer* r : renderers)
        r->setEnabled(on);
}

} // namespace fb
