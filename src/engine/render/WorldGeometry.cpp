/*
 * Turns active, enabled renderers into draw items for one camera. collect() walks the engine's
 * objects, copies material settings into an item and hands it to the builder for its kind, which
 * appends vertices and indices; meshes instead keep their shared mesh and a model matrix. Sprites
 * and text become one quad, while lines and trails go through ribbon(). Solid meshes stay in
 * visiting order in one list, and the rest are sorted in the other.
 */
#include "engine/render/WorldGeometry.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Fonts.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>

namespace fb {

namespace {

// Appends a quad in the local XY plane, moved to world space by m. Corners run bottom-left,
// bottom-right, top-right, top-left; as v grows downwards, the bottom corners take vBot. Flipping
// swaps UVs only, so the geometry and its winding stay the same.
void quadItem(WorldGeometry::Item& out, const Mat4& m, float x0, float y0, float x1, float y1, Rect uv,
              bool fx, bool fy, Color c) {
    float u0 = uv.x, u1 = uv.xMax(), vTop = uv.y, vBot = uv.yMax();
    if (fx) std::swap(u0, u1);
    if (fy) std::swap(vTop, vBot);
    Vec3 n = m.transformVector({0, 0, -1}).normalized();
    auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({m.transformPoint({x0, y0, 0}), n, {u0, vBot}, c});
    out.vertices.push_back({m.transformPoint({x1, y0, 0}), n, {u1, vBot}, c});
    out.vertices.push_back({m.transformPoint({x1, y1, 0}), n, {u1, vTop}, c});
    out.vertices.push_back({m.transformPoint({x0, y1, 0}), n, {u0, vTop}, c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        out.indices.push_back(base + i);
}

// Distance along the camera's forward axis, not straight-line distance; it is negative behind the
// camera.
float depthOf(const Camera& cam, const Vec3& p) {
    return Vec3::dot(p - cam.transform().position(), cam.transform().forward());
}

} // namespace

void WorldGeometry::sprite(const SpriteRenderer& r, Item& out) {
    if (!r.sprite || !r.sprite->texture) return;
    Vec2 size = r.drawSize();
    Vec2 pv = r.sprite->pivot;
    // The pivot lands on the object's origin: with size 2 by 1 and pivot 0.5, 0.5 the quad spans
    // -1 to 1 and -0.5 to 0.5.
    float x0 = -pv.x * size.x, y0 = -pv.y * size.y;
    out.texture = r.sprite->texture;
    quadItem(out, r.transform().localToWorld(), x0, y0, x0 + size.x, y0 + size.y, r.sprite->uvRect(), r.flipX,
             r.flipY, r.color);
}

// Builds a camera-facing strip with two vertices per point and two triangles per segment, so 3
// points give 6 vertices and 12 indices. widths and colors must be as long as pts, since they are
// indexed without a check.
void WorldGeometry::ribbon(const std::vector<Vec3>& pts, const std::vector<float>& widths,
                           const std::vector<Color>& colors, const Camera& cam, bool tileU, Item& out) {
    size_t n = pts.size();
    if (n < 2) return;
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + Vec3::distance(pts[i - 1], pts[i]);
    float total = along.back();
    Vec3 camPos = cam.transform().position(), camFwd = cam.transform().forward();
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        // The direction spans both neighbours, so adjoining segments share one edge at a bend; the
        // end points use their single neighbour.
        Vec3 t = (pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]).normalized();
        Vec3 view = cam.orthographic ? camFwd : (pts[i] - camPos).normalized();
        Vec3 side = Vec3::cross(t, view).normalized();
        // A strip running straight along the view has no side direction of its own; a fixed one
        // keeps its width.
        if (side.sqrLength() == 0) side = {0, 1, 0};
        float hw = widths[i] * 0.5f;
        // Tiled u counts world units, so a pattern keeps its size on a longer line; otherwise u
        // runs from 0 to 1.
        float u = tileU ? along[i] : (total > 0 ? along[i] / total : 0);
        Vec3 nrm = -view;
        out.vertices.push_back({pts[i] + side * hw, nrm, {u, 0}, colors[i]});
        out.vertices.push_back({pts[i] - side * hw, nrm, {u, 1}, colors[i]});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = base + i * 2;
        for (uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2})
            out.indices.push_back(k);
    }
}

void WorldGeometry::line(const LineRenderer& r, const Camera& cam, Item& out) {
    auto pts = r.worldPositions();
    size_t n = pts.size();
    if (n < 2) return;
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + Vec3::distance(pts[i - 1], pts[i]);
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // Width and colour follow distance, not point number: points at 0, 1 and 4 units along get
        // t 0, 0.25 and 1. With zero length the index is used, avoiding a division by zero.
        float t =
            along.back() > 0 ? along[i] / along.back() : static_cast<float>(i) / static_cast<float>(n - 1);
        widths[i] = r.startWidth + (r.endWidth - r.startWidth) * t;
        colors[i] = Color::lerp(r.startColor, r.endColor, t);
    }
    ribbon(pts, widths, colors, cam, r.textureMode == LineRenderer::TextureMode::Tile, out);
}

