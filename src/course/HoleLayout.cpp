#include "course/HoleLayout.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace course {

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
    int column = static_cast<int>(std::floor(local.x + HoleColumns / 2.0f));
    int row = static_cast<int>(std::floor(HoleRows / 2.0f - local.y));
    return lieOf(cellAt(column, row));
}

fb::Vec3 HoleLayout::cellPosition(char cell) const {
    fb::Vec3 origin = transform().position();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < HoleColumns; ++c)
            if (cellAt(c, r) == cell) return origin + fb::Vec3{cellCentre(c, r)};
    return origin;
}

fb::Vec3 HoleLayout::teeSpot(int index, int count) const {
    fb::Vec3 tee = cellPosition('T');
    // Two balls side by side across the mat, far enough apart for their name tags; more players line up
    // in pairs, each pair a cell further up the hole, so that no tag lies over another ball.
    int row = index / 2;
    bool alone = index % 2 == 0 && index + 1 >= count;
    float x = alone ? 0.0f : (index % 2 == 0 ? -0.4f : 0.4f);
    float y = count > 2 ? -0.15f + 0.9f * static_cast<float>(row) : 0.0f;
    return tee + fb::Vec3{x, y, 0};
}

void HoleLayout::reflect(fb::Reflection& r) {
    r.field("rows", rows);
}

} // namespace course
