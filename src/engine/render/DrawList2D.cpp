/*
 * Collects 2D quads and convex polygons as vertices and indices, grouped into batches that share
 * one texture and clip, and then removes what later opaque quads hide. Adding geometry appends to
 * the last batch and records a shape holding its vertex and index ranges, so the texture and clip
 * must be set before the geometry they apply to. The hiding pass walks the shapes from last to
 * first to decide what is dropped or cut, then rebuilds the list in drawing order and replaces its
 * own contents. The covers it found stay behind for coverage queries.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fb {

void DrawList2D::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    shapes_.clear();
    covers_.clear();
    clipOn_ = false;
}

void DrawList2D::setState(const std::shared_ptr<Texture>& texture, const Rect* clip) {
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        // Two absent clips count as equal, and two present ones must match exactly. The clip
        // pointer is read only when it is non-null.
        bool sameClip = (clip == nullptr) == !b.clipped && (!clip || *clip == b.clip);
        if (b.texture == texture && sameClip) return;
        // A batch without indices is retargeted in place, so setting the state several times
        // before drawing leaves no empty batches behind.
        if (b.indexCount == 0) {
            b.texture = texture;
            b.clipped = clip != nullptr;
            if (clip) b.clip = *clip;
            return;
        }
    }
    Batch b;
    b.texture = texture;
    b.clipped = clip != nullptr;
    if (clip) b.clip = *clip;
    b.firstIndex = static_cast<uint32_t>(indices_.size());
    batches_.push_back(b);
}

// Only stores the clip. The open batch keeps its own until setTexture next passes the stored one
// to setState.
void DrawList2D::setClip(const Rect* clip) {
    clipOn_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void DrawList2D::setTexture(const std::shared_ptr<Texture>& texture) {
    setState(texture, clipOn_ ? &clip_ : nullptr);
}

void DrawList2D::addQuad(const Rect& s, const Rect& uv, Color color) {
    Vec2 c[4] = {{s.x, s.y}, {s.xMax(), s.y}, {s.xMax(), s.yMax()}, {s.x, s.yMax()}};
    // The corners start at the bottom-left while v grows downwards, so the two bottom corners take
    // yMax and the two top ones take y.
    Vec2 u[4] = {{uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}, {uv.x, uv.y}};
    addQuad(c, u, color);
}

void DrawList2D::addQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    // The index count is added to the last batch, so one must exist; with none, an untextured
    // batch is opened under the stored clip.
    if (batches_.empty()) setTexture(nullptr);
    auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color});
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    batches_.back().indexCount += 6;
    const Vec2 *c = corners, *u = uvs;
    // The comparisons are exact, and the strict ones reject quads of zero or negative size.
    // removeHidden relies on this when it divides by the quad's width and height.
    bool axis = c[0].x < c[1].x && c[0].y < c[3].y && c[0].y == c[1].y && c[2].y == c[3].y &&
                c[0].x == c[3].x && c[1].x == c[2].x && u[0].x == u[3].x && u[1].x == u[2].x &&
                u[0].y == u[1].y && u[2].y == u[3].y;
    addShape(4, 6, axis);
}

void DrawList2D::addConvex(const std::vector<Vertex>& poly) {
    // Fewer than three points add nothing, which also keeps the unsigned size - 2 below from
    // wrapping.
    if (poly.size() < 3) return;
    if (batches_.empty()) setTexture(nullptr);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), poly.begin(), poly.end());
    // Each step joins the first point to the next edge: five points give three triangles, so nine
    // indices.
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    batches_.back().indexCount += static_cast<uint32_t>((poly.size() - 2) * 3);
    addShape(static_cast<uint32_t>(poly.size()), static_cast<uint32_t>((poly.size() - 2) * 3), false);
}

// Must run after the vertices and indices are appended, because the starts are found by counting
// back from the ends: with 12 vertices stored and a count of 4, the shape starts at 8.
void DrawList2D::addShape(uint32_t vertexCount, uint32_t indexCount, bool axisQuad) {
    shapes_.push_back({static_cast<uint32_t>(batches_.size() - 1),
                       static_cast<uint32_t>(vertices_.size()) - vertexCount, vertexCount,
                       static_cast<uint32_t>(indices_.size()) - indexCount, indexCount, axisQuad, false});
}

void DrawList2D::appendShape(const DrawList2D& from, const Shape& sh) {
    auto base = static_cast<uint32_t>(vertices_.size());
    const Vertex* v = &from.vertices_[sh.firstVertex];
    vertices_.insert(vertices_.end(), v, v + sh.vertexCount);
    // Indices are absolute within their list, so each is shifted to the new start: index 10 of a
    // shape starting at 8 becomes 6 when the copy starts at 4.
    for (uint32_t i = 0; i < sh.indexCount; ++i)
        indices_.push_back(from.indices_[sh.firstIndex + i] - sh.firstVertex + base);
    batches_.back().indexCount += sh.indexCount;
    addShape(sh.vertexCount, sh.indexCount, sh.axisQuad);
    // addShape records every shape as not opaque, so the mark has to be copied afterwards.
    shapes_.back().opaque = sh.opaque;
}

void DrawList2D::markLastOpaque() {
    assert(!shapes_.empty() && shapes_.back().axisQuad &&
           "markLastOpaque: mark only an axis-aligned quad, right after its addQuad");
    // The condition is tested again because assert disappears in builds with NDEBUG, where a wrong
    // call is then ignored.
    if (!shapes_.empty() && shapes_.back().axisQuad) shapes_.back().opaque = true;
}

// One cover must hold the whole area by itself; two that fill it only together give false.
bool DrawList2D::coversWholly(const Rect& area) const {
    // Covers that removeHidden cut into scissored strips still fill their whole rectangle.
    for (const Rect& c : covers_)
        if (c.x <= area.x && c.y <= area.y && c.xMax() >= area.xMax() && c.yMax() >= area.yMax()) return true;
    for (const Shape& sh : shapes_) {
        if (!sh.opaque || batches_[sh.batch].clipped) continue;
        const Vertex* v = &vertices_[sh.firstVertex];
        if (v[0].pos.x <= area.x && v[0].pos.y <= area.y && v[1].pos.x >= area.xMax() &&
            v[3].pos.y >= area.yMax())
            return true;
    }
    return false;
}

namespace {

/// The parts of `r` outside `cover`: up to four strips (below, above, left, right of it).
int cutOut(const Rect& r, const Rect& cover, Rect out[4]) {
    float x0 = std::max(r.x, cover.x), x1 = std::min(r.xMax(), cover.xMax());
    float y0 = std::max(r.y, cover.y), y1 = std::min(r.yMax(), cover.yMax());
    // Rectangles that merely share an edge do not overlap, so r comes back whole, as it does for
    // an empty cover.
    if (x0 >= x1 || y0 >= y1) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    // The strips below and above take the full width, and the side strips only the overlap's
    // height, so none overlap. Cutting {2, 3, 4, 5} out of {0, 0, 10, 10} gives {0, 0, 10, 3}, {0,
    // 8, 10, 2}, {0, 3, 2, 5} and {6, 3, 4, 5}.
    if (r.y < y0) out[n++] = {r.x, r.y, r.w, y0 - r.y};
    if (y1 < r.yMax()) out[n++] = {r.x, y1, r.w, r.yMax() - y1};
    if (r.x < x0) out[n++] = {r.x, y0, x0 - r.x, y1 - y0};
    if (x1 < r.xMax()) out[n++] = {x1, y0, r.xMax() - x1, y1 - y0};
    return n;
}

/// The whole pixels a rectangle touches; a scissor of whole pixels is taken by the renderer as it is.
Rect pixelBounds(const Rect& r) {
    // Rounds outwards: a span from 1.25 to 3.75 becomes 1 to 4.
    float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.xMax()) - x0, std::ceil(r.yMax()) - y0};
}

/// The whole pixels whose centres lie strictly inside a rectangle (empty when none).
Rect innerPixels(const Rect& r) {
    // Rounds inwards, so partly covered edge pixels are left out: a span from 1.25 to 3.75 becomes
    // 2 to 3.
    float x0 = std::ceil(r.x), y0 = std::ceil(r.y), x1 = std::floor(r.xMax()), y1 = std::floor(r.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void DrawList2D::removeHidden() {
    std::vector<Rect>& covers = covers_;
    covers.clear();
    // All three are indexed by shape. An empty list means the shape was not cut that way, so a
    // shape with nothing left needs its dropped flag.
    std::vector<std::vector<Rect>> parts(shapes_.size()), scissors(shapes_.size());
    std::vector<bool> dropped(shapes_.size(), false);
    bool changed = false;
    // Back to front: each shape meets only the covers drawn after it.
    for (size_t k = shapes_.size(); k-- > 0;) {
        const Shape& sh = shapes_[k];
        const Vertex* v = &vertices_[sh.firstVertex];
        if (sh.axisQuad) {
            Rect r{v[0].pos.x, v[0].pos.y, v[1].pos.x - v[0].pos.x, v[3].pos.y - v[0].pos.y};
            std::vector<Rect> pieces{r};
            for (const Rect& c : covers) {
                std::vector<Rect> next;
                for (const Rect& p : pieces) {
                    Rect cut[4];
                    int n = cutOut(p, c, cut);
                    next.insert(next.end(), cut, cut + n);
                }
                pieces = std::move(next);
                // Past a few dozen strips the cutting costs more than the pixels it saves.
                if (pieces.size() > 32) break;
            }
            // Too many pieces means giving up on the cut: the quad is treated as untouched and
            // drawn whole.
            if (pieces.size() > 32) pieces = {r};
            if (pieces.empty()) {
                dropped[k] = changed = true;
            } else if (batches_[sh.batch].texture && (pieces.size() != 1 || !(pieces[0] == r))) {
                // A textured strip would sample at uvs rounded otherwise than the whole quad's: the
                // whole quad is drawn once per strip of whole pixels, each under its own scissor, and
                // only the pixels strictly inside a cover are left out.
                Rect px = pixelBounds(r);
                std::vector<Rect> strips{px};
                for (const Rect& c : covers) {
                    std::vector<Rect> next;
                    for (const Rect& p : strips) {
                        Rect cut[4];
                        int n = cutOut(p, innerPixels(c), cut);
                        next.insert(next.end(), cut, cut + n);
                    }
                    strips = std::move(next);
                    if (strips.size() > 32) break;
                }
                if (strips.size() <= 32 && (strips.size() != 1 || !(strips[0] == px))) {
                    scissors[k] = std::move(strips);
                    changed = true;
                    if (scissors[k].empty()) dropped[k] = true;
                }
            } else if (!batches_[sh.batch].texture && (pieces.size() != 1 || !(pieces[0] == r))) {
                parts[k] = std::move(pieces);
                changed = true;
            }
            // Added after the shape's own test, so a quad never hides itself. The full rectangle
            // is used even if the quad was cut, since whatever was cut away lies under later
            // covers.
            if (sh.opaque && !batches_[sh.batch].clipped) covers.push_back(r);
        } else {
            // Other shapes are tested by their bounding box, and against one cover at a time.
            float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
            for (uint32_t i = 1; i < sh.vertexCount; ++i) {
                x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
                y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
            }
            for (const Rect& c : covers)
                if (c.x < x0 && x1 < c.xMax() && c.y < y0 && y1 < c.yMax()) {
                    dropped[k] = changed = true;
                    break;
                }
        }
    }
    // With nothing to cut, the list stays as it is, but covers_ has been refreshed.
    if (!changed) return;

    DrawList2D kept;
    kept.vertices_.reserve(vertices_.size());
    kept.indices_.reserve(indices_.size());
    for (size_t k = 0; k < shapes_.size(); ++k) {
        if (dropped[k]) continue;
        const Shape& sh = shapes_[k];
        const Batch& b = batches_[sh.batch];
        const Vertex* v = &vertices_[sh.firstVertex];
        if (!scissors[k].empty()) {
            for (const Rect& p : scissors[k]) {
                Rect sc =
                    b.clipped
                        ? Rect::intersect(p, pixelBounds(Rect{std::floor(b.clip.x), std::floor(b.clip.y),
                                                              std::ceil(b.clip.w), std::ceil(b.clip.h)}))
                        : p;
                // A strip wholly outside the batch's own clip would draw nothing.
                if (sc.w <= 0 || sc.h <= 0) continue;
                kept.setState(b.texture, &sc);
                kept.appendShape(*this, sh);
            }
            continue;
        }
        kept.setState(b.texture, b.clipped ? &b.clip : nullptr);
        if (!parts[k].empty()) {
            // The strips keep the quad's colour and its uv mapping, which is affine along each axis.
            // Edges the strip shares with the quad keep the quad's own uvs.
            auto ux = [v](float x) {
                // Linear between the two edges: with x from 0 to 10 and u from 0 to 1, a strip
                // edge at 4 gets u 0.4.
                if (x == v[0].pos.x) return v[0].uv.x;
                if (x == v[1].pos.x) return v[1].uv.x;
                return v[0].uv.x + (x - v[0].pos.x) * (v[1].uv.x - v[0].uv.x) / (v[1].pos.x - v[0].pos.x);
            };
            auto vy = [v](float y) {
                if (y == v[0].pos.y) return v[0].uv.y;
                if (y == v[3].pos.y) return v[3].uv.y;
                return v[0].uv.y + (y - v[0].pos.y) * (v[3].uv.y - v[0].uv.y) / (v[3].pos.y - v[0].pos.y);
            };
            for (const Rect& p : parts[k]) {
                float u0 = ux(p.x), u1 = ux(p.xMax()), w0 = vy(p.y), w1 = vy(p.yMax());
                Vec2 c[4] = {{p.x, p.y}, {p.xMax(), p.y}, {p.xMax(), p.yMax()}, {p.x, p.yMax()}};
                Vec2 u[4] = {{u0, w0}, {u1, w0}, {u1, w1}, {u0, w1}};
                // One colour is enough, because addQuad gives all four vertices the same one.
                kept.addQuad(c, u, v[0].color);
            }
            continue;
        }
        kept.appendShape(*this, sh);
    }
    // The stored clip moves over too, so later setTexture calls behave as before the rebuild.
    kept.clipOn_ = clipOn_;
    kept.clip_ = clip_;
    // Quads re-added as strips lose their opaque mark, so coversWholly needs this list to know
    // them.
    kept.covers_ = std::move(covers_);
    *this = std::move(kept);
}

} // namespace fb
