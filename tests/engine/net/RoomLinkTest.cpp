/*
 * Tests RoomLink end to end against a real server process, started anew for each test that needs
 * one. A test calls a join method, then waits through a LinkWatch, whose polling brings in the
 * link's events, and compares states, payloads and log lines. Names such as "drop", "kick" and
 * "malformed" are messages that make the server misbehave on request. Waits must follow the order
 * in which events arrive, since the watch does not go back.
 */
#include "EchoServer.h"

#include "engine/log/Log.h"
#include "engine/net/RoomLink.h"

#include <gtest/gtest.h>

#include <map>

using fb::Log;
using fb::net::LinkEvent;
using fb::net::LinkState;
using fb::net::RoomLink;
using fbtest::LinkWatch;

namespace {

/// A shot as the game would send it: exact floats in world units.
struct Shot {
    int turn = 0;
    float placement = 0, direction = 0, power = 0;
    std::string name;
    // Packs the struct as a map keyed by these member names, so renaming a member changes what
    // goes over the wire.
    MSGPACK_DEFINE_MAP(turn, placement, direction, power, name);
};

// Searches the whole log kept since the last Log::clear(), so a test with several cases has to
// clear it before each one.
bool logged(const std::string& part) {
    for (const auto& line : Log::lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

/// Fast reconnection limits for tests that wait for a link to be lost.
RoomLink::Settings quick() {
    // With 1.5 s to reconnect, a loss is reported well within the 10 s a watch waits by default.
    RoomLink::Settings s;
    s.connectSeconds = 2;
    s.reconnectSeconds = 1.5;
    return s;
}

class RoomLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process; lines left by an earlier test could satisfy
        // logged() in this one.
        Log::clear();
        // This quiets the console alone: the tests still read the lines through Log::lines().
        Log::setConsoleLevel(Log::Level::Off);
    }
};

TEST_F(RoomLinkTest, JoinsByOptionsAndSeatsOneTableTogether) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink a(server.address()), b(server.address()), c(server.address());
    a.joinOrCreate("echo", {{"table", 1}, {"name", "Asha"}});
    // The join returns before the server has answered, so the state can be checked here without
    // any polling.
    EXPECT_EQ(a.state(), LinkState::Connecting);
    LinkWatch wa(a), wb(b), wc(c);
    // The server's welcome follows the join, so waiting for it also passes over the Connected
    // event; the state is therefore read from the link itself.
    auto welcome = wa.message("welcome");
    ASSERT_TRUE(welcome);
    EXPECT_EQ(a.state(), LinkState::Connected);
    EXPECT_EQ(welcome->payload.object().via.map.size, 2u);
    // The msgpack::object values refer to memory they do not own, so welcome has to stay alive
    // while body is read.
    auto body = welcome->payload.as<std::map<std::string, msgpack::object>>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("sessionId").as<std::string>(), a.sessionId());
    using Fields = std::map<std::string, msgpack::object>;
    EXPECT_EQ(body->at("options").as<Fields>().at("name").as<std::string>(), "Asha");
    // rfind with position 0 tests for a prefix: the token has to start with the room's id and a
    // colon.
    EXPECT_EQ(a.reconnectionToken().rfind(a.roomId() + ":", 0), 0u) << a.reconnectionToken();

    // join does not open a room, so b depends on a's room for table 1 being there already; that is
    // why a's welcome is awaited first.
    b.join("echo", {{"table", 1}});
    c.joinOrCreate("echo", {{"table", 2}});
    ASSERT_TRUE(wb.state(LinkState::Connected));
    ASSERT_TRUE(wc.state(LinkState::Connected));
    EXPECT_EQ(b.roomId(), a.roomId()) << "one table, one room";
    EXPECT_NE(c.roomId(), a.roomId()) << "another table, another room";
    EXPECT_NE(b.sessionId(), a.sessionId());
}

