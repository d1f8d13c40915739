#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace fb {

using SequenceId = uint64_t;

/// A timed sequence: a C++20 coroutine that a component starts with startSequence() and that waits between
/// its steps:
///
///     fb::Sequence _Foo::Blink() {
///         co_await fb::Wait(0.5);          // scaled seconds (frozen while the time scale is 0)
///         co_await fb::WaitRealtime(1);    // unscaled seconds
///         co_await fb::NextFrame();
///         co_await fb::WaitUntil([this] { return ready; });
///         co_await fb::EndOfFrame();       // after rendering, before objects are destroyed
///         co_await Other();                // a nested sequence runs to its end first
///     }
///
/// The engine resumes sequences after the frame's updates. A sequence never resumes on a dead object: it is
/// dropped when its owner's object is destroyed or deactivated. Member-function coroutines capture `this`,
/// which is safe for exactly that reason; do not capture other objects' raw pointers across a wait.
class Sequence {
public:
    enum class WaitKind { None, Scaled, Realtime, Frame, Condition, EndOfFrame, Child };
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double seconds = 0;              ///< wait length, turned into a deadline by the scheduler
        std::function<bool()> until;     ///< Condition
        std::shared_ptr<bool> childDone; ///< Child
        Sequence* pendingChild = nullptr;
        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (h.promise().doneFlag) *h.promise().doneFlag = true;
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::shared_ptr<bool> doneFlag; ///< set when this sequence finishes (nested waits read it)
        /// Coroutine frames come from a per-thread pool of freed frames of the same size class, so a
        /// game that starts sequences while it plays allocates only until the pool has grown.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    /// Awaiting a sequence runs it as a child: the parent goes on when the child has finished.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().kind = WaitKind::Child;
        parent.promise().pendingChild = this;
    }
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    Sequence::WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        h.promise().kind = kind;
        h.promise().seconds = seconds;
        h.promise().until = std::move(until);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of scaled time.
inline detail::WaitAwaiter Wait(double seconds) {
    return {Sequence::WaitKind::Scaled, seconds, {}};
}
/// Waits `seconds` of unscaled time.
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    return {Sequence::WaitKind::Realtime, seconds, {}};
}
/// Waits until the next frame's sequence pass.
inline detail::WaitAwaiter NextFrame() {
    return {Sequence::WaitKind::Frame, 0, {}};
}
/// Waits until `cond` is true (checked once a frame; checked first on the next frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> cond) {
    return {Sequence::WaitKind::Condition, 0, std::move(cond)};
}
/// Waits for the end of the current frame.
inline detail::WaitAwaiter EndOfFrame() {
    return {Sequence::WaitKind::EndOfFrame, 0, {}};
}

} // namespace fb
