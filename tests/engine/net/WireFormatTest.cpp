/*
 * Tests the binary frames exchanged with the server, without a network. Frames are built byte by
 * byte or with the wire encoders and given to decodeServerFrame, which returns a frame or a reason
 * for refusing it. A frame starts with a code byte, whose high bits can announce extra header
 * bytes, and the rest depends on the code. Numbers in the header are little-endian, while a
 * message's payload is ordinary msgpack, which is big-endian.
 */
#include "engine/net/WireFormat.h"

#include <gtest/gtest.h>

#include <random>

using namespace fb::net;
using wire::Bytes;

namespace {

// Takes ints so that codes, characters and expressions such as 15 | 0x80 can stand in one list;
// each is cut to its low 8 bits.
Bytes frame(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WireFormat, DecodesWhatTheServerSends) {
    // A join: token, serializer, an empty state handshake.
    auto joined = wire::decodeServerFrame(frame({10, 3, 'a', 'b', 'c', 4, 'n', 'o', 'n', 'e', 0}), nullptr);
    // The strings of a join have a plain length byte, 3 before abc and 4 before none, unlike a
    // message's type, which has a msgpack string header.
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->kind, wire::ServerFrame::Kind::Joined);
    EXPECT_EQ(joined->token, "abc");
    EXPECT_EQ(joined->serializer, "none");

    Bytes error{11};
    // 4212 is 0x1074, so it is written as 0xcd, 0x74, 0x10.
    wire::appendNumber(error, 4212);
    wire::appendString(error, "seat expired");
    auto err = wire::decodeServerFrame(error, nullptr);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, 4212);
    EXPECT_EQ(err->text, "seat expired");

    // A message as the server frames it: the header string, then plain msgpack.
    const Bytes payload = packPayload(std::vector<int>{1, -2, 300000});
    // The client's encoder stands in for the server here, because messages have the same layout in
    // both directions.
    auto message = wire::decodeServerFrame(wire::encodeMessage("turn", payload), nullptr);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, wire::ServerFrame::Kind::Message);
    EXPECT_EQ(message->text, "turn");
    EXPECT_EQ(message->payload.as<std::vector<int>>(), (std::vector<int>{1, -2, 300000}));

    // A numeric type, a long type (str 16 with its little-endian length), a timed state patch.
    Bytes numbered{13};
    // A type may be a number. It is handed on as decimal text, with numericType set to tell -70000
    // from the string "-70000".
    wire::appendNumber(numbered, -70000);
    auto num = wire::decodeServerFrame(numbered, nullptr);
    ASSERT_TRUE(num);
    EXPECT_TRUE(num->numericType);
    EXPECT_EQ(num->text, "-70000");
    // 256 is the longest type accepted and one more than a single length byte can express, so this
    // covers both the limit and the two-byte length.
    const std::string longType(256, 't');
    auto longer = wire::decodeServerFrame(wire::encodeMessage(longType, {}), nullptr);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->text, longType);
    // The 0x80 bit announces an 8-byte stamp after the code. The bytes 1 to 8 are skipped and the
    // patch that remains is 0xff, 0xee.
    auto patch = wire::decodeServerFrame(frame({15 | 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 0xff, 0xee}), nullptr);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->kind, wire::ServerFrame::Kind::State);
    EXPECT_EQ(patch->bytes, frame({0xff, 0xee}));
}

