#include "course/CourseFixture.h"
#include "course/HoleCup.h"
#include "course/HoleLayout.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>

namespace coursetest {
namespace {

using course::HoleColumns;
using course::HoleLayout;
using course::HoleRows;
using course::Lie;

constexpr float Step = 0.05f;
/// A ball's radius and a little skin, so that a way the ball only scrapes through does not count.
constexpr float Clearance = scenes::BallTuning::Radius + 0.02f;

bool under(const fb::GameObject& o, const fb::GameObject& root) {
    for (const fb::GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

float segmentDistance(fb::Vec2 p, fb::Vec2 a, fb::Vec2 b) {
    fb::Vec2 ab = b - a;
    float t = std::clamp(fb::Vec2::dot(p - a, ab) / fb::Vec2::dot(ab, ab), 0.0f, 1.0f);
    return fb::Vec2::distance(p, a + ab * t);
}

/// Where a ball's centre may be on a hole: on a dry cell of play, with the ball touching none of the
/// hole's built rails and bumpers (the physics world's own shapes, not the grid's idea of them).
struct FreeSpace {
    fb::Engine& e;
    fb::GameObject& hole;
    const HoleLayout& grid;

    bool free(fb::Vec2 p) const {
        Lie lie = grid.lieAt(p);
        if (lie == Lie::Out || lie == Lie::Water) return false;
        for (fb::Collider2D* c : fb::Physics2D::overlapCircle(e, p, Clearance, false))
            if (under(c->gameObject(), hole)) return false;
        return true;
    }

    /// Flood fill from `start` over free points; whether it reaches a point from which the ball drops.
    bool reachesCup(fb::Vec2 start) const {
        fb::Vec2 origin = hole.transform().position().xy() - fb::Vec2{HoleColumns / 2.0f, HoleRows / 2.0f};
        fb::Vec2 cup = grid.cellPosition('H').xy();
        auto at = [&](int i, int j) { return origin + fb::Vec2{(i + 0.5f) * Step, (j + 0.5f) * Step}; };
        const int nx = static_cast<int>(HoleColumns / Step), ny = static_cast<int>(HoleRows / Step);
        int si = static_cast<int>(std::floor((start.x - origin.x) / Step));
        int sj = static_cast<int>(std::floor((start.y - origin.y) / Step));
        std::set<std::pair<int, int>> seen{{si, sj}};
        std::queue<std::pair<int, int>> todo;
        if (free(at(si, sj))) todo.push({si, sj});
        while (!todo.empty()) {
            auto [i, j] = todo.front();
            todo.pop();
            if (fb::Vec2::distance(at(i, j), cup) < course::HoleCup::DropRadius) return true;
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int a = i + di, b = j + dj;
                if (a < 0 || b < 0 || a >= nx || b >= ny || !seen.insert({a, b}).second) continue;
                if (free(at(a, b))) todo.push({a, b});
            }
        }
        return false;
    }
};

TEST(HoleFreeSpace, EveryHoleOfEveryCourseTeesSideBySideWithABallSizedWayToTheCup) {
    for (const auto& plan : course::coursePlans()) {
        auto e = openGame(plan.name, {"A", "B", "C", "D"});
        auto& gm = manager(*e);
        ASSERT_EQ(gm.holeCount, static_cast<int>(plan.layouts.size())) << plan.name;
        for (int n = 1; n <= gm.holeCount; ++n) {
            fb::GameObject* hole = gm.courseParent->findChild("Hole" + std::to_string(n));
            ASSERT_NE(hole, nullptr) << plan.name << " hole " << n;
            FreeSpace space{*e, *hole, *hole->getComponent<HoleLayout>()};
            for (int count : {1, 2, 3, 4}) {
                for (int i = 0; i < count; ++i) {
                    fb::Vec2 tee = space.grid.teeSpot(i, count).xy();
                    EXPECT_TRUE(space.free(tee)) << plan.name << " hole " << n << ": tee spot " << i << " of "
                                                 << count << " touches a rail, a bumper or water";
                    // No ball stands in another's way to the cup: its centre is at least a ball's width
                    // off the straight line from the other ball to the cup.
                    fb::Vec2 cup = space.grid.cellPosition('H').xy();
                    for (int j = 0; j < count; ++j) {
                        if (j == i) continue;
                        fb::Vec2 other = space.grid.teeSpot(j, count).xy();
                        EXPECT_GT(segmentDistance(other, tee, cup), 2 * scenes::BallTuning::Radius)
                            << plan.name << " hole " << n << ": ball " << j << " of " << count
                            << " stands in ball " << i << "'s line to the cup";
                    }
                    if (count != 4) continue;
                    EXPECT_TRUE(space.reachesCup(tee))
                        << plan.name << " hole " << n << " (" << course::layoutName(plan.layouts[n - 1])
                        << "): no ball-sized way from tee spot " << i << " to the cup";
                }
            }
        }
    }
}

} // namespace
} // namespace coursetest
