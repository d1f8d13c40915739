/*
 * Passes a claimed day to handlers kept in one process-wide list, where the listeners of different
 * engines sit together. Attaching, detaching and raising first purge entries whose owner has died;
 * the two queries leave the list alone and test the owner themselves. Raising then filters by the
 * owner's engine.
 */
#include "engine/rewards/DailyRewardEvent.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <vector>

namespace fb {

namespace {

struct Listener {
    Ref<Component> owner;
    // Identity only: compared with an address and never dereferenced, since the component may be
    // gone.
    const Component* key;
    DailyRewardEvent::Handler handler;
};

std::vector<Listener>& listeners() {
    static std::vector<Listener> all;
    return all;
}

void dropDead() {
    std::erase_if(listeners(), [](const Listener& l) { return !l.owner; });
}

} // namespace

void DailyRewardEvent::attach(Component& owner, Handler handler) {
    // Purging comes first because a new component at a dead one's address would match the old key,
    // leaving its handler tied to the dead owner.
    dropDead();
    for (auto& l : listeners())
        if (l.key == &owner) {
            l.handler = std::move(handler);
            return;
        }
    listeners().push_back({Ref<Component>(&owner), &owner, std::move(handler)});
}

void DailyRewardEvent::detach(const Component& owner) {
    dropDead();
    std::erase_if(listeners(), [&](const Listener& l) { return l.key == &owner; });
}

bool DailyRewardEvent::attached(const Component& owner) {
    return std::any_of(listeners().begin(), listeners().end(),
                       [&](const Listener& l) { return l.key == &owner && l.owner; });
}

size_t DailyRewardEvent::listenerCount(const Engine& engine) {
    return static_cast<size_t>(std::count_if(listeners().begin(), listeners().end(), [&](const Listener& l) {
        Component* c = l.owner.get();
        return c && &c->engine() == &engine;
    }));
}

void DailyRewardEvent::raise(const Engine& engine, int day) {
    dropDead();
    // A copy: handlers may attach or detach while the event runs.
    const auto snapshot = listeners();
    // The weak handle is tested per entry, so an owner destroyed by an earlier handler is skipped.
    for (const auto& l : snapshot) {
        Component* c = l.owner.get();
        if (c && &c->engine() == &engine && l.handler) l.handler(day);
    }
}

} // namespace fb
