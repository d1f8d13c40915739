#pragma once
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fb {

/// Triangles with positions, normals and texture coordinates. Share with shared_ptr; the renderer
/// uploads a mesh on first draw (and again when version() changes after edit()).
///
/// The factories build meshes centred on the origin. Flat shapes lie in the XY plane facing -Z, which
/// is towards a camera that looks along +Z (the way our cameras look), so a pitch plane seen by the
/// soccer camera shows its front.
class Mesh {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv; ///< v = 0 at the texture's top row
    };
    enum class Axis { X, Y, Z };

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; ///< three per triangle, counter-clockwise seen from the front

    Mesh();
    /// Call after changing vertices or indices of a mesh already drawn.
    void edit() { ++version_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices.size() / 3; }

    /// A w x h rectangle in the XY plane facing -Z, UVs 0..1 (times uvRepeat).
    static std::shared_ptr<Mesh> plane(float w, float h, Vec2 uvRepeat = {1, 1});
    static std::shared_ptr<Mesh> box(const Vec3& size);
    /// A closed cylinder around `axis` (default Z: a disc standing on the XY pitch), `segments` around.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 32, Axis axis = Axis::Z);
    /// A UV sphere.
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24, int rings = 16);
    /// Pieces transformed and joined into one mesh (simple composites such as a goal frame).
    struct Part {
        std::shared_ptr<Mesh> mesh;
        Mat4 transform;
    };
    static std::shared_ptr<Mesh> combine(const std::vector<Part>& parts);

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

} // namespace fb
