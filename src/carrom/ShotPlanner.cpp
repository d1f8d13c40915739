#include "carrom/ShotPlanner.h"

#include <algorithm>
#include <cmath>

namespace carrom {

namespace {
/// Distance from `p` to the segment from `a` to `b`, and where along it the nearest point lies (0 to 1).
float segmentDistance(fb::Vec2 p, fb::Vec2 a, fb::Vec2 b, float* along = nullptr) {
    fb::Vec2 d = b - a;
    float len2 = fb::Vec2::dot(d, d);
    float t = len2 > 0 ? std::clamp(fb::Vec2::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    if (along) *along = t;
    return fb::Vec2::distance(p, a + d * t);
}

/// The thinnest cut the computer tries (about 70 degrees).
constexpr float MinCutCos = 0.34f;
/// A shot whose runs are not clear still serves when nothing else does, at this extra cost.
constexpr float BlockedCost = 10;
/// A shot after which the striker runs on into a pocket is a foul: the last resort.
constexpr float ScratchCost = 20;
/// A pot along a cushion is less sure than one across open board.
constexpr float CushionCost = 1;
} // namespace

bool ShotPlanner::runIsClear(fb::Vec2 a, fb::Vec2 b, float radius, const std::vector<PieceCircle>& pieces,
                             int skip) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        // A hair of room, so that a run grazing a piece counts as blocked.
        if (segmentDistance(pieces[i].centre, a, b) < radius + pieces[i].radius + 0.005f) return false;
    }
    return true;
}

float ShotPlanner::powerFor(float toTarget, float toPocket, float cutCos) const {
    const PotPhysics& p = physics;
    // With linear damping a body at speed v runs v / damping before it stops; the target leaves the
    // contact at (1 + e) ms / (ms + md) of the striker's speed times the cut's cosine.
    float targetSpeed = p.damping * (toPocket + overrun);
    float share = (1 + p.bounciness) * p.strikerMass / (p.strikerMass + p.discMass) * std::max(cutCos, 0.2f);
    float launch = p.damping * toTarget + targetSpeed / share;
    float power = launch * p.strikerMass / std::max(p.impulsePerPower, 1e-4f);
    return std::clamp(power, minPower, maxPower);
}

bool ShotPlanner::same(const PlannedShot& a, const PlannedShot& b) {
    return fb::Vec2::distance(a.spot, b.spot) < SameSpot && fb::Vec2::distance(a.aim, b.aim) < SameSpot &&
           std::fabs(a.power - b.power) < SamePower;
}

bool ShotPlanner::strikerRunsIn(fb::Vec2 ghost, fb::Vec2 dir, fb::Vec2 lineOfCentres, float speed) const {
    const PotPhysics& p = physics;
    float along = fb::Vec2::dot(dir, lineOfCentres);
    // Across the line of centres the striker keeps its speed; along it, what the bounce leaves it.
    float keep = (p.strikerMass - p.bounciness * p.discMass) / (p.strikerMass + p.discMass);
    fb::Vec2 after = (dir - lineOfCentres * along) * speed + lineOfCentres * (along * speed * keep);
    float afterSpeed = after.length();
    if (afterSpeed < 1e-4f) return false;
    float reach = afterSpeed / std::max(p.damping, 1e-3f);
    fb::Vec2 end = ghost + after * (reach / afterSpeed);
    for (fb::Vec2 pocket : pockets)
        if (segmentDistance(pocket, ghost, end) < pocketReach) return true;
    return false;
}

std::optional<PlannedShot> ShotPlanner::plan(const std::vector<PieceCircle>& pieces,
                                             const std::vector<int>& targets,
                                             const std::vector<PlannedShot>& barred) const {
    std::optional<PlannedShot> best;
    auto consider = [&](const PlannedShot& s) {
        for (const PlannedShot& b : barred)
            if (same(s, b)) return;
        if (!best || s.cost < best->cost) best = s;
    };
    const float inside = playHalf - strikerRadius;
    for (int t : targets) {
        if (t < 0 || t >= static_cast<int>(pieces.size())) continue;
        const PieceCircle& target = pieces[static_cast<size_t>(t)];
        for (fb::Vec2 pocket : pockets) {
            fb::Vec2 toPocket = pocket - target.centre;
            float pocketRun = toPocket.length();
            if (pocketRun < 1e-4f) continue;
            fb::Vec2 u = toPocket * (1 / pocketRun);
            fb::Vec2 ghost = target.centre - u * (target.radius + strikerRadius);
            // A target on a cushion: the striker cannot reach the spot behind it, so it meets the target
            // from just inside the board and the cushion steers the target along itself to the pocket.
            bool onCushion = std::fabs(ghost.x) > inside || std::fabs(ghost.y) > inside;
            if (onCushion) {
                ghost = {std::clamp(ghost.x, -inside, inside), std::clamp(ghost.y, -inside, inside)};
                fb::Vec2 push = (target.centre - ghost).normalized();
                if (fb::Vec2::dot(push, u) < 0.5f) continue;
                ghost = target.centre - push * (target.radius + strikerRadius);
                if (std::fabs(ghost.x) > inside + 0.02f || std::fabs(ghost.y) > inside + 0.02f) continue;
            }
            bool pocketClear = runIsClear(target.centre, pocket, target.radius, pieces, t);
            for (int k = 0; k < spots; ++k) {
                float f = spots > 1 ? static_cast<float>(k) / static_cast<float>(spots - 1) : 0.5f;
                fb::Vec2 spot{lineCentre.x - lineHalf + 2 * lineHalf * f, lineCentre.y};
                if (!spotIsFree(spot, strikerRadius, pieces)) continue;
                fb::Vec2 run = ghost - spot;
                float runLength = run.length();
                if (runLength < 0.05f) continue;
                fb::Vec2 dir = run * (1 / runLength);
                float cutCos = fb::Vec2::dot(dir, u);
                if (cutCos < MinCutCos) continue;
                // The striker must meet the target at the ghost spot, not graze it on the way there.
                float along = 0;
                float near = segmentDistance(target.centre, spot, ghost, &along);
                if (along < 0.999f && near < target.radius + strikerRadius - 0.002f) continue;
                bool clear = pocketClear && runIsClear(spot, ghost, strikerRadius, pieces, t);
                PlannedShot s;
                s.spot = spot;
                s.aim = ghost;
                s.target = t;
                s.power = powerFor(runLength, pocketRun, cutCos);
                s.clear = clear;
                float launch = s.power * physics.impulsePerPower / std::max(physics.strikerMass, 1e-4f);
                float atContact = std::max(0.0f, launch - physics.damping * runLength);
                s.scratch = strikerRunsIn(ghost, dir, u, atContact);
                s.cost = 3 * (1 - cutCos) + 0.15f * (runLength + pocketRun) + (clear ? 0 : BlockedCost) +
                         (onCushion ? CushionCost : 0) + (s.scratch ? ScratchCost : 0);
                consider(s);
            }
        }
    }
    return best;
}

} // namespace carrom
