#pragma once
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <array>

namespace fb {
class Profile;
}

namespace kit {

/// The recent path of a drag, for the "SteadyAim" setting of every drag-to-shoot aim (the carrom striker,
/// the course ball, the soccer disc): a finger that lifts pulls the pointer a little sideways, so with the
/// setting on the shot's direction is taken from the pointer as it stood `Delay` seconds before
/// (aimFrom). Only the direction: the power and the cancel stay the drag's as it is when the finger lifts,
/// so a quick flick shoots as hard as it does with the setting off. The aim draws that same direction, so
/// what is drawn is what a release shoots.
///
/// The owner records the pointer once a frame while the drag is held, with the game time of the moment
/// the point was read (the engine's frame-based unscaled time, never the wall clock, so scripted and
/// replayed drags give the same shot), and clears it when a drag starts. Samples live in a fixed ring:
/// nothing is allocated. Hazard: the ring keeps `Capacity` samples; above about 1000 frames a second it
/// reaches back less than `Delay`, and the oldest sample kept is used.
class SteadyAim {
public:
    /// How far back the shot looks (seconds of game time).
    static constexpr double Delay = 0.06;
    static constexpr int Capacity = 64;

    /// Forgets the drag (call when a drag starts).
    void clear();
    /// Adds the pointer of the frame at `time`. Times must not go back within one drag (asserts).
    void record(double time, fb::Vec3 point);
    bool empty() const { return count_ == 0; }
    /// The newest point recorded at or before `time - Delay`; the oldest point kept when the drag is
    /// younger than that (a drag just begun stays at its start); `fallback` when nothing was recorded.
    fb::Vec3 at(double time, fb::Vec3 fallback) const;
    /// The point the drag takes its direction from at `time`: the newest point recorded at or before
    /// `time - Delay` that lies off the drag's first point (where the finger went down); for a drag
    /// younger than that (or one still where it began then) the first point recorded off it; `live` when
    /// none lies off it.
    fb::Vec3 aimFrom(double time, fb::Vec3 live) const;

private:
    struct Sample {
        double time = 0;
        fb::Vec3 point;
    };
    std::array<Sample, Capacity> ring_{};
    int next_ = 0;
    int count_ = 0;
    fb::Vec3 start_; ///< the first point of the drag
};

/// Whether the player turned steady aim on: "SteadyAim" nonzero (absent: off).
bool steadyAimOn(const fb::Profile& profile);
/// Stores the setting as "SteadyAim" 1 or 0.
void setSteadyAim(fb::Profile& profile, bool on);

/// `v` turned by `degrees` about the z axis (counter-clockwise as seen looking down from +z). A turn of 0
/// gives `v` unchanged, bit for bit.
fb::Vec2 turned(fb::Vec2 v, float degrees);
/// The same for a vector in the XY plane; z is kept.
fb::Vec3 turned(fb::Vec3 v, float degrees);

} // namespace kit
