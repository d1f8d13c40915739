#pragma once
#include "engine/core/Ref.h"

#include <cstddef>
#include <functional>

namespace fb {

class Component;
class Engine;

/// The daily-reward calendar's claim event. A listener can attach before any calendar exists and keeps
/// its place while calendars come and go; a claim reaches the listeners of the calendar's own engine
/// only (several engines may live in one process, as in tests).
///
/// Listeners are attached on behalf of a component and held by a weak handle to it: a listener whose
/// owner is gone is skipped and dropped, so a component that forgets to detach is never called after
/// its end. Main thread only.
class DailyRewardEvent {
public:
    using Handler = std::function<void(int day)>;

    /// Attaches `handler` for `owner`; a second attach by the same owner replaces its first handler.
    static void attach(Component& owner, Handler handler);
    /// Detaches the owner's handler; nothing happens when it has none.
    static void detach(const Component& owner);
    static bool attached(const Component& owner);
    /// Listeners of `engine` whose owner still exists.
    static size_t listenerCount(const Engine& engine);

    /// Calls every live listener of `engine` with the day claimed (1 to 7), in order of attachment. A
    /// listener may attach or detach others (or itself) while it runs; those changes apply from the next
    /// raise.
    static void raise(const Engine& engine, int day);
};

} // namespace fb