TEST_F(RoomLinkTest, TypedMessagesComeBackExactly) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink link(server.address());
    LinkWatch watch(link);
    // Sent before the join is done: held, then sent in order once the room is joined.
    link.joinOrCreate("echo");
    // The name ends in a character outside ASCII, three bytes in UTF-8, to show that text passes
    // through unchanged.
    const Shot shot{7, -0.123456789f, 2.35619449f, 0.987654321f, "Asha \xe2\x9c\x93"};
    link.sendValue("echo", shot);
    auto back = watch.message("echo");
    ASSERT_TRUE(back);
    auto got = back->payload.as<Shot>();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->turn, 7);
    // Compared for equality and not within a tolerance: a float must keep its exact bits through
    // the server and back.
    EXPECT_EQ(got->placement, shot.placement);
    EXPECT_EQ(got->direction, shot.direction);
    EXPECT_EQ(got->power, shot.power);
    EXPECT_EQ(got->name, shot.name);
    // Asking for the wrong type gives an empty optional, so a caller can test the result instead
    // of catching an exception.
    EXPECT_FALSE(back->payload.as<std::vector<int>>()) << "a map is no list";

    // A payload of every kind, and none at all, in the order sent.
    link.sendValue("echo", std::vector<double>{0.1, -1e300, 3});
    // The first number is -(2^53 - 1), the edge of the integers a JavaScript number holds exactly,
    // and 2^40 does not fit in 32 bits, so a narrowing on either side would show.
    link.sendValue("echo",
                   std::map<std::string, std::vector<int64_t>>{{"big", {-9007199254740991LL, 1LL << 40}}});
    link.send("echo");
    // Each call takes the next "echo" after the one before, so the three results also prove the
    // order of sending.
    auto list = watch.message("echo");
    auto map = watch.message("echo");
    auto none = watch.message("echo");
    ASSERT_TRUE(list && map && none);
    EXPECT_EQ(list->payload.as<std::vector<double>>(), (std::vector<double>{0.1, -1e300, 3}));
    EXPECT_EQ((map->payload.as<std::map<std::string, std::vector<int64_t>>>()->at("big")),
              (std::vector<int64_t>{-9007199254740991LL, 1LL << 40}));
    EXPECT_TRUE(none->payload.empty());
}

TEST_F(RoomLinkTest, TwoClientsInOneRoomSeeEachOthersMessages) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink a(server.address()), b(server.address());
    LinkWatch wa(a), wb(b);
    a.joinOrCreate("echo", {{"table", 5}});
    ASSERT_TRUE(wa.state(LinkState::Connected));
    b.joinOrCreate("echo", {{"table", 5}});
    // Both have to be in the room before either shouts, or one could miss the other's message.
    ASSERT_TRUE(wb.state(LinkState::Connected));
    a.sendValue("shout", std::string("from a"));
    b.sendValue("shout", std::string("from b"));
    auto atB = wb.message("shout");
    // The first shout a sees must be b's. If the server sent a shout back to its sender as well, a
    // would find its own here and the check on "from" would fail.
    auto atA = wa.message("shout");
    ASSERT_TRUE(atA && atB);
    auto read = [](const LinkEvent& e) {
        // value() throws when the payload is not a map, which fails the test at once.
        auto m = e.payload.as<std::map<std::string, msgpack::object>>().value();
        return std::make_pair(m.at("from").as<std::string>(), m.at("message").as<std::string>());
    };
    EXPECT_EQ(read(*atB), std::make_pair(a.sessionId(), std::string("from a")));
    EXPECT_EQ(read(*atA), std::make_pair(b.sessionId(), std::string("from b")));
}

TEST_F(RoomLinkTest, LeavingClosesTheLinkAndTheRoomSeesItGo) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink a(server.address()), b(server.address());
    LinkWatch wa(a), wb(b);
    a.joinOrCreate("echo", {{"table", 3}});
    b.joinOrCreate("echo", {{"table", 3}});
    ASSERT_TRUE(wa.state(LinkState::Connected));
    ASSERT_TRUE(wb.state(LinkState::Connected));
    // Taken before leaving, so the comparison below does not rest on what sessionId() returns once
    // the link is closed.
    const std::string gone = a.sessionId();
    a.leave();
    auto closed = wa.final();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->state, LinkState::Closed);
    auto left = wb.message("left");
    ASSERT_TRUE(left);
    using Fields = std::map<std::string, std::string>;
    EXPECT_EQ(left->payload.as<Fields>()->at("sessionId"), gone);
    // A message after leaving goes nowhere and says so.
    a.sendValue("echo", 1);
    // No event matches, so this simply keeps polling the link for 0.1 s, giving the late send time
    // to be dealt with before the log is read.
    wa.until([](const LinkEvent&) { return false; }, 0.1);
    EXPECT_TRUE(logged("not sent")) << "a line says the message was not sent";
    EXPECT_FALSE(logged("refused")) << "leaving is no failure";
}

