/*
 * Checks the hole maps and course plans as plain data, without opening a scene. A flood fill from
 * the tee proves that a layout can be played without crossing water, and the plans are compared
 * with the course resources that the loader lists, in the same order.
 */
#include "course/CourseBook.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace course {
namespace {

/// Cells reachable from the tee without crossing water or leaving the hole.
std::set<std::pair<int, int>> dryReach(const HoleMap& m) {
    std::set<std::pair<int, int>> seen;
    // Used as a stack. Neighbours are pushed unchecked and tested when popped, so the bounds test
    // has to come before the map is read.
    std::vector<std::pair<int, int>> todo;
    for (int r = 0; r < HoleRows; ++r)
        for (int c = 0; c < HoleColumns; ++c)
            if (m.rows[r][c] == 'T') todo.push_back({c, r});
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        if (c < 0 || r < 0 || c >= HoleColumns || r >= HoleRows) continue;
        char k = m.rows[r][c];
        // The cell is inserted only after the blank and water tests pass. A cell already seen
        // makes insert report false, which stops the fill from circling forever.
        if (k == ' ' || k == 'w' || !seen.insert({c, r}).second) continue;
        todo.insert(todo.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
    }
    return seen;
}

TEST(CourseBook, EveryLayoutHasOneTeeOneCupAndADryWayBetween) {
    for (int n = 1; n <= LayoutCount; ++n) {
        // Layouts are numbered from 1 but stored from 0, so layout 1 is entry 0.
        const HoleMap& m = holeMaps()[static_cast<size_t>(n - 1)];
        int tees = 0, cups = 0;
        std::pair<int, int> cup;
        for (int r = 0; r < HoleRows; ++r) {
            // Stops on a row of the wrong width before its characters are indexed.
            ASSERT_EQ(std::string(m.rows[r]).size(), static_cast<size_t>(HoleColumns))
                << layoutName(n) << " row " << r;
            for (int c = 0; c < HoleColumns; ++c) {
                tees += m.rows[r][c] == 'T';
                if (m.rows[r][c] == 'H') {
                    ++cups;
                    cup = {c, r};
                }
            }
        }
        EXPECT_EQ(tees, 1) << layoutName(n);
        EXPECT_EQ(cups, 1) << layoutName(n);
        EXPECT_TRUE(dryReach(m).count(cup)) << layoutName(n) << ": no dry way from the tee to the cup";
    }
}

TEST(CourseBook, EveryShippedCourseHasAPlanAndEveryPlanAResource) {
    auto names = fb::Resources::names("Courses");
    ASSERT_GE(names.size(), 3u);
    std::vector<std::string> planned;
    for (const auto& p : coursePlans()) {
        planned.push_back(p.name);
        for (int l : p.layouts)
            EXPECT_TRUE(l >= 1 && l <= LayoutCount) << p.name;
    }
    EXPECT_EQ(names, planned) << "the plans follow the loader's order";
    std::set<size_t> sizes;
    for (const auto& p : coursePlans())
        sizes.insert(p.layouts.size());
    // The set forgets repeats: it demands that courses of 6, 9 and 18 holes exist and that no
    // other length does.
    EXPECT_EQ(sizes, (std::set<size_t>{6, 9, 18}));
    EXPECT_EQ(courseButtonLabel("Bay Links", 9), "<b>Bay Links</b>\n9 Holes");
}

} // namespace
} // namespace course
