#pragma once
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace fb {

class Camera;
class Engine;
class LineRenderer;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;

/// One vertex as the renderer's shader takes it.
struct GeoVertex {
    Vec3 pos;
    Vec3 normal;
    Vec2 uv;
    Color color;
};

/// The world's drawable pieces for one camera, built on the CPU (no GL): sprites, lines, trails and 3D
/// text as world-space triangles, meshes by reference. Opaque meshes come first; the transparent list is
/// sorted by sorting order, then farther from the camera first. Used by the renderer, and by tests to
/// check geometry without a display.
class WorldGeometry {
public:
    struct Item {
        int sortingOrder = 0;
        float depth = 0; ///< distance in front of the camera
        std::shared_ptr<Texture> texture;
        Color color = Color::white();
        Vec2 uvScale{1, 1}, uvOffset{0, 0};
        bool lit = false;
        Material::Blend blend = Material::Blend::Alpha;
        std::shared_ptr<Mesh> mesh; ///< drawn with `model` when set
        Mat4 model;
        std::vector<GeoVertex> vertices;
        std::vector<uint32_t> indices;
        size_t sequence = 0; ///< hierarchy order, keeps sorting stable
    };
    std::vector<Item> opaque;
    std::vector<Item> transparent;

    void collect(Engine& engine, const Camera& camera);

    static void sprite(const SpriteRenderer& r, Item& out);
    static void line(const LineRenderer& r, const Camera& camera, Item& out);
    static void trail(const TrailRenderer& r, const Camera& camera, Item& out);
    static bool text(const TextMesh& r, Item& out);
    /// A camera-facing ribbon through world points with per-point width and colour, u from 0 to 1
    /// along its length (or in world units when `tileU`).
    static void ribbon(const std::vector<Vec3>& pts, const std::vector<float>& widths,
                       const std::vector<Color>& colors, const Camera& camera, bool tileU, Item& out);
};

} // namespace fb