TEST(WireFormat, EncodesNumbersAndStringsAsTheProtocolDoes) {
    struct Case {
        int64_t value;
        Bytes bytes;
    };
    // The smallest encoding is chosen, low byte first: 1000 is 0x03e8 and gives 0xcd, 0xe8, 0x03;
    // -1000 is 0xfc18 in 16 bits and gives 0xd1, 0x18, 0xfc. A stock msgpack packer would write
    // those bytes the other way round.
    for (const Case& c : {Case{5, frame({5})}, Case{-3, frame({0xfd})}, Case{200, frame({0xcc, 200})},
                          Case{1000, frame({0xcd, 0xe8, 0x03})}, Case{-1000, frame({0xd1, 0x18, 0xfc})},
                          Case{70000, frame({0xce, 0x70, 0x11, 0x01, 0x00})}}) {
        Bytes out;
        wire::appendNumber(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
    Bytes s;
    wire::appendString(s, std::string(40, 'x'));
    // A short string header holds lengths up to 31, so 40 characters need the 0xd9 form with a
    // length byte of its own.
    EXPECT_EQ((Bytes(s.begin(), s.begin() + 2)), frame({0xd9, 40}));
    // 0xa2 is 0xa0 plus the length 2. An empty payload adds no bytes at all.
    EXPECT_EQ(wire::encodeMessage("go", {}), frame({13, 0xa2, 'g', 'o'}));
    EXPECT_EQ(wire::encodeCode(wire::Code::LeaveRoom), frame({12}));
}

/// Every frame here is wrong in its own way; each is refused with a reason, none crashes or allocates
/// what its lengths claim.
TEST(WireFormat, RefusesMalformedFramesWithAReason) {
    const Bytes okPayload = packPayload(1);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The lengths are checked against the bytes really there. In {10, 200, 'a'} the token claims
    // 200 bytes and one follows; the long type's 0x01, 0x02 is 0x0201, or 513, which is past the
    // limit of 256 though its bytes are present. The fractional type is 0.5 as a double, low byte
    // first.
    const Case cases[] = {
        {"empty", {}},
        {"an unknown code", frame({31})},
        {"a join without a token", frame({10})},
        {"a join whose token runs past the end", frame({10, 200, 'a'})},
        {"a join with an empty token", frame({10, 0, 4, 'n', 'o', 'n', 'e'})},
        {"a join whose handshake claims more than there is",
         frame({10, 1, 'a', 1, 'x', 0xce, 0xff, 0xff, 0xff, 0x7f})},
        {"an error without a code", frame({11})},
        {"an error whose code is a string", frame({11, 0xa1, 'x'})},
        {"an error whose text claims 4 GiB", frame({11, 1, 0xdb, 0xff, 0xff, 0xff, 0xff, 'x'})},
        {"a message without a type", frame({13})},
        {"a type of a byte no encoding uses", frame({13, 0xc1})},
        {"a type cut short", frame({13, 0xa5, 'a', 'b'})},
        {"a type longer than 256 bytes", concat(frame({13, 0xda, 0x01, 0x02}), Bytes(0x201, 'a'))},
        {"a fractional numeric type", frame({13, 0xcb, 0, 0, 0, 0, 0, 0, 0xe0, 0x3f})},
        {"a uint64 type past int64", frame({13, 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"a payload array of four billion items", frame({13, 0xa1, 'a', 0xdd, 0xff, 0xff, 0xff, 0xff})},
        {"a payload map of four billion entries", frame({13, 0xa1, 'a', 0xdf, 0xff, 0xff, 0xff, 0xff, 1})},
        {"a payload string claiming 4 GiB", frame({13, 0xa1, 'a', 0xdb, 0xff, 0xff, 0xff, 0xff, 'x'})},
        {"a payload bin claiming 4 GiB", frame({13, 0xa1, 'a', 0xc6, 0xff, 0xff, 0xff, 0xff, 'x'})},
        {"a payload ext claiming 4 GiB", frame({13, 0xa1, 'a', 0xc9, 0xff, 0xff, 0xff, 0xff, 1, 'x'})},
        {"a payload cut short", frame({13, 0xa1, 'a', 0x93, 1, 2})},
        {"a payload byte msgpack never uses", frame({13, 0xa1, 'a', 0xc1})},
        {"bytes after the payload", concat(concat(frame({13, 0xa1, 'a'}), okPayload), frame({0}))},
        {"a payload nested 100 deep", concat(frame({13, 0xa1, 'a'}), Bytes(100, 0x91))},
        {"a bytes frame without a type", frame({17})},
        {"a timed frame without its stamp", frame({13 | 0x80, 1, 2, 3})},
        {"an unreliable frame without its sequence", frame({15 | 0x40, 1})},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a reason left by the one before cannot hide a missing one.
        std::string why;
        auto out = wire::decodeServerFrame(c.bytes, &why);
        EXPECT_FALSE(out) << c.what << " was accepted";
        EXPECT_FALSE(why.empty()) << c.what << " was refused without a reason";
    }
}

/// Random frames and random damage to good ones: whatever the bytes, the decoder answers.
TEST(WireFormat, SurvivesRandomBytes) {
    // A fixed seed makes a failure repeat with the same frames on the next run.
    std::mt19937 random(2027);
    const Bytes good = wire::encodeMessage(
        "shot", packPayload(std::map<std::string, std::vector<double>>{{"a", {1.5, 2}}, {"b", {}}}));
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        Bytes bytes;
        // Odd rounds damage a good frame, which gets deep into the decoder; even rounds are noise
        // from the start.
        if (i % 2) {
            bytes = good;
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            // The + 1 allows the full length as well as 0, so some damaged frames stay uncut and
            // some end up empty.
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            bytes.resize(random() % 64);
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
            // Sets the code to 10 through 18, as most random first bytes would be refused as
            // unknown before the rest was read.
            if (!bytes.empty()) bytes[0] = static_cast<uint8_t>(10 + random() % 9);
        }
        std::string why;
        auto out = wire::decodeServerFrame(bytes, &why);
        accepted += out.has_value();
        EXPECT_TRUE(out || !why.empty());
    }
    // If every frame were refused, the loop would not have tested the path that accepts one.
    EXPECT_GT(accepted, 0);
}

} // namespace
