#pragma once
#include "course/CourseBook.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace course {

/// One hole's grid (CourseBook.h) on the hole's object: what lies under a point, where the balls tee
/// off and where the cup is. The grid is centred on the object's position and follows it as the course
/// parent slides; the object is neither turned nor scaled.
///
/// Rows of the wrong length are bad data: the missing cells count as outside the hole.
class HoleLayout : public fb::Component {
    FB_COMPONENT(HoleLayout)
public:
    /// HoleRows rows of HoleColumns cells, top row first.
    std::vector<std::string> rows;

    /// The cell under a world point (Out beyond the grid).
    Lie lieAt(fb::Vec2 world) const;
    /// Where ball `index` of `count` waits on the tee, in world units: in pairs side by side across the
    /// mat, each further pair a cell up the hole. Around the tee's centre when the grid has no tee.
    fb::Vec3 teeSpot(int index, int count) const;
    /// Centre of the cell `cell` ('T', 'H') in world units, or the hole's centre when it has none.
    fb::Vec3 cellPosition(char cell) const;

    /// Centre of grid cell (column, row) relative to the hole's object.
    static fb::Vec2 cellCentre(int column, int row);

protected:
    void reflect(fb::Reflection& r) override;

private:
    char cellAt(int column, int row) const;
};

} // namespace course
