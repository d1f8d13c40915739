#include "engine/core/Sequence.h"

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace fb {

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
