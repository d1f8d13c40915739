/*
 * Answers geometric questions about one hole from its rows of characters: which lie is under a
 * point, and where a ball can be put. World points are first made relative to the object's
 * position, so answers stay right while the hole slides. Placing a ball is a search: candidate
 * spots are tried in a fixed order against a room test that rebuilds rails and bumpers from the
 * grid, without asking the physics, and the first that passes wins.
 */
#include "course/HoleLayout.h"

#include "course/HoleBuilder.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace course {

// Row 0 is at the top, so y falls as the row number grows. In a grid five columns wide, column 0
// is centred at x = -2 and column 4 at x = 2.
fb::Vec2 HoleLayout::cellCentre(int column, int row) {
    return {static_cast<float>(column) - (HoleColumns - 1) / 2.0f,
            (HoleRows - 1) / 2.0f - static_cast<float>(row)};
}

char HoleLayout::cellAt(int column, int row) const {
    if (row < 0 || row >= static_cast<int>(rows.size())) return ' ';
    const std::string& r = rows[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int>(r.size())) return ' ';
    return r[static_cast<size_t>(column)];
}

Lie HoleLayout::lieAt(fb::Vec2 world) const {
    fb::Vec2 local = world - transform().position().xy();
    // The inverse of cellCentre. The floor matters left of and above the grid: -0.3 becomes -1,
    // which is outside, where a plain cast would give cell 0.
    int column = static_cast<int>(std::floor(local.x + HoleColumns / 2.0f));
    int row = static_cast<int>(std::floor(HoleRows / 2.0f - local.y));
    return lieOf(cellAt(column, row));
}

fb::Vec3 HoleLayout::cellPosition(char cell) const {
    fb::Vec3 origin = transform().position();
    // Scans from the top row, left to right; when a character occurs more than once, the first one
    // counts.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < HoleColumns; ++c)
            if (cellAt(c, r) == cell) return origin + fb::Vec3{cellCentre(c, r)};
    return origin;
}

namespace {
/// Distance from a point to an axis-aligned box of half-sizes `half` round `centre`.
float boxDistance(fb::Vec2 p, fb::Vec2 centre, fb::Vec2 half) {
    // Each axis counts only what sticks out past the box, so a point inside has distance 0.
    float dx = std::max(0.0f, std::fabs(p.x - centre.x) - half.x);
    float dy = std::max(0.0f, std::fabs(p.y - centre.y) - half.y);
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

bool HoleLayout::roomForBall(fb::Vec2 world, float radius) const {
    Lie lie = lieAt(world);
    if (lie == Lie::Out || lie == Lie::Water) return false;
    fb::Vec2 p = world - transform().position().xy();
    // A rail runs along every edge between a cell of play and one outside, a wall's thickness past each
    // end; a bumper is a post in the middle of its cell.
    const float half = HoleTuning::WallThickness / 2;
    // Half-sizes of the rails as HoleBuilder makes them: 0.62 by 0.12, lying or standing.
    const fb::Vec2 along{0.5f + half, half}, across{half, 0.5f + half};
    for (int r = 0; r < HoleRows; ++r)
        for (int c = 0; c < HoleColumns; ++c) {
            char k = cellAt(c, r);
            if (k == ' ') continue;
            fb::Vec2 at = cellCentre(c, r);
            if (k == 'o' && fb::Vec2::distance(p, at) < radius + HoleTuning::BumperRadius) return false;
            if ((cellAt(c, r - 1) == ' ' && boxDistance(p, at + fb::Vec2{0, 0.5f}, along) < radius) ||
                (cellAt(c, r + 1) == ' ' && boxDistance(p, at + fb::Vec2{0, -0.5f}, along) < radius) ||
                (cellAt(c - 1, r) == ' ' && boxDistance(p, at + fb::Vec2{-0.5f, 0}, across) < radius) ||
                (cellAt(c + 1, r) == ' ' && boxDistance(p, at + fb::Vec2{0.5f, 0}, across) < radius))
                return false;
        }
    return true;
}

fb::Vec3 HoleLayout::teeSpot(int index, int count) const {
    fb::Vec3 tee = cellPosition('T');
    count = std::max(count, 1);
    fb::Vec2 toCup = (cellPosition('H') - tee).xy();
    fb::Vec2 up = toCup.length() > 1e-4f ? toCup.normalized() : fb::Vec2{0, 1};
    // `up` turned a quarter clockwise: with the cup straight above the tee, `right` is (1, 0).
    const fb::Vec2 right{up.y, -up.x};
    auto offset = [&](int i) {
        // Centres the row on the tee: two balls stand at -0.25 and 0.25, three at -0.5, 0 and 0.5.
        return (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * TeeSpacing;
    };
    // The nearest place for the whole row that gives every ball room: slid along itself either way,
    // then moved up the hole a step at a time.
    constexpr float Step = 0.05f;
    constexpr int Slides = 30, Advances = 20;
    for (int a = 0; a <= Advances; ++a)
        for (int k = 0; k <= 2 * Slides; ++k) {
            // k = 0, 1, 2, 3, 4 gives slides of 0, 0.05, -0.05, 0.1, -0.1, up to 1.5 either way.
            // All slides are tried before the row moves 0.05 towards the cup. The outcome depends
            // on `count` but not on `index`, so balls of one row need the same `count`.
            float slide = Step * static_cast<float>((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
            fb::Vec2 centre = tee.xy() + up * (Step * static_cast<float>(a)) + right * slide;
            bool room = true;
            for (int i = 0; i < count && room; ++i)
                room = roomForBall(centre + right * offset(i), TeeRoom);
            if (room) return fb::Vec3{centre + right * offset(index), tee.z};
        }
    return tee + fb::Vec3{right * offset(index)};
}

fb::Vec3 HoleLayout::placeNear(fb::Vec3 spot, const std::vector<fb::Vec2>& balls) const {
    // `balls` should leave out the ball being placed, or its own old position blocks everything
    // within TeeSpacing of it.
    auto free = [&](fb::Vec2 p) {
        if (!roomForBall(p, TeeRoom)) return false;
        for (fb::Vec2 b : balls)
            if (fb::Vec2::distance(p, b) < TeeSpacing) return false;
        return true;
    };
    if (free(spot.xy())) return spot;
    constexpr int Rings = 20, Points = 16;
    for (int ring = 1; ring <= Rings; ++ring)
        for (int k = 0; k < Points; ++k) {
            // Sixteen directions, 22.5 degrees apart, starting at +x.
            float a = 6.2831853f * static_cast<float>(k) / Points;
            fb::Vec2 p = spot.xy() + fb::Vec2{std::cos(a), std::sin(a)} * (0.1f * static_cast<float>(ring));
            if (free(p)) return fb::Vec3{p, spot.z};
        }
    return spot;
}

void HoleLayout::reflect(fb::Reflection& r) {
    r.field("rows", rows);
}

} // namespace course
