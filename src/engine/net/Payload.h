#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <msgpack.hpp>

namespace fb::net {

/// The msgpack value a typed message carries (nil when it carries none). Read from network bytes only
/// through read(), which bounds every length by the bytes there are, so a forged header cannot make it
/// allocate more than the frame could hold. Cheap to copy: copies share one decoded value.
class Payload {
public:
    Payload() = default;

    /// Exactly one msgpack value filling `bytes`, nested at most 32 deep. Returns nothing, with `why` set
    /// to one line, for malformed, truncated or trailing bytes.
    static std::optional<Payload> read(std::span<const uint8_t> bytes, std::string* why);

    /// The value: nil for a message without one.
    const msgpack::object& object() const;
    bool empty() const { return !handle_; }

    /// The value converted to T (a msgpack-cxx adaptor: numbers, strings, vectors, maps, MSGPACK_DEFINE
    /// structs), or nothing when its shape does not fit T.
    template <class T> std::optional<T> as() const {
        try {
            return object().as<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

private:
    std::shared_ptr<const msgpack::object_handle> handle_;
};

/// The msgpack bytes of `value` (anything msgpack-cxx packs).
template <class T> std::vector<uint8_t> packPayload(const T& value) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, value);
    const auto* data = reinterpret_cast<const uint8_t*>(buffer.data());
    return std::vector<uint8_t>(data, data + buffer.size());
}

} // namespace fb::net
