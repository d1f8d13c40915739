#pragma once
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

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
/// does not turn the shot, while its power stays the drag's at the lift; either way what is drawn is what
/// is shot.
inline void jitterMovesTheShotOnlyWithTheSettingOff(const Play& play, const Tolerances& t = {}) {
    const Shot reference = play(false, Ending::Held, 0);
    ASSERT_GT(reference.velocity.length(), 1);
    const Shot offJittered = play(false, Ending::Jittered, 0);
    struct Row {
        const char* what;
        bool steady;
        Ending ending;
        Ending sameAs; ///< bit for bit, with the setting off
    } rows[] = {
        {"off: only the finger's last points count, as they always did", false, Ending::Jittered,
         Ending::Straight},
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
    const Shot on = play(true, Ending::Jittered, 0);
    EXPECT_NEAR(degreesBetween(on.velocity.xy(), reference.velocity.xy()), 0, 1e-3f)
        << "on: the jitter does not turn the shot";
    EXPECT_NEAR(on.velocity.length(), offJittered.velocity.length(), 1e-5f * offJittered.velocity.length())
        << "on: the power is the drag's at the lift, as with the setting off";
    EXPECT_NEAR(degreesBetween(on.drawn.xy(), on.velocity.xy()), 0, t.drawnDegrees)
        << "on: what is drawn is shot";
    EXPECT_GT(std::fabs(degreesBetween(offJittered.velocity.xy(), reference.velocity.xy())),
              t.jitterMovesDegrees)
        << "the jitter moves today's shot, so the rows above tell the cases apart";
}

/// Each fine-turn step turns the shot a quarter of a degree, clockwise on the screen for +, turns the
/// drawn aim with it, and the shot puts the control back to no offset.
inline void eachFineTurnStepTurnsTheShotAQuarterDegree(const Play& play, const Tolerances& t = {}) {
    const Shot straight = play(true, Ending::Jittered, 0);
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

/// Plays one drag through the game's real pointer: a press on the shot body, then one point a frame
/// (offsets from the press, world units on the play plane), lifted at the last point. Gives the shot's
/// velocity at the end of the release frame, or nothing when the release shot nothing.
using PlayPath = std::function<std::optional<fb::Vec3>(bool steady, const std::vector<fb::Vec3>& path)>;

/// A straight pull to `pull` over `frames` frames.
inline std::vector<fb::Vec3> straightPull(fb::Vec3 pull, int frames) {
    std::vector<fb::Vec3> path;
    for (int i = 1; i <= frames; ++i)
        path.push_back(pull * (static_cast<float>(i) / static_cast<float>(frames)));
    return path;
}

/// Steady aim steadies the direction only: a straight drag of any length past the cancel limit, from a
/// single frame to a second, shoots with the setting on as with it off, with the same power.
/// `degrees`: how far a straight drag's points may stray from one line once read through the camera.
inline void everyDragPastTheCancelShootsWithTheSamePower(const PlayPath& play, fb::Vec3 pull,
                                                         float degrees = 1e-3f) {
    for (int frames : {1, 2, 3, 4, 5, 6, 8, 12, 20, 30, 60}) {
        const auto path = straightPull(pull, frames);
        const std::optional<fb::Vec3> off = play(false, path), on = play(true, path);
        ASSERT_TRUE(off.has_value()) << frames << " frames, off: the drag shoots";
        ASSERT_TRUE(on.has_value()) << frames << " frames, on: the drag shoots";
        EXPECT_GT(off->length(), 1) << frames << " frames";
        EXPECT_NEAR(on->length(), off->length(), 1e-5f * off->length())
            << frames << " frames: the same power";
        EXPECT_NEAR(degreesBetween(on->xy(), off->xy()), 0, degrees) << frames << " frames: a straight drag";
    }
}

/// The look-back is the same in every game: with the finger swinging round the press at a steady turn a
/// frame, the steadied shot points as the finger did four frames (66.7 ms, the newest frame at least
/// 60 ms old at 60 frames a second) before the last frame it was held down.
inline void theShotLooksBackFourFrames(const PlayPath& play, fb::Vec3 pull) {
    constexpr float Turn = 2; // degrees a frame
    std::vector<fb::Vec3> path;
    for (int i = 0; i < 30; ++i) {
        const double a = (i * Turn - 29 * Turn / 2) * 3.14159265358979 / 180;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        path.push_back({c * pull.x - s * pull.y, s * pull.x + c * pull.y, pull.z});
    }
    const std::optional<fb::Vec3> on = play(true, path);
    ASSERT_TRUE(on);
    // A shot goes away from the finger: the last point held shoots along -path.back().
    const fb::Vec2 last = (-path.back()).xy();
    EXPECT_NEAR(std::fabs(degreesBetween(on->xy(), last)) / Turn, 4, 0.05f) << "frames looked back";
}

} // namespace fbtest::steady
