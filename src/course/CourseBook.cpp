/*
 * Holds the golf courses as fixed data and answers lookups on it. A hole is drawn as rows of
 * characters, which `lieOf` turns into the ground under each cell, and a course is a named list of
 * layout numbers. Those numbers count from 1, as in "Course_1", while the array of maps counts
 * from 0, so layout 7 is element 6. The tables are built on first use and then stay unchanged.
 */
#include "course/CourseBook.h"

namespace course {

// Each map is nine strings with exactly one 'H', in the first two rows, and one 'T', in the last
// two; a new map should keep to this. The order of the maps is their numbering, so inserting one
// in the middle would shift the holes of every plan that uses a later number.
const std::array<HoleMap, LayoutCount>& holeMaps() {
    // clang-format off
    static const std::array<HoleMap, LayoutCount> maps = {{
    {{" gHgg ", " gggg ", " .... ", " .... ", " ..o. ", " .... ", " .... ", " .... ", " ..T. "}}, // Course_1
    {{" ggHg ", " gggg ", " s..s ", " .... ", " .o.. ", " .... ", ",....,", ",....,", ",,T.,,"}}, // Course_2
    {{"   gHg", "   ggg", "   ...", "......", "..o...", "...   ", "...   ", ".T.   ", "...   "}}, // Course_3
    {{" gHgg ", " gggg ", " .... ", " ww.. ", " www. ", " .o.. ", " .... ", " .T.. ", " .... "}}, // Course_4
    {{"gHg   ", "ggg   ", "...   ", "......", "...o..", "   ...", "   ...", "   .T.", "   ..."}}, // Course_5
    {{" gggg ", " gHgg ", " gggg ", " o..o ", " .ss. ", " .... ", " o..o ", " .... ", " .T.. "}}, // Course_6
    {{"ggHgg ", "ggggg ", ",,.,, ", ",.o., ", ",...,,", ",,.o.,", " ,...,", " ,.T.,", " ,,,,,"}}, // Course_7
    {{"  gHg ", "  ggg ", "ww... ", "ww.o. ", "...ww ", ".o.ww ", "..... ", "..T.. ", "..... "}}, // Course_8
    {{"gg    ", "Hg    ", "gg....", "  ..o.", "  ....", "  ss..", "  ....", "  .T..", "  ...."}}, // Course_9
    {{" gHg  ", " ggg  ", " .o.  ", " ...  ", " .o.  ", " ...  ", " .o.  ", " ...  ", " .T.  "}}, // Course_10
    {{"gggHgg", "gggggg", "ss..ss", "......", ".o..o.", "......", "ww..ww", "......", "..T..."}}, // Course_11
    {{"    gH", "    gg", "   ...", "  ... ", " ...  ", ".o.   ", "...   ", ".T.   ", "...   "}}, // Course_12
    {{" gggg ", " ggHg ", " wggw ", " w..w ", " .... ", " .o.. ", " .... ", " ..T. ", " .... "}}, // Course_13
    {{"gHg...", "ggg...", "   ..o", "   ...", "......", "...   ", "o..   ", "...   ", ".T.   "}}, // Course_14
    {{" gHg  ", " ggg  ", " .s.  ", " ...  ", " .....", " ..o..", " .....", "   .T.", "   ..."}}, // Course_15
    {{"  Hg  ", "  gg  ", " o..o ", " .... ", "o.ss.o", "......", " o..o ", " .... ", " .T.. "}}, // Course_16
    {{"gggg  ", "gHgg  ", "gggg  ", "ww....", "ww.o..", "..www.", "..www.", ".o....", "....T."}}, // Course_17
    {{" ggg  ", " gHg  ", " ggg  ", " ,.,  ", " ,.,,,", " ,.o.,", " ,,..,", "   .T,", "   ,,,"}}, // Course_18
    {{"ggHggg", "gggggg", "......", "o.ss.o", "......", ".ss.ss", "......", "..T...", "......"}}, // Course_19
    {{"     H", "    gg", "    g.", "   ...", "  ... ", " o..  ", "...   ", ".T.   ", "..    "}}, // Course_20
    {{" gHgg ", " gggg ", " .o.. ", " ..w. ", " .ww. ", " .w.. ", " .... ", " o.T. ", " .... "}}, // Course_21
    {{"gHg   ", "ggg.o.", "......", ".o....", "......", "....o.", "......", ".o..T.", "......"}}, // Course_22
    {{"  gg  ", " gHgg ", " gggg ", "ss..ss", "......", "..oo..", "......", ",,..,,", ",,.T,,"}}, // Course_23
    {{"gHg.o.", "ggg...", "wwww..", "......", "..wwww", "......", "ww....", "ww..T.", "......"}}, // Course_24
    }};
    // clang-format on
    return maps;
}

// Gives only the ground: 'o' reads like '.', and 'H' like 'g', so code that must tell them apart
// has to look at the character itself. The last row of Course_2, ",,T.,,", gives Rough, Rough,
// Tee, Fairway, Rough, Rough.
Lie lieOf(char cell) {
    switch (cell) {
    case '.':
    case 'o':
        return Lie::Fairway;
    case ',':
        return Lie::Rough;
    case 's':
        return Lie::Sand;
    case 'w':
        return Lie::Water;
    case 'g':
    case 'H':
        return Lie::Green;
    case 'T':
        return Lie::Tee;
    default:
        // Blanks land here, and so does any character not listed above, so a mistyped cell becomes
        // out of bounds without a message.
        return Lie::Out;
    }
}

const std::vector<CoursePlan>& coursePlans() {
    // A short one to learn on, a watery nine and the full round; names sort in that order, as the
    // resource loader lists them.
    static const std::vector<CoursePlan> plans = {
        {"Acorn Park", {1, 10, 2, 6, 3, 16}},
        {"Bay Links", {4, 5, 13, 8, 21, 12, 17, 24, 11}},
        {"Crown Valley", {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 18, 19, 20, 22, 23, 24, 11}},
    };
    // The plans have 6, 9 and 18 holes and share layouts: number 11 closes both longer courses, so
    // a change to its map alters both.
    return plans;
}

// The name must match exactly, including case; otherwise the result is null. The pointer leads
// into the static list and stays valid for the life of the process.
const CoursePlan* findCoursePlan(const std::string& name) {
    for (const auto& p : coursePlans())
        if (p.name == name) return &p;
    return nullptr;
}

std::string layoutName(int layout) {
    return "Course_" + std::to_string(layout);
}

// The line break sets the count under the bold name: "Acorn Park" with 6 reads "6 Holes" on its
// second line.
std::string courseButtonLabel(const std::string& name, int holes) {
    return "<b>" + name + "</b>\n" + std::to_string(holes) + " Holes";
}

} // namespace course
