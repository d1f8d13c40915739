/*
 * Remembers the recent points of a drag in a ring and answers with one from `Delay` earlier, so
 * movement in the last moment before release does not alter the aim. Call `clear` before each new
 * drag, then `record` with times that never go back; `at` and `aimFrom` only read. The rest stores
 * the player's setting and rotates vectors.
 */
#include "kit/SteadyAim.h"

#include "engine/base/Assert.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <cmath>
#include <numbers>

namespace kit {

void SteadyAim::clear() {
    next_ = 0;
    count_ = 0;
}

void SteadyAim::record(double time, fb::Vec3 point) {
    // Kept apart from the ring, which overwrites its oldest entries on a long drag.
    if (count_ == 0) start_ = point;
    if (count_ > 0) {
        // `next_` is the slot to write next, so the newest sample is one behind it. Adding
        // `Capacity` keeps the index from going negative when `next_` is 0.
        const Sample& newest = ring_[static_cast<size_t>((next_ + Capacity - 1) % Capacity)];
        FB_ASSERT(time >= newest.time, "SteadyAim::record: times went back; clear() when a new drag starts");
    }
    ring_[static_cast<size_t>(next_)] = {time, point};
    next_ = (next_ + 1) % Capacity;
    if (count_ < Capacity) ++count_;
}

fb::Vec3 SteadyAim::at(double time, fb::Vec3 fallback) const {
    if (count_ == 0) return fallback;
    const double cut = time - Delay;
    // Newest first; the oldest kept stands in when the drag is younger than the delay.
    const Sample* pick = nullptr;
    for (int i = 1; i <= count_; ++i) {
        pick = &ring_[static_cast<size_t>((next_ + Capacity - i) % Capacity)];
        if (pick->time <= cut) break;
    }
    return pick->point;
}

fb::Vec3 SteadyAim::aimFrom(double time, fb::Vec3 live) const {
    // Closer than this to where the drag began a point gives no direction worth shooting along.
    constexpr float Off = 1e-4f;
    const double cut = time - Delay;
    const Sample* first = nullptr;
    for (int i = 1; i <= count_; ++i) {
        const Sample& s = ring_[static_cast<size_t>((next_ + Capacity - i) % Capacity)];
        if ((s.point - start_).length() <= Off) continue;
        // With a cut of 0.90 and samples at 0.80, 0.88 and 0.95, all away from the start, this
        // returns the one at 0.88.
        if (s.time <= cut) return s.point;
        first = &s;
    }
    return first ? first->point : live;
}

bool steadyAimOn(const fb::Profile& profile) {
    return profile.getInt(services::keys::SteadyAim, 0) != 0;
}

void setSteadyAim(fb::Profile& profile, bool on) {
    profile.setInt(services::keys::SteadyAim, on ? 1 : 0);
}

fb::Vec2 turned(fb::Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const double a = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Positive degrees turn anticlockwise with y up: (1, 0) by 90 gives about (0, 1).
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y)};
}

fb::Vec3 turned(fb::Vec3 v, float degrees) {
    fb::Vec2 t = turned(v.xy(), degrees);
    return {t.x, t.y, v.z};
}

} // namespace kit
