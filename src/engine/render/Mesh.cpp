/*
 * Builds triangle meshes on the CPU: flat and boxed shapes from quad(), round ones from rings of
 * computed points, and composites by joining finished meshes. Each factory appends vertices first
 * and then indices that count from where its own vertices begin, so several pieces can share one
 * mesh. Nothing here touches the GPU; the id given at construction is what a cache can use to
 * recognise a mesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace fb {

namespace {
// Ids start at 1 and only count up, so a mesh constructed later does not take over the id of one
// that has died.
std::atomic<uint64_t> nextMeshId{1};
constexpr float Pi = 3.14159265358979f;

// Appends four vertices and two triangles (a b c, a c d). Since v runs down, the bottom corners
// get uvMax.y: with uvMax {4, 2} corner a has uv (0, 2) and corner c has (4, 0).
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvMax = {1, 1}) {
    // a bottom-left, b bottom-right, c top-right, d top-left as seen from the front.
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, uvMax.y}});
    m.vertices.push_back({b, n, {uvMax.x, uvMax.y}});
    m.vertices.push_back({c, n, {uvMax.x, 0}});
    m.vertices.push_back({d, n, {0, 0}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

/// Maps a point built around Z to the wanted axis.
Vec3 toAxis(Vec3 p, Mesh::Axis axis) {
    // Each case is a rotation and not a mirror, so winding is kept and the same mapping serves
    // positions and normals. The point (0, 0, h) becomes (h, 0, 0) for X and (0, h, 0) for Y.
    switch (axis) {
    case Mesh::Axis::X:
        return {p.z, p.x, p.y};
    case Mesh::Axis::Y:
        return {p.x, p.z, -p.y};
    case Mesh::Axis::Z:
        return p;
    }
    return p;
}
} // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

std::shared_ptr<Mesh> Mesh::plane(float w, float h, Vec2 uvRepeat) {
    auto m = std::make_shared<Mesh>();
    float x = w * 0.5f, y = h * 0.5f;
    quad(*m, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1}, uvRepeat);
    return m;
}

// Corners are not shared between faces, because each face needs its own flat normal: 24 vertices
// and 36 indices in total.
std::shared_ptr<Mesh> Mesh::box(const Vec3& s) {
    auto m = std::make_shared<Mesh>();
    float x = s.x * 0.5f, y = s.y * 0.5f, z = s.z * 0.5f;
    quad(*m, {-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {0, 0, -1}); // front (towards -Z)
    quad(*m, {x, -y, z}, {-x, -y, z}, {-x, y, z}, {x, y, z}, {0, 0, 1});      // back
    quad(*m, {-x, -y, z}, {-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-1, 0, 0}); // left
    quad(*m, {x, -y, -z}, {x, -y, z}, {x, y, z}, {x, y, -z}, {1, 0, 0});      // right
    quad(*m, {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}, {0, 1, 0});      // top
    quad(*m, {-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, {0, -1, 0}); // bottom
    return m;
}

// Fewer than 3 segments are raised to 3. The first column is repeated at the end so u can reach 1
// at the seam, and the caps have their own rim vertices because their normals differ from the
// side's. With 4 segments that makes 10 side and 2 x 6 cap vertices, and 48 indices.
std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments, Axis axis) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(3, segments);
    float hz = height * 0.5f;
    // Side
    for (int i = 0; i <= n; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(n);
        Vec3 nr{std::cos(a), std::sin(a), 0};
        float u = static_cast<float>(i) / static_cast<float>(n);
        m->vertices.push_back(
            {toAxis(Vec3{nr.x * radius, nr.y * radius, -hz}, axis), toAxis(nr, axis), {u, 0}});
        m->vertices.push_back(
            {toAxis(Vec3{nr.x * radius, nr.y * radius, hz}, axis), toAxis(nr, axis), {u, 1}});
    }
    for (int i = 0; i < n; ++i) {
        auto b = static_cast<uint32_t>(i * 2);
        for (uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u})
            m->indices.push_back(b + k);
    }
    // Caps
    for (int cap = 0; cap < 2; ++cap) {
        float z = cap == 0 ? -hz : hz;
        Vec3 nz{0, 0, cap == 0 ? -1.0f : 1.0f};
        auto centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back({toAxis(Vec3{0, 0, z}, axis), toAxis(nz, axis), {0.5f, 0.5f}});
        for (int i = 0; i <= n; ++i) {
            float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(n);
            float c = std::cos(a), s = std::sin(a);
            m->vertices.push_back({toAxis(Vec3{c * radius, s * radius, z}, axis),
                                   toAxis(nz, axis),
                                   {0.5f + c * 0.5f, 0.5f - s * 0.5f}});
        }
        for (int i = 0; i < n; ++i) {
            m->indices.push_back(centre);
            // The caps face opposite ways, so the rim pair is swapped for the first one to wind
            // both alike around their outward normals.
            m->indices.push_back(centre + 1 + static_cast<uint32_t>(cap == 0 ? i + 1 : i));
            m->indices.push_back(centre + 1 + static_cast<uint32_t>(cap == 0 ? i : i + 1));
        }
    }
    return m;
}

// Rows run from the +Y pole (v = 0) to the -Y pole (v = 1), with the seam column repeated. The
// default 24 x 16 gives 25 x 17 = 425 vertices. A whole row collapses onto each pole, so one
// triangle of each cell there has practically no area.
std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    int ns = std::max(3, segments), nr = std::max(2, rings);
    for (int r = 0; r <= nr; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(nr);
        float phi = Pi * v;
        for (int s = 0; s <= ns; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(ns);
            float th = 2 * Pi * u;
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m->vertices.push_back({n * radius, n, {u, v}});
        }
    }
    for (int r = 0; r < nr; ++r)
        for (int s = 0; s < ns; ++s) {
            auto a = static_cast<uint32_t>(r * (ns + 1) + s), b = a + static_cast<uint32_t>(ns + 1);
            for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1})
                m->indices.push_back(k);
        }
    return m;
}

// Skips parts without a mesh; an empty list gives an empty mesh. Vertices are copied before they
// are transformed, so the source meshes stay unchanged.
std::shared_ptr<Mesh> Mesh::combine(const std::vector<Part>& parts) {
    auto m = std::make_shared<Mesh>();
    for (auto& p : parts) {
        if (!p.mesh) continue;
        auto base = static_cast<uint32_t>(m->vertices.size());
        for (auto v : p.mesh->vertices) {
            v.position = p.transform.transformPoint(v.position);
            // A transform with scale can change the normal's length, so it is brought back to 1.
            v.normal = p.transform.transformVector(v.normal).normalized();
            m->vertices.push_back(v);
        }
        for (uint32_t i : p.mesh->indices)
            m->indices.push_back(base + i);
    }
    return m;
}

} // namespace fb
