#pragma once
#include "engine/core/Ref.h"

#include <utility>
#include <vector>

namespace fb {

namespace detail {
/// The engine running a frame or opening a scene, else the last one that did (or was made); nullptr
/// before any. Defined by the engine.
const void* currentEngineKey();
} // namespace detail

/// A static handle that holds one object per engine: the `instance` statics through which a game's
/// single objects find each other. Several engines may live in one process (tests, and the engine a
/// replay plays in beside the game's), and each must find its own objects, never another's.
///
/// The engine meant is the one running a frame or opening a scene, else the last one that did. Reads
/// and writes behave as a Ref's: assigning an object publishes it for that engine, and the handle reads
/// empty once the object is gone.
template <class T> class EngineLocal {
public:
    T* get() const { return slot().get(); }
    T* operator->() const { return slot().operator->(); }
    T& operator*() const { return *slot(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    EngineLocal& operator=(const Ref<T>& r) {
        slot() = r;
        return *this;
    }
    void reset() { slot().reset(); }
    operator Ref<T>() const { return slot(); }

private:
    Ref<T>& slot() const {
        const void* key = detail::currentEngineKey();
        for (auto& [k, ref] : slots_)
            if (k == key) return ref;
        // An engine gone takes its objects with it: its slot (now empty) is taken over.
        for (auto& [k, ref] : slots_)
            if (!ref) {
                k = key;
                return ref;
            }
        slots_.emplace_back(key, Ref<T>());
        return slots_.back().second;
    }

    mutable std::vector<std::pair<const void*, Ref<T>>> slots_;
};

} // namespace fb