TEST_F(RoomLinkTest, ADroppedSocketTakesItsSeatAgainWithTheToken) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink link(server.address());
    LinkWatch watch(link);
    link.joinOrCreate("echo", {{"table", 4}});
    ASSERT_TRUE(watch.state(LinkState::Connected));
    // Copies are taken because the link has a new token after it reconnects, and the old values
    // are compared with the new ones.
    const std::string session = link.sessionId(), room = link.roomId(), token = link.reconnectionToken();
    link.send("drop");
    // Waiting for this state makes sure that the next send happens while the socket is down and
    // has to be held.
    ASSERT_TRUE(watch.state(LinkState::Reconnecting));
    // Sent while the socket is down: delivered once the seat is taken again.
    link.sendValue("echo", 42);
    // The cursor is already past the first Connected, so this one can only come from the
    // reconnection.
    ASSERT_TRUE(watch.state(LinkState::Connected));
    EXPECT_EQ(link.sessionId(), session);
    EXPECT_EQ(link.roomId(), room);
    EXPECT_NE(link.reconnectionToken(), token) << "each join hands out a new token";
    // The order matters: "back" has to arrive ahead of the held "echo". Were the echo first, this
    // wait would pass over it and the next would run out of time.
    ASSERT_TRUE(watch.message("back"));
    auto echo = watch.message("echo");
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->payload.as<int>(), 42);
    EXPECT_TRUE(logged("dropped")) << "the drop is logged in one line";
}

TEST_F(RoomLinkTest, ANewLinkTakesADroppedSeatWithTheToken) {
    FB_NEED_ECHO_SERVER(server);
    std::string token, session;
    {
        // The inner block destroys the link without a call to leave(), which is what makes the
        // server treat the seat as dropped and not as given up.
        RoomLink first(server.address());
        LinkWatch watch(first);
        first.joinOrCreate("echo", {{"table", 6}});
        ASSERT_TRUE(watch.state(LinkState::Connected));
        token = first.reconnectionToken();
        session = first.sessionId();
    } // gone without leaving: the server holds the seat
    RoomLink again(server.address());
    LinkWatch watch(again);
    // The token is all the new link gets; it has no session or room of its own, so a matching
    // sessionId shows that the old seat was taken.
    again.reconnect(token);
    ASSERT_TRUE(watch.state(LinkState::Connected));
    EXPECT_EQ(again.sessionId(), session);
    EXPECT_TRUE(watch.message("back"));
}

TEST_F(RoomLinkTest, TheServerEndingASeatEndsTheLink) {
    FB_NEED_ECHO_SERVER(server);
    struct Case {
        const char* ask;
        LinkState end;
        const char* line;
    };
    // Dropped with no seat held for it: lost at the first try to come back. Closed by the room: closed.
    for (const Case& c : {Case{"drop_for_good", LinkState::Lost, "no longer holds this seat"},
                          Case{"kick", LinkState::Closed, ""}}) {
        // Cleared for each case, so that a line from the case before cannot pass for this one's.
        Log::clear();
        RoomLink link(server.address(), quick());
        LinkWatch watch(link);
        link.joinOrCreate("echo");
        ASSERT_TRUE(watch.state(LinkState::Connected)) << c.ask;
        link.send(c.ask);
        auto end = watch.final();
        ASSERT_TRUE(end) << c.ask;
        EXPECT_EQ(end->state, c.end) << c.ask << ": " << end->text;
        EXPECT_TRUE(!*c.line || logged(c.line)) << c.ask << ": " << end->text;
    }
}

TEST_F(RoomLinkTest, AServerGoneMidRoomIsLostAfterTheGraceTime) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink link(server.address(), quick());
    LinkWatch watch(link);
    link.joinOrCreate("echo");
    ASSERT_TRUE(watch.state(LinkState::Connected));
    link.sendValue("echo", 1);
    // An echo proves that the room answers before the server is killed, so the loss that follows
    // is of a working link.
    ASSERT_TRUE(watch.message("echo"));
    server.kill();
    ASSERT_TRUE(watch.state(LinkState::Reconnecting));
    // The clock starts once Reconnecting is seen. Loss is due after about 1.5 s, so the 5 s bound
    // allows for a slow machine and still catches a link that ignores its limit.
    const auto start = std::chrono::steady_clock::now();
    auto end = watch.final(10);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->state, LinkState::Lost);
    EXPECT_TRUE(link.wasConnected()) << "lost after it was in the room: the connection went";
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_TRUE(logged("did not come back within 1.5 s")) << end->text;
    link.sendValue("echo", 2); // nothing to send it on: a line, no crash
}

