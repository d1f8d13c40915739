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
    /// Distance between the centres of two balls side by side on the tee.
    static constexpr float TeeSpacing = 0.5f;
    /// Room a ball needs round its centre on the tee: the course ball's radius (0.2) and a margin.
    static constexpr float TeeRoom = 0.27f;

    /// Where ball `index` of `count` waits on the tee, in world units: all in one row through the tee,
    /// across the line from the tee to the cup, TeeSpacing apart and ball 0 on the left, so that no ball
    /// stands in another's line to the cup. Where a rail, a bumper or water leaves no room for the row
    /// at the tee's centre, the row slides along itself to the nearest place that has room.
    fb::Vec3 teeSpot(int index, int count) const;
    /// The point nearest `spot` where a ball has room (TeeRoom) at least TeeSpacing from each of `balls`
    /// (world points of the balls in play): `spot` itself when free, else tried outwards in rings a tenth of
    /// a unit apart, up to two units; `spot` when nothing nearer is free.
    fb::Vec3 placeNear(fb::Vec3 spot, const std::vector<fb::Vec2>& balls) const;
    /// Whether a ball of radius `radius` centred at the world point lies on a dry cell of play, clear of
    /// the rails along the hole's edges and of the bumpers (as HoleBuilder builds them).
    bool roomForBall(fb::Vec2 world, float radius) const;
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
