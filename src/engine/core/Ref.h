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
///
/// get() costs a load of the owners' count and of the target's alive flag: it takes no share of the
/// object (the engine runs on one thread, and nothing releases an object while a frame reads it).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            ptr_ = static_cast<const Object*>(p)->weak_from_this();
            raw_ = p;
        }
    }
    Ref(const std::shared_ptr<T>& p)
        : ptr_(std::static_pointer_cast<Object>(std::const_pointer_cast<std::remove_const_t<T>>(p))),
          raw_(p.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        // expired() only reads the count; lock() would add and drop a share, two atomic writes.
        if (!raw_ || ptr_.expired() || !static_cast<const Object*>(raw_)->alive()) return nullptr;
        return raw_;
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
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }

private:
    [[noreturn]] static void nullAccess();
    std::weak_ptr<const Object> ptr_; ///< whether the memory is still there
    T* raw_ = nullptr;                ///< the target itself, read only while ptr_ has owners
};

[[noreturn]] void refNullAccess();
template <class T> void Ref<T>::nullAccess() {
    refNullAccess();
}

} // namespace fb
