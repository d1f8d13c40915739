#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace fb {

/// Draws a mesh with its object's transform and material (colour times main texture, with the scene
/// light when the material is lit). A mesh is drawn in the opaque pass (depth written) unless its
/// material is Additive or its colour's alpha is below 1, which puts it in the transparent pass in
/// sorting order. A mesh without a material draws white and lit. Fully transparent texels are cut out.
class MeshRenderer : public Renderer {
    FB_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;

protected:
    void reflect(Reflection& r) override;
};

} // namespace fb
