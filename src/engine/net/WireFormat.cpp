/*
 * Builds the client's outgoing frames as byte vectors and decodes the server's frames into a
 * ServerFrame. Decoding runs on a Reader, a cursor over the caller's bytes whose reads return
 * nothing when too little is left; decodeServerFrame strips the modifiers from the first byte,
 * skips their fields and then reads what the code calls for. The append functions write the same
 * string and integer forms that Reader::string and Reader::integer accept, so a change to one side
 * needs the same change on the other.
 */
#include "engine/net/WireFormat.h"

#include "engine/base/Assert.h"

#include <cmath>
#include <cstring>

namespace fb::net::wire {

namespace {

constexpr uint8_t CodeMask = 0x1f;
constexpr uint8_t Timed = 0x80;      ///< [u32 server time][u32 input ack] follow the code byte
constexpr uint8_t Unreliable = 0x40; ///< [u16 sequence] follows the code byte

// Writes the low `bytes` bytes, lowest first: 0x1234 in two bytes is 34 12. A negative number
// passed as uint64_t keeps its two's complement form when cut this way.
void appendLittle(Bytes& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// Reads the header fields of a frame; every read checks what is left and marks the reader failed
/// instead of reading past the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Can't wrap below zero, because at_ advances only after a check against this value.
    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t at() const { return at_; }
    std::span<const uint8_t> rest() const { return bytes_.subspan(at_); }
    bool skip(std::size_t n) {
        if (n > left()) return false;
        at_ += n;
        return true;
    }
    // On a short read the position stays where it was. `n` must be at most 8, the width of the
    // result.
    std::optional<uint64_t> little(int n) {
        if (static_cast<std::size_t>(n) > left()) return std::nullopt;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += n;
        return v;
    }
    std::optional<uint8_t> byte() {
        auto v = little(1);
        return v ? std::optional<uint8_t>(static_cast<uint8_t>(*v)) : std::nullopt;
    }
    // Leaves the position alone, so readType can choose between string and number before either
    // reads the prefix.
    std::optional<uint8_t> peek() const {
        return left() ? std::optional<uint8_t>(bytes_[at_]) : std::nullopt;
    }
    std::optional<std::string> text(std::size_t n) {
        if (n > left()) return std::nullopt;
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }

    /// A number of the header encoding as a whole value; a fraction, or a value outside int64, is refused.
    std::optional<int64_t> integer() {
        auto prefix = byte();
        if (!prefix) return std::nullopt;
        const uint8_t p = *prefix;
        if (p < 0x80) return p;
        // Prefixes 0xe0 to 0xff hold -32 to -1 in the byte itself: 0xff - 0x100 is -1.
        if (p >= 0xe0) return int64_t(p) - 0x100;
        // Extends the sign of a narrow value: for 8 bits, 0xfe ^ 0x80 is 0x7e, and minus 0x80 that
        // gives -2. At 64 bits the sign bit is already in place, so a cast is enough.
        auto widen = [](std::optional<uint64_t> v, int bits) -> std::optional<int64_t> {
            if (!v) return std::nullopt;
            const uint64_t sign = uint64_t(1) << (bits - 1);
            return bits == 64 ? static_cast<int64_t>(*v) : static_cast<int64_t>((*v ^ sign) - sign);
        };
        switch (p) {
        case 0xcc:
            return little(1);
        case 0xcd:
            return little(2);
        case 0xce:
            return little(4);
        case 0xcf: {
            auto v = little(8);
            // The upper half of the unsigned range has no int64 value and would come out negative.
            if (!v || *v > uint64_t(INT64_MAX)) return std::nullopt;
            return static_cast<int64_t>(*v);
        }
        case 0xd0:
            return widen(little(1), 8);
        case 0xd1:
            return widen(little(2), 16);
        case 0xd2:
            return widen(little(4), 32);
        case 0xd3:
            return widen(little(8), 64);
        case 0xca: {
            auto v = little(4);
            if (!v) return std::nullopt;
            uint32_t u = static_cast<uint32_t>(*v);
            float f;
            // Copies the bits rather than converting the number, since `u` holds the float's
            // encoding.
            std::memcpy(&f, &u, sizeof f);
            return whole(f);
        }
        case 0xcb: {
            auto v = little(8);
            if (!v) return std::nullopt;
            uint64_t u = *v;
            double d;
            std::memcpy(&d, &u, sizeof d);
            return whole(d);
        }
        default:
            return std::nullopt;
        }
    }

    static bool isString(uint8_t p) { return (p & 0xe0) == 0xa0 || p == 0xd9 || p == 0xda || p == 0xdb; }

    /// A string of the header encoding, at most `limit` bytes.
    std::optional<std::string> string(std::size_t limit) {
        auto prefix = byte();
        if (!prefix) return std::nullopt;
        // Stays empty when the prefix isn't one of the string forms, so a number in this place is
        // refused below.
        std::optional<uint64_t> n;
        if ((*prefix & 0xe0) == 0xa0)
            n = *prefix & 0x1f;
        else if (*prefix == 0xd9)
            n = little(1);
        else if (*prefix == 0xda)
            n = little(2);
        else if (*prefix == 0xdb)
            n = little(4);
        // The limit is tested before text() compares the length with the bytes left, and both
        // tests come before the copy, so a claimed length of 4 GiB allocates nothing.
        if (!n || *n > limit) return std::nullopt;
        return text(static_cast<std::size_t>(*n));
    }

private:
    static std::optional<int64_t> whole(double d) {
        // isfinite comes first to turn away NaN and infinity. The bound of 9.0e15 lies just under
        // 2^53, where a double still holds every whole number exactly, and well inside int64, so
        // the cast is defined; 2.5 fails the floor test.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<int64_t>(d);
    }

    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::optional<ServerFrame> fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

/// The message type of a RoomData or RoomDataBytes frame: a string or a whole number.
bool readType(Reader& in, ServerFrame& out) {
    auto p = in.peek();
    if (!p) return false;
    if (Reader::isString(*p)) {
        auto s = in.string(MaxTypeBytes);
        if (!s) return false;
        out.text = std::move(*s);
        return true;
    }
    auto n = in.integer();
    if (!n) return false;
    // The number 7 and the string "7" give the same text, and numericType is what tells them
    // apart.
    out.text = std::to_string(*n);
    out.numericType = true;
    return true;
}

} // namespace

Bytes encodeCode(Code code) {
    return Bytes{static_cast<uint8_t>(code)};
}

void appendString(Bytes& out, std::string_view text) {
    const std::size_t n = text.size();
    FB_ASSERT(n <= 0xffffffffu, "a frame string must be shorter than 4 GiB");
    // Picks the shortest prefix that holds the length: 31 bytes fit in the single byte 0xbf, 32
    // need d9 20, and 256 need da 00 01.
    if (n < 0x20) {
        out.push_back(static_cast<uint8_t>(0xa0 | n));
    } else if (n < 0x100) {
        out.push_back(0xd9);
        appendLittle(out, n, 1);
    } else if (n < 0x10000) {
        out.push_back(0xda);
        appendLittle(out, n, 2);
    } else {
        out.push_back(0xdb);
        appendLittle(out, n, 4);
    }
    out.insert(out.end(), text.begin(), text.end());
}

void appendNumber(Bytes& out, int64_t v) {
    if (v >= 0 && v < 0x80) return out.push_back(static_cast<uint8_t>(v));
    // -1 + 0x20 is 0x1f, which with 0xe0 makes 0xff; -32 makes 0xe0. Reader::integer undoes this
    // by subtracting 0x100.
    if (v < 0 && v >= -0x20) return out.push_back(static_cast<uint8_t>(0xe0 | (v + 0x20)));
    const auto u = static_cast<uint64_t>(v);
    if (v >= 0) {
        // Takes the narrowest width that fits: 200 becomes cc c8 and 300 becomes cd 2c 01.
        const int bytes = v < 0x100 ? 1 : v < 0x10000 ? 2 : v < 0x100000000LL ? 4 : 8;
        out.push_back(bytes == 1 ? 0xcc : bytes == 2 ? 0xcd : bytes == 4 ? 0xce : 0xcf);
        return appendLittle(out, u, bytes);
    }
    // The signed widths reach one further below zero than above, hence >= here: -128 still fits
    // one byte, while -200 becomes d1 38 ff.
    const int bytes = v >= -0x80 ? 1 : v >= -0x8000 ? 2 : v >= -0x80000000LL ? 4 : 8;
    out.push_back(bytes == 1 ? 0xd0 : bytes == 2 ? 0xd1 : bytes == 4 ? 0xd2 : 0xd3);
    appendLittle(out, u, bytes);
}

Bytes encodeMessage(std::string_view type, std::span<const uint8_t> payload) {
    FB_ASSERT(!type.empty() && type.size() <= MaxTypeBytes,
              "a message type is 1 to 256 bytes: name the message with a short word");
    Bytes out{static_cast<uint8_t>(Code::RoomData)};
    // One code byte plus a string prefix of at most three, which is what a type of MaxTypeBytes
    // (256) needs.
    out.reserve(1 + 3 + type.size() + payload.size());
    appendString(out, type);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<ServerFrame> decodeServerFrame(std::span<const uint8_t> frame, std::string* why) {
    Reader in(frame);
    auto first = in.byte();
    if (!first) return fail(why, "an empty frame");
    const uint8_t code = *first & CodeMask;
    // The modifier fields come in a fixed order, time stamp and ack (8 bytes) before sequence (2
    // bytes), and both are skipped unread. A first byte of 0x8d is code 13, RoomData, with the
    // Timed bit set.
    if ((*first & Timed) && !in.skip(8)) return fail(why, "a timed frame shorter than its time stamp");
    if ((*first & Unreliable) && !in.skip(2))
        return fail(why, "an unreliable frame shorter than its sequence");
    const std::string name = "a frame of code " + std::to_string(code);
    ServerFrame out;
    switch (static_cast<Code>(code)) {
    case Code::JoinRoom: {
        out.kind = ServerFrame::Kind::Joined;
        // Token and serializer each follow a one-byte length. A failed read leaves an empty
        // optional that stops the reads after it, so the one test of `serializer` covers all four,
        // and `token` is known to be set once it passes.
        auto tokenBytes = in.byte();
        auto token = tokenBytes ? in.text(*tokenBytes) : std::nullopt;
        auto serializerBytes = token ? in.byte() : std::nullopt;
        auto serializer = serializerBytes ? in.text(*serializerBytes) : std::nullopt;
        if (!serializer) return fail(why, "a join frame cut short in its token or serializer");
        if (token->empty()) return fail(why, "a join frame without a reconnection token");
        out.token = std::move(*token);
        out.serializer = std::move(*serializer);
        // The state's handshake and the sections after it describe schema state, which this link
        // passes on raw: only their lengths are checked.
        if (in.left()) {
            auto handshake = in.integer();
            // The sign is tested before the cast, because a negative length would become a huge
            // size_t.
            if (!handshake || *handshake < 0 || !in.skip(static_cast<std::size_t>(*handshake)))
                return fail(why, "a join frame whose state handshake is longer than the frame");
        }
        return out;
    }
    case Code::Error: {
        out.kind = ServerFrame::Kind::Error;
        auto errorCode = in.integer();
        if (!errorCode) return fail(why, "an error frame without a code");
        out.code = *errorCode;
        // The message is optional: a frame that ends after its code is accepted with empty text.
        if (in.left()) {
            auto text = in.string(4096);
            if (!text)
                return fail(why, "an error frame whose message is malformed or longer than 4096 bytes");
            out.text = std::move(*text);
        }
        return out;
    }
    case Code::LeaveRoom:
        out.kind = ServerFrame::Kind::Leave;
        return out;
    case Code::Ping:
        out.kind = ServerFrame::Kind::Ping;
        return out;
    case Code::RoomState:
    case Code::RoomStatePatch:
        out.kind = ServerFrame::Kind::State;
        out.code = code;
        out.bytes.assign(in.rest().begin(), in.rest().end());
        return out;
    case Code::RoomData: {
        out.kind = ServerFrame::Kind::Message;
        if (!readType(in, out)) return fail(why, "a message frame whose type is malformed or too long");
        // A type with nothing after it is a valid message and leaves the payload as ServerFrame
        // initialised it.
        if (in.left()) {
            std::string bad;
            auto payload = Payload::read(in.rest(), &bad);
            if (!payload) return fail(why, "message \"" + out.text + "\": " + bad);
            out.payload = std::move(*payload);
        }
        return out;
    }
    case Code::RoomDataBytes:
        out.kind = ServerFrame::Kind::MessageBytes;
        if (!readType(in, out)) return fail(why, "a bytes frame whose type is malformed or too long");
        out.bytes.assign(in.rest().begin(), in.rest().end());
        return out;
    }
    // Reached by codes the switch has no case for, such as 16.
    return fail(why, name + ", which this link does not know");
}

} // namespace fb::net::wire
