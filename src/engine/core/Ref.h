#pragma once
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace fb {

/// A weak handle to a game object or component. It never dangles: once the target is destroyed (or its
/// scene unloaded), get() returns nullptr and the handle converts to false. Copy freely.
///
/// Hazard: the pointer that get() returns is valid until the end of the current frame at the earliest;
/// do not keep it across frames, keep the Ref.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) ptr_ = static_cast<const Object*>(p)->weak_from_this();
    }
    Ref(const std::shared_ptr<T>& p)
        : ptr_(std::static_pointer_cast<Object>(std::const_pointer_cast<std::remove_const_t<T>>(p))) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        auto s = ptr_.lock();
        if (!s || !s->alive()) return nullptr;
        return static_cast<T*>(const_cast<Object*>(s.get()));
    }
    T* operator->() const {
        T* p = get();
        if (!p) nullAccess();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_.reset(); }

private:
    [[noreturn]] static void nullAccess();
    std::weak_ptr<const Object> ptr_;
};

[[noreturn]] void refNullAccess();
template <class T> void Ref<T>::nullAccess() {
    refNullAccess();
}

} // namespace fb
