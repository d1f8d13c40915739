/*
 * Checks the two inputs a room's request target is built from: the address a player types and the
 * answer of the matchmaker. Parsing gives host, port and path, an answer gives a seat or an error
 * with its code, and roomTarget joins address and seat. No connection is opened, so no server is
 * needed.
 */
#include "engine/net/SeatReservation.h"
#include "engine/net/ServerAddress.h"

#include <gtest/gtest.h>

using namespace fb::net;

namespace {

TEST(ServerAddress, ReadsTheFormsAPlayerTypes) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* path;
    };
    for (const Case& c : {Case{"ws://127.0.0.1:2567", "127.0.0.1", 2567, ""},
                          Case{"http://games.example.org:8080/carrom/", "games.example.org", 8080, "/carrom"},
                          Case{"WS://host", "host", 80, ""}, Case{"localhost:2567", "localhost", 2567, ""},
                          Case{"ws://[::1]:9000", "::1", 9000, ""}}) {
        std::string why;
        auto a = ServerAddress::parse(c.text, &why);
        ASSERT_TRUE(a) << c.text << ": " << why;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(a->path, c.path) << c.text;
    }
    EXPECT_EQ(ServerAddress::parse("ws://[::1]:9000")->hostPort(), "[::1]:9000");
}

TEST(ServerAddress, RefusesWhatItCannotUseWithAReason) {
    // Ports run from 1 to 65535, so 0 and 65536 lie just outside. A bare host is refused although
    // localhost:2567 is read: without a scheme the port has to be given.
    for (const char* text :
         {"", "wss://host:443", "ftp://host:21", "host", "ws://:2567", "ws://host:0", "ws://host:65536",
          "ws://host:12ab", "ws://ho st:1", "ws://host:1/a?b=c", "ws://[::1"}) {
        std::string why;
        EXPECT_FALSE(ServerAddress::parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(SeatReservation, ReadsTheMatchmakersAnswers) {
    auto seat = readMatchmakeAnswer(
        200, R"({"name":"echo","sessionId":"X0hEX3pn_","roomId":"H8f0MopDo","processId":"2rUJUVGp0"})");
    ASSERT_TRUE(seat.seat);
    EXPECT_EQ(seat.seat->sessionId, "X0hEX3pn_");
    const ServerAddress server{"127.0.0.1", 2567, "/game"};
    EXPECT_EQ(roomTarget(server, *seat.seat), "/game/2rUJUVGp0/H8f0MopDo?sessionId=X0hEX3pn_");
    EXPECT_EQ(roomTarget(server, *seat.seat, "tok"),
              "/game/2rUJUVGp0/H8f0MopDo?sessionId=X0hEX3pn_&reconnectionToken=tok&skipHandshake=true");
    EXPECT_EQ(matchmakeTarget(server, JoinMethod::JoinOrCreate, "carrom"),
              "/game/matchmake/joinOrCreate/carrom");

    auto refused = readMatchmakeAnswer(520, R"({"code":520,"error":"provided room name \"x\" not defined"})");
    EXPECT_FALSE(refused.seat);
    EXPECT_EQ(refused.code, 520);
    EXPECT_EQ(refused.error, "provided room name \"x\" not defined");

    // What no matchmaker sends: each is a refusal with a reason, never a seat.
    for (const char* body : {"<html>hello</html>", "[]", R"({"roomId":"a","sessionId":"b"})",
                             R"({"roomId":"a/../b","sessionId":"b","processId":"c"})",
                             R"({"roomId":"a","sessionId":"b?x=1","processId":"c"})",
                             R"({"roomId":1,"sessionId":"b","processId":"c"})"}) {
        // The ids become parts of a URL, where a slash or a question mark would change the target,
        // so such an id is refused even with status 200.
        auto answer = readMatchmakeAnswer(200, body);
        EXPECT_FALSE(answer.seat) << body;
        EXPECT_FALSE(answer.error.empty()) << body;
    }
    // This body is not JSON, so code and error both come from the HTTP status.
    auto bare = readMatchmakeAnswer(502, "Bad Gateway");
    EXPECT_EQ(bare.code, 502);
    EXPECT_EQ(bare.error, "HTTP status 502");
}

} // namespace
