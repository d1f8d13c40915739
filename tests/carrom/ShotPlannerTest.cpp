// The computer's choice of shot, as geometry: clear runs first, thin cuts last, a barred shot never, and
// the power the runs need.
#include "carrom/ShotPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using carrom::PieceCircle;
using carrom::PlannedShot;
using carrom::ShotPlanner;

constexpr float R = 0.075f;

ShotPlanner planner() {
    ShotPlanner p;
    p.lineCentre = {0, 1.26f};
    p.pockets = {{-1.72f, -1.72f}, {1.72f, -1.72f}, {-1.72f, 1.72f}, {1.72f, 1.72f}};
    return p;
}

/// Where the target's run from its centre through `shot`'s aim point leads: the pocket it was planned for.
fb::Vec2 pocketOf(const ShotPlanner& p, const std::vector<PieceCircle>& pieces, const PlannedShot& s) {
    fb::Vec2 t = pieces[static_cast<size_t>(s.target)].centre;
    fb::Vec2 u = (t - s.aim).normalized();
    fb::Vec2 best = p.pockets.front();
    float bestDot = -2;
    for (fb::Vec2 pocket : p.pockets) {
        float d = fb::Vec2::dot((pocket - t).normalized(), u);
        if (d > bestDot) bestDot = d, best = pocket;
    }
    return best;
}

TEST(ShotPlanner, PrefersATargetWithAClearRunToAPocket) {
    ShotPlanner p = planner();
    // Target 0 sits in front of the top right pocket behind a wall of discs on every run to it; target 1
    // lies in the open.
    std::vector<PieceCircle> pieces = {{{1.2f, 1.2f}, R},   {{-0.5f, 0.2f}, R},  {{1.42f, 1.42f}, R},
                                       {{1.0f, 1.05f}, R},  {{0.95f, 1.25f}, R}, {{1.2f, 0.95f}, R},
                                       {{1.45f, 1.15f}, R}, {{1.15f, 1.45f}, R}};
    auto shot = p.plan(pieces, {0, 1});
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->target, 1);
    EXPECT_TRUE(shot->clear);
    // The aim point touches the target on the side away from the pocket.
    EXPECT_NEAR(fb::Vec2::distance(shot->aim, pieces[1].centre), R + p.strikerRadius, 1e-4f);
    EXPECT_NEAR(std::fabs(shot->spot.y - 1.26f), 0, 1e-5f) << "from its base line";
    EXPECT_LE(std::fabs(shot->spot.x), p.lineHalf + 1e-5f);
}

TEST(ShotPlanner, NeverPlansTheBarredShotAndFindsTheNextBest) {
    ShotPlanner p = planner();
    std::vector<PieceCircle> pieces = {{{0.3f, -0.4f}, R}, {{-0.8f, 0.1f}, R}};
    auto best = p.plan(pieces, {0, 1});
    ASSERT_TRUE(best);
    auto next = p.plan(pieces, {0, 1}, {*best});
    ASSERT_TRUE(next);
    EXPECT_FALSE(ShotPlanner::same(*best, *next));
    EXPECT_GE(next->cost, best->cost);
    // Only one shot is barred at a time: with the next one barred, the best comes back.
    auto third = p.plan(pieces, {0, 1}, {*next});
    ASSERT_TRUE(third);
    EXPECT_TRUE(ShotPlanner::same(*third, *best));
}

TEST(ShotPlanner, ATargetOnACushionIsPlayedAlongIt) {
    ShotPlanner p = planner();
    // Touching the bottom cushion: the spot straight behind it lies outside the board.
    std::vector<PieceCircle> pieces = {{{1.15f, -1.768f}, R}};
    auto shot = p.plan(pieces, {0});
    ASSERT_TRUE(shot);
    EXPECT_LE(std::fabs(shot->aim.y), p.playHalf - p.strikerRadius + 0.02f)
        << "the striker stays on the board";
    fb::Vec2 pocket = pocketOf(p, pieces, *shot);
    EXPECT_NEAR(pocket.y, -1.72f, 1e-5f) << "along the cushion to a bottom pocket";
}

TEST(ShotPlanner, PowerGrowsWithTheRunsAndTheCutAndStaysInRange) {
    ShotPlanner p = planner();
    struct Row {
        float toTarget, toPocket, cutCos;
    } rows[] = {{0.5f, 0.5f, 1}, {1.5f, 0.5f, 1}, {1.5f, 1.5f, 1}, {1.5f, 1.5f, 0.6f}};
    float last = 0;
    for (const Row& r : rows) {
        float power = p.powerFor(r.toTarget, r.toPocket, r.cutCos);
        EXPECT_GT(power, last) << r.toTarget << " " << r.toPocket << " " << r.cutCos;
        EXPECT_GE(power, p.minPower);
        EXPECT_LE(power, p.maxPower);
        last = power;
    }
    EXPECT_FLOAT_EQ(p.powerFor(0.01f, 0.01f, 1), p.minPower) << "a nudge is still a shot";
    EXPECT_FLOAT_EQ(p.powerFor(4, 4, 0.3f), p.maxPower);
}

TEST(ShotPlanner, TellsWhenTheStrikerRunsOnIntoAPocket) {
    // The striker meets the target at the origin; one pocket stands where the table says.
    struct Row {
        const char* name;
        fb::Vec2 dir, lineOfCentres, pocket;
        float speed;
        bool runsIn;
    } rows[] = {
        {"a thin cut keeps its speed across the line", {1, 0}, {0, 1}, {1, 0}, 4, true},
        {"too slow to get there", {1, 0}, {0, 1}, {1, 0}, 1, false},
        {"a straight hit all but stops it", {0, 1}, {0, 1}, {0, 1}, 4, false},
        {"unless the pocket is right there", {0, 1}, {0, 1}, {0, 0.25f}, 4, true},
    };
    for (const Row& r : rows) {
        ShotPlanner p = planner();
        p.pockets = {r.pocket};
        EXPECT_EQ(p.strikerRunsIn({0, 0}, r.dir, r.lineOfCentres, r.speed), r.runsIn) << r.name;
    }
}

TEST(ShotPlanner, NothingToPlanWithoutTargets) {
    ShotPlanner p = planner();
    EXPECT_FALSE(p.plan({{{0, 0}, R}}, {}));
    EXPECT_FALSE(p.plan({{{0, 0}, R}}, {5})) << "a target index past the pieces is skipped";
}

} // namespace
