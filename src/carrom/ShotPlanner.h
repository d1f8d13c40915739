#pragma once
#include "carrom/FreeSpot.h"
#include "engine/math/Vec2.h"

#include <optional>
#include <vector>

namespace carrom {

/// What the computer needs to know of the bodies to pick a power: masses, the pieces' bounciness, the
/// linear damping every piece shares, and the impulse one unit of power gives the striker.
struct PotPhysics {
    float strikerMass = 0.5f;
    float discMass = 0.4f;
    float bounciness = 0.9f;
    float damping = 2.0f;
    float impulsePerPower = 0.425f;
};

/// One shot the computer can take from its base line: where the striker stands, the point its centre is
/// sent to (the "ghost" spot touching the target on the side away from the pocket), the target piece
/// (an index into the pieces given to `ShotPlanner::plan`) and the power.
struct PlannedShot {
    fb::Vec2 spot;
    fb::Vec2 aim;
    int target = -1;
    float power = 0;
    /// Lower is easier: a thinner cut and shorter runs score lower.
    float cost = 0;
    /// Both runs (striker to the target, target to the pocket) are clear of every other piece.
    bool clear = false;
    /// The striker would run on into a pocket after the contact (a foul).
    bool scratch = false;
};

/// The computer's choice of shot: for every target piece and every pocket, the straight or cut pot from
/// each free spot of its base line, preferring a clear line from the striker to the target and from the
/// target to the pocket, the thinnest cut and the shortest runs. Pure geometry on the pieces given;
/// nothing on the board is touched.
class ShotPlanner {
public:
    /// The computer's base line: its centre and the striker's reach either side of it.
    fb::Vec2 lineCentre;
    float lineHalf = 1.15f;
    float strikerRadius = 0.1f;
    /// Half the playing surface: a ghost spot must leave the striker inside it.
    float playHalf = 1.85f;
    std::vector<fb::Vec2> pockets;
    PotPhysics physics;
    /// The strongest and the gentlest power the computer plays.
    float maxPower = 28;
    float minPower = 5;
    /// Extra run the target is given beyond the pocket's centre, so that it drops at some speed.
    float overrun = 0.5f;
    /// Spots tried along the base line.
    int spots = 47;

    /// The best shot at one of `targets` (indices into `pieces`), leaving out every shot of `barred` (the
    /// same spot, aim and power, within `SameSpot` and `SamePower`). A shot with both runs clear wins over
    /// any that is not, and one after which the striker would run on into a pocket comes after both;
    /// without any pot at all the answer is empty.
    std::optional<PlannedShot> plan(const std::vector<PieceCircle>& pieces, const std::vector<int>& targets,
                                    const std::vector<PlannedShot>& barred = {}) const;

    /// The power that sends the target `toPocket` (plus `overrun`) after the striker has run `toTarget`
    /// and met it at a cut whose cosine is `cutCos`; clamped to the computer's range.
    float powerFor(float toTarget, float toPocket, float cutCos) const;

    /// Whether the striker, having met the target at `ghost` running along `dir` at `speed`, runs on into
    /// a pocket: after the contact it keeps its speed across the line of centres and a little of it along
    /// that line, and it runs as far as the damping lets it.
    bool strikerRunsIn(fb::Vec2 ghost, fb::Vec2 dir, fb::Vec2 lineOfCentres, float speed) const;
    /// How near a pocket's centre the striker's centre must pass to be taken.
    float pocketReach = 0.22f;

    /// Whether two shots are the same: spot and aim within `SameSpot`, power within `SamePower`.
    static bool same(const PlannedShot& a, const PlannedShot& b);
    static constexpr float SameSpot = 0.02f;
    static constexpr float SamePower = 1.0f;

private:
    /// Whether the segment from `a` to `b` keeps `clearance` from every piece but `skip`.
    static bool runIsClear(fb::Vec2 a, fb::Vec2 b, float radius, const std::vector<PieceCircle>& pieces,
                           int skip);
};

} // namespace carrom
