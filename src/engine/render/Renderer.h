#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace fb {

/// Base of the components the renderer draws. Drawing order in the world: opaque meshes first (depth
/// tested), then everything else by sortingOrder (lower first) and, at equal order, farther from the
/// camera first. The UI is always drawn after the world.
///
/// A renderer draws only while it is enabled and its object is active in the hierarchy.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    /// The material, possibly shared with other renderers (prefab copies share it).
    std::shared_ptr<Material> sharedMaterial;

    /// This renderer's own material: the first call copies a shared material (or makes a new one), so
    /// changing it never changes other renderers. The reference stays valid while the renderer lives.
    Material& material();

    Renderer() = default;
    Renderer(const Renderer& o)
        : Component(o), sortingOrder(o.sortingOrder), sharedMaterial(o.sharedMaterial) {}

protected:
    void reflect(Reflection& r) override;

private:
    bool ownsMaterial_ = false; ///< not copied: a copy shares until it asks for its own
};

class GameObject;

/// Shows or hides every renderer on `object` and below it, inactive children included; a null object is
/// skipped.
void setRenderersEnabled(GameObject* object, bool on);

} // namespace fb
