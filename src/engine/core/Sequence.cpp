#include "engine/core/Sequence.h"

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace fb {

namespace {

constexpr std::size_t FrameGrain = 64;
constexpr std::size_t PooledClasses = 64; ///< frames up to 4 KiB are pooled; larger ones are rare

/// Freed frames by size class, each a singly linked list through the frames' first bytes.
struct FramePool {
    void* heads[PooledClasses] = {};
    ~FramePool() {
        for (void*& h : heads)
            while (h) {
                void* next = *static_cast<void**>(h);
                ::operator delete(h);
                h = next;
            }
    }
};
thread_local FramePool framePool;

std::size_t sizeClass(std::size_t size) {
    return (size + FrameGrain - 1) / FrameGrain;
}

} // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    std::size_t c = sizeClass(size);
    if (c >= PooledClasses) return ::operator new(size);
    if (void* f = framePool.heads[c]) {
        framePool.heads[c] = *static_cast<void**>(f);
        return f;
    }
    return ::operator new(c* FrameGrain);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = sizeClass(size);
    if (c >= PooledClasses) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = framePool.heads[c];
    framePool.heads[c] = frame;
}

void Sequence::promise_type::unhandled_exception() {
    // A sequence that throws is a bug in game code; log it and let the sequence end rather than the game.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("timed sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("timed sequence ended by an unknown exception");
    }
}

} // namespace fb
