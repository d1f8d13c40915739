#pragma once
#include <array>
#include <string>
#include <vector>

/// The course game's designer tables: the 24 hole layouts of the course objects "Course_1" to
/// "Course_24", and which of them each course plays.
namespace course {

/// A hole is a grid of HoleColumns x HoleRows cells of one world unit, centred on its object, top row
/// first. Cells: ' ' outside the hole (a wall runs along every edge between a cell of play and one
/// outside), '.' fairway, ',' rough, 's' sand, 'w' water, 'g' green, 'H' the cup on the green, 'T' the
/// tee mat on the fairway, 'o' a bumper post on the fairway.
inline constexpr int HoleColumns = 6;
inline constexpr int HoleRows = 9;
inline constexpr int LayoutCount = 24;

struct HoleMap {
    std::array<const char*, HoleRows> rows;
};

/// Layout n (1 to LayoutCount) is entry n - 1. Each has one tee, one cup and a dry path between them.
const std::array<HoleMap, LayoutCount>& holeMaps();

/// What lies under a point of a hole; it sets how fast a rolling ball slows down.
enum class Lie { Out, Fairway, Rough, Sand, Water, Green, Tee };
Lie lieOf(char cell);

/// A course: its name (the name of its resource in "Courses") and its holes in order, as layout numbers.
struct CoursePlan {
    std::string name;
    std::vector<int> layouts;
};
/// The shipped courses, in the order their resources list.
const std::vector<CoursePlan>& coursePlans();
/// The plan of a course by exact name, or null.
const CoursePlan* findCoursePlan(const std::string& name);
/// "Course_" + n.
std::string layoutName(int layout);
/// The course button label: "<b>" + name + "</b>" + a line break + hole count + " Holes".
std::string courseButtonLabel(const std::string& name, int holes);

} // namespace course
