#pragma once
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

/// The steady-aim checks every drag-shot game passes, given a way to play one shot through the game's
/// real pointer and physics.
namespace fbtest::steady {

enum class Ending {
    Held,     ///< held still where the pull ended, then lifted there
    Jittered, ///< held, then the last three frames (50 ms) jitter by 0.05 units, then lifted
    Straight, ///< pulled straight to the jitter's second last point, then on to its last, and lifted
};

struct Shot {
    fb::Vec3 velocity;  ///< the shot body's, at the end of the release frame (z 0 on a flat board)
    fb::Vec3 drawn;     ///< direction of the drawn aim on the last held frame
    fb::Vec2 screenDir; ///< `velocity` as a direction on the screen
    int stepsAfter = 0; ///< the fine-turn's steps once the shot is away
};

/// Plays one shot: with the setting on or off, ending so, after `turnSteps` fine-turn steps.
using Play = std::function<Shot(bool steady, Ending ending, int turnSteps)>;

struct Tolerances {
    float drawnDegrees = 1e-3f;         ///< between the drawn aim and the shot
    float screenDegreesPerStep = 2e-3f; ///< a slanted camera turns a turn on the ground a little
    float jitterMovesDegrees = 2;       ///< at least, so the cases tell apart
};

inline float degreesBetween(fb::Vec2 a, fb::Vec2 b) {
    return static_cast<float>(std::atan2(a.x * b.y - a.y * b.x, fb::Vec2::dot(a, b)) * 180.0 /
                              3.14159265358979);
}

/// With the setting off only the finger's last points count, as they always did; on, the lift's jitter
/// is ignored; either way what is drawn is what is shot.
inline void jitterMovesTheShotOnlyWithTheSettingOff(const Play& play, const Tolerances& t = {}) {
    const Shot reference = play(false, Ending::Held, 0);
    ASSERT_GT(reference.velocity.length(), 1);
    struct Row {
        const char* what;
        bool steady;
        Ending ending;
        Ending sameAs; ///< bit for bit, with the setting off
    } rows[] = {
        {"off: only the finger's last points count, as they always did", false, Ending::Jittered,
         Ending::Straight},
        {"on: the jitter is ignored", true, Ending::Jittered, Ending::Held},
        {"on: a still finger shoots as with the setting off", true, Ending::Held, Ending::Held},
    };
    for (const auto& r : rows) {
        const Shot s = play(r.steady, r.ending, 0);
        const Shot same = r.sameAs == Ending::Held ? reference : play(false, r.sameAs, 0);
        EXPECT_EQ(s.velocity.x, same.velocity.x) << r.what;
        EXPECT_EQ(s.velocity.y, same.velocity.y) << r.what;
        EXPECT_EQ(s.velocity.z, same.velocity.z) << r.what;
        EXPECT_NEAR(degreesBetween(s.drawn.xy(), s.velocity.xy()), 0, t.drawnDegrees)
            << r.what << ": what is drawn is shot";
    }
    const Shot off = play(false, Ending::Jittered, 0);
    EXPECT_GT(std::fabs(degreesBetween(off.velocity.xy(), reference.velocity.xy())), t.jitterMovesDegrees)
        << "the jitter moves today's shot, so the rows above tell the cases apart";
}

/// Each fine-turn step turns the shot a quarter of a degree, clockwise on the screen for +, turns the
/// drawn aim with it, and the shot puts the control back to no offset.
inline void eachFineTurnStepTurnsTheShotAQuarterDegree(const Play& play, const Tolerances& t = {}) {
    const Shot straight = play(true, Ending::Held, 0);
    for (int steps : {1, 4, -2}) {
        const Shot s = play(true, Ending::Jittered, steps);
        EXPECT_NEAR(degreesBetween(s.velocity.xy(), straight.velocity.xy()), steps * 0.25f, 2e-3) << steps;
        EXPECT_NEAR(s.velocity.length(), straight.velocity.length(), 1e-5f * straight.velocity.length());
        EXPECT_NEAR(degreesBetween(s.screenDir, straight.screenDir), steps * 0.25f,
                    t.screenDegreesPerStep * static_cast<float>(std::abs(steps)))
            << "clockwise on the screen for +";
        EXPECT_NEAR(degreesBetween(s.drawn.xy(), s.velocity.xy()), 0, t.drawnDegrees)
            << "the drawn aim is turned too";
        EXPECT_EQ(s.stepsAfter, 0) << "the shot resets the control";
    }
}

} // namespace fbtest::steady
