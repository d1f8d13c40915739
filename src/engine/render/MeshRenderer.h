#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace fb {

/// Draws a mesh with its object's transform and material (colour times main texture, with the scene
/// light when the material is lit). Materials with Blend::Opaque are depth-written; others are drawn
/// with the transparent pass in sorting order.
class MeshRenderer : public Renderer {
    FB_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb
