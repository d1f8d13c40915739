#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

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
    // Walked in place, with no list made: the soccer screens call this every frame. Enabling a renderer
    // changes no hierarchy, so the walk is safe.
    if (!object) return;
    for (const auto& c : object->components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && c->alive()) r->setEnabled(on);
    for (const auto& ch : object->children())
        if (ch->alive()) setRenderersEnabled(ch.get(), on);
}

} // namespace fb
