#include "engine/net/Payload.h"

namespace fb::net {

const msgpack::object& Payload::object() const {
    static const msgpack::object nil;
    return handle_ ? handle_->get() : nil;
}

std::optional<Payload> Payload::read(std::span<const uint8_t> bytes, std::string* why) {
    // Every element takes at least one byte (a map entry two), so no count may exceed what is left: a
    // header claiming four billion elements is refused before anything is allocated for it.
    const auto n = static_cast<std::size_t>(bytes.size());
    const msgpack::unpack_limit limit(n, n / 2, n, n, n, 32);
    try {
        std::size_t offset = 0;
        auto handle = std::make_shared<msgpack::object_handle>(
            msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), n, offset, nullptr, nullptr, limit));
        if (offset != n) {
            if (why) *why = std::to_string(n - offset) + " bytes after the msgpack value";
            return std::nullopt;
        }
        Payload out;
        out.handle_ = std::move(handle);
        return out;
    } catch (const msgpack::insufficient_bytes&) {
        if (why) *why = "the msgpack value is cut short";
    } catch (const msgpack::depth_size_overflow&) {
        if (why) *why = "the msgpack value is nested too deep";
    } catch (const msgpack::size_overflow&) {
        if (why) *why = "a msgpack length is larger than the message";
    } catch (const std::exception& e) {
        if (why) *why = std::string("malformed msgpack (") + e.what() + ")";
    }
    return std::nullopt;
}

} // namespace fb::net
