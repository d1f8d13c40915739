/*
 * Turns one character map from the course book into a tree of game objects: ground pictures, wall
 * rails, tee mat, bumpers and a cup under one hole object. A single pass over the cells does it,
 * and each cell of play looks at its four neighbours to decide where rails stand. The same rows
 * are copied into the hole's HoleLayout, which later works out lies and free room from them, so
 * the bodies built here and the sums made there must keep to one geometry.
 */
#include "course/HoleBuilder.h"

#include "course/CourseArt.h"
#include "course/CourseBook.h"
#include "course/CourseManager.h"
#include "course/HoleCup.h"
#include "course/HoleLayout.h"
#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace course {

namespace {

using Tile = CourseArt::Tile;

// `at` is relative to `parent`, so the picture moves along with the hole. No collider is added
// here; callers that need a body put one on the returned object.
fb::GameObject& sprite(fb::Engine& e, const std::string& name, fb::GameObject& parent, Tile tile, fb::Vec2 at,
                       int sortingOrder) {
    fb::GameObject& o = e.create(name, &parent);
    o.transform().setLocalPosition({at.x, at.y, 0});
    auto& r = o.addComponent<fb::SpriteRenderer>();
    r.sprite = CourseArt::tile(tile);
    r.sortingOrder = sortingOrder;
    return o;
}

// Characters without a case of their own, such as 'T' and 'o', get fairway; the mat or bumper is
// drawn over it by its higher sorting order.
Tile groundOf(char cell) {
    switch (cell) {
    case ',':
        return Tile::Rough;
    case 's':
        return Tile::Sand;
    case 'w':
        return Tile::Water;
    case 'g':
        return Tile::Green;
    case 'H':
        return Tile::GreenHole;
    default:
        return Tile::Fairway;
    }
}

/// A rail along one cell edge: centred on the edge, across it when `vertical`. The picture and the
/// collider run a wall's thickness past each end, so that rails meet at the corners without a gap.
void rail(fb::Engine& e, fb::GameObject& parent, fb::Vec2 at, bool vertical, int n) {
    fb::GameObject& o = sprite(e, "Wall" + std::to_string(n), parent, Tile::Wall, at, order::Wall);
    o.setTag("Wall");
    if (vertical) o.transform().setLocalEulerAngles({0, 0, 90});
    o.transform().setLocalScale({1 + HoleTuning::WallThickness, 1, 1});
    auto& box = o.addComponent<fb::BoxCollider2D>();
    // One unit long, because the object's scale stretches it to 1.24, which is 0.12 past each end;
    // y is not scaled, so the thickness stays 0.24. HoleLayout::roomForBall repeats these measures
    // and has to change with them.
    box.setSize({1, HoleTuning::WallThickness});
    box.setMaterial({HoleTuning::WallFriction, HoleTuning::WallBounciness});
}

} // namespace

fb::GameObject& buildHole(fb::Engine& e, int layout, fb::GameObject* parent, CourseManager* manager) {
    FB_ASSERT(layout >= 1 && layout <= LayoutCount, "hole layouts are numbered 1 to 24 (CourseBook.h)");
    const HoleMap& map = holeMaps()[static_cast<size_t>(layout - 1)];
    fb::GameObject& hole = e.create(layoutName(layout), parent);
    hole.transform().setLocalPosition({0, 0, 0});
    auto& grid = hole.addComponent<HoleLayout>();
    for (const char* row : map.rows)
        grid.rows.emplace_back(row);
    fb::GameObject& ground = e.create("Ground", &hole);
    fb::GameObject& walls = e.create("Walls", &hole);
    // Anything outside the grid reads as blank, so cells on the border of the map get rails just
    // like cells beside a gap.
    auto cell = [&](int c, int r) {
        if (c < 0 || c >= HoleColumns || r < 0 || r >= HoleRows) return ' ';
        return map.rows[static_cast<size_t>(r)][c];
    };
    int wallCount = 0;
    for (int r = 0; r < HoleRows; ++r)
        for (int c = 0; c < HoleColumns; ++c) {
            char k = cell(c, r);
            if (k == ' ') continue;
            fb::Vec2 at = HoleLayout::cellCentre(c, r);
            std::string id = std::to_string(c) + "_" + std::to_string(r);
            sprite(e, "Tile" + id, ground, groundOf(k), at, order::Ground);
            if (k == 'T') sprite(e, "Tee", hole, Tile::StartMat, at, order::Mat);
            if (k == 'o') {
                fb::GameObject& b = sprite(e, "Bumper" + id, hole, Tile::Bumper, at, order::Wall);
                b.setTag("Wall");
                auto& post = b.addComponent<fb::CircleCollider2D>();
                post.setRadius(HoleTuning::BumperRadius);
                post.setMaterial({HoleTuning::WallFriction, HoleTuning::BumperBounciness});
            }
            if (k == 'H') {
                // The cup has to be a direct child of the hole: HoleCup::fixedUpdate compares its
                // parent with the manager's current hole and does nothing when they differ.
                fb::GameObject& cup = e.create("Cup", &hole);
                cup.transform().setLocalPosition({at.x, at.y, 0});
                auto& trigger = cup.addComponent<fb::CircleCollider2D>();
                trigger.setRadius(HoleCup::PullRadius);
                trigger.setTrigger(true);
                cup.addComponent<HoleCup>().gameManager = manager;
                fb::GameObject& pin = e.create("Pin", &cup);
                pin.transform().setLocalPosition({0.02f, 0.02f, 0});
                auto& flag = pin.addComponent<fb::SpriteRenderer>();
                flag.sprite = CourseArt::pinFlag();
                flag.sortingOrder = order::Pin;
            }
            // Blank cells were skipped above, so an edge is seen only from its cell of play and
            // gets one rail, not two.
            if (cell(c, r - 1) == ' ') rail(e, walls, at + fb::Vec2{0, 0.5f}, false, ++wallCount);
            if (cell(c, r + 1) == ' ') rail(e, walls, at + fb::Vec2{0, -0.5f}, false, ++wallCount);
            if (cell(c - 1, r) == ' ') rail(e, walls, at + fb::Vec2{-0.5f, 0}, true, ++wallCount);
            if (cell(c + 1, r) == ' ') rail(e, walls, at + fb::Vec2{0.5f, 0}, true, ++wallCount);
        }
    return hole;
}

} // namespace course