void WorldGeometry::trail(const TrailRenderer& r, const Camera& cam, Item& out) {
    std::vector<Vec3> pts;
    // Reversed to newest first, so that t = 0 below is the start style.
    for (auto it = r.points().rbegin(); it != r.points().rend(); ++it)
        pts.push_back(it->position);
    Vec3 head = r.transform().position();
    // Recorded points lag behind the moving object, so its live position is put in front unless it
    // practically coincides with the newest.
    if (r.emitting && (pts.empty() || Vec3::distance(pts.front(), head) > 1e-4f))
        pts.insert(pts.begin(), head);
    size_t n = pts.size();
    if (n < 2) return;
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        widths[i] = r.startWidth + (r.endWidth - r.startWidth) * t;
        colors[i] = Color::lerp(r.startColor, r.endColor, t);
    }
    ribbon(pts, widths, colors, cam, false, out);
}

bool WorldGeometry::text(const TextMesh& r, Item& out) {
    if (r.text.empty()) return false;
    Fonts::Style st;
    st.size = std::max(1, r.fontSize);
    st.bold = r.bold;
    st.color = r.color;
    st.richText = r.richText;
    st.alignment = r.anchor;
    auto tex = Fonts::texture(r.text, st);
    if (!tex) return false;
    float perPixel = r.characterSize / static_cast<float>(st.size) / 1.17f;
    float w = static_cast<float>(tex->width()) * perPixel, h = static_cast<float>(tex->height()) * perPixel;
    float x0 = -anchorX(r.anchor) * w, y0 = -anchorY(r.anchor) * h;
    out.texture = tex;
    // White, because the text colour has already gone into the texture request.
    quadItem(out, r.transform().localToWorld(), x0, y0, x0 + w, y0 + h, {0, 0, 1, 1}, false, false,
             Color::white());
    return true;
}

void WorldGeometry::collect(Engine& engine, const Camera& cam) {
    opaque.clear();
    transparent.clear();
    size_t seq = 0;
    engine.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            auto* rend = dynamic_cast<Renderer*>(c.get());
            if (!rend || !rend->alive() || !rend->enabled()) continue;
            Item item;
            item.sortingOrder = rend->sortingOrder;
            item.sequence = seq++;
            item.depth = depthOf(cam, o.transform().position());
            const Material* mat = rend->sharedMaterial.get();
            if (mat) {
                item.color = mat->color;
                item.texture = mat->mainTexture;
                item.uvScale = mat->mainTextureScale;
                item.uvOffset = mat->mainTextureOffset;
                item.blend = mat->blend;
            }
            if (auto* mr = dynamic_cast<MeshRenderer*>(rend)) {
                if (!mr->mesh) continue;
                item.mesh = mr->mesh;
                item.model = o.transform().localToWorld();
                item.lit = mat ? mat->lit : true;
                // Full alpha makes a mesh solid even when its material asks for alpha blending; an
                // additive one never is.
                bool solid = !mat || (mat->blend != Material::Blend::Additive && mat->color.a >= 0.999f);
                if (solid) item.blend = Material::Blend::Opaque;
                (solid ? opaque : transparent).push_back(std::move(item));
                // Mesh items have no indices of their own, so they must leave before the empty
                // check below drops them.
                continue;
            }
            if (auto* sr = dynamic_cast<SpriteRenderer*>(rend)) {
                item.color = Color::white();
                item.uvScale = {1, 1};
                item.uvOffset = {0, 0};
                item.blend = Material::Blend::Alpha;
                sprite(*sr, item);
            } else if (auto* lr = dynamic_cast<LineRenderer*>(rend)) {
                line(*lr, cam, item);
            } else if (auto* tr = dynamic_cast<TrailRenderer*>(rend)) {
                trail(*tr, cam, item);
            } else if (auto* tm = dynamic_cast<TextMesh*>(rend)) {
                item.color = Color::white();
                item.uvScale = {1, 1};
                item.uvOffset = {0, 0};
                text(*tm, item);
            }
            if (item.indices.empty()) continue;
            // Everything reaching this point is drawn blended, so an opaque material is turned to
            // alpha while additive stays.
            if (item.blend == Material::Blend::Opaque) item.blend = Material::Blend::Alpha;
            transparent.push_back(std::move(item));
        }
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (std::abs(a.depth - b.depth) > 1e-4f) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

} // namespace fb