TEST_F(RoomLinkTest, RefusalsAndBadAddressesEndInAnErrorStateWithALine) {
    FB_NEED_ECHO_SERVER(server);
    // A port nobody listens on: the server's, once it is gone.
    uint16_t deadPort;
    {
        // This second server lends its port number. Its destructor waits for the process to end,
        // so at the closing brace nothing listens there any more.
        FB_NEED_ECHO_SERVER(other);
        deadPort = other.port();
    }
    struct Case {
        const char* what;
        fb::net::ServerAddress address;
        std::function<void(RoomLink&)> join;
        LinkState end;
        const char* line;
    };
    const auto here = server.address();
    const fb::net::ServerAddress dead{"127.0.0.1", deadPort, ""};
    // The .invalid domain is reserved and does not resolve, so this case tests a failed name
    // lookup.
    const fb::net::ServerAddress nowhere{"no-such-host.invalid", 2567, ""};
    // The expected end tells two failures apart: Refused when the join or token is turned down,
    // Lost when the server cannot be reached at all. The line is the part of the log that tells a
    // player what went wrong.
    const Case cases[] = {
        {"a room the server lacks", here, [](RoomLink& l) { l.joinOrCreate("nope"); }, LinkState::Refused,
         "not defined (code 520)"},
        {"join where no room is open", here,
         [](RoomLink& l) {
             l.join("echo", {{"table", 99}});
         },
         LinkState::Refused, "(code 521)"},
        {"a join the room refuses", here,
         [](RoomLink& l) {
             l.joinOrCreate("echo", {{"refuse", true}});
         },
         LinkState::Refused, "the fixture refuses this join"},
        {"a token of no seat", here, [](RoomLink& l) { l.reconnect("abcdef:ghijk"); }, LinkState::Refused,
         "refused to reconnect"},
        {"a malformed token", here, [](RoomLink& l) { l.reconnect("../x"); }, LinkState::Refused,
         "not of the form roomId:token"},
        {"a port nobody listens on", dead, [](RoomLink& l) { l.joinOrCreate("echo"); }, LinkState::Lost,
         "check the server address and that the game server runs on port"},
        {"a host that does not exist", nowhere, [](RoomLink& l) { l.joinOrCreate("echo"); }, LinkState::Lost,
         "check the server address"},
    };
    for (const Case& c : cases) {
        Log::clear();
        RoomLink link(c.address, quick());
        LinkWatch watch(link);
        c.join(link);
        auto end = watch.final(10);
        ASSERT_TRUE(end) << c.what << ": no final state";
        EXPECT_EQ(end->state, c.end) << c.what << ": " << end->text;
        // The link's own state has to agree with the last event, as a game may read either one.
        EXPECT_EQ(link.state(), c.end) << c.what;
        EXPECT_FALSE(link.wasConnected()) << c.what;
        EXPECT_TRUE(logged(c.line)) << c.what << ": " << end->text;
        link.sendValue("echo", 1); // refused politely
    }
}

TEST_F(RoomLinkTest, BadFramesFromTheServerAreDroppedAndTheLinkGoesOn) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink link(server.address());
    LinkWatch watch(link);
    link.joinOrCreate("echo");
    ASSERT_TRUE(watch.state(LinkState::Connected));
    link.send("malformed");
    auto after = watch.message("after");
    ASSERT_TRUE(after);
    // The server says how many bad frames it sent, so the test needs no number of its own.
    // Messages arrive in order, so once "after" is here the bad frames before it have been
    // handled.
    const int sent = after->payload.as<std::map<std::string, int>>()->at("count");
    int dropped = 0;
    // Counts lines that begin with "net: dropped"; each comparison adds 0 or 1.
    for (const auto& line : Log::lines())
        dropped += line.rfind("net: dropped", 0) == 0;
    EXPECT_EQ(dropped, sent) << "one line for each bad frame";
    EXPECT_EQ(link.state(), LinkState::Connected);
    // seen() also holds the events the waits passed over, so a bad frame delivered as a message
    // would be found here.
    for (const auto& e : watch.seen())
        EXPECT_FALSE(e.kind == LinkEvent::Kind::Message && e.type != "after" && e.type != "welcome")
            << "a bad frame reached the game: " << e.type;
}

TEST_F(RoomLinkTest, AnOversizedMessageDropsTheSocketWhichComesBack) {
    FB_NEED_ECHO_SERVER(server);
    RoomLink::Settings settings;
    settings.maxMessageBytes = 4096;
    RoomLink link(server.address(), settings);
    LinkWatch watch(link);
    link.joinOrCreate("echo");
    ASSERT_TRUE(watch.state(LinkState::Connected));
    // The request is small, as 100000 packs into 5 bytes; it is the server's answer that goes over
    // the 4096 byte limit.
    link.sendValue("huge", 100000);
    ASSERT_TRUE(watch.state(LinkState::Reconnecting));
    ASSERT_TRUE(watch.state(LinkState::Connected));
    EXPECT_TRUE(logged("more than 4096 bytes"));
    // The short wait after the reconnection shows that the oversized message is not delivered
    // late; the echo that follows shows the link still works.
    EXPECT_FALSE(watch.message("huge", 0.2));
    link.sendValue("echo", 5);
    EXPECT_TRUE(watch.message("echo"));
}

} // namespace
