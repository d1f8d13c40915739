#pragma once
#include "engine/net/LinkEvent.h"
#include "engine/net/RoomLink.h"
#include "engine/net/ServerAddress.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fbtest {

/// The real game server of the network tests: tests/engine/net/echo_server.mjs under node on a free
/// loopback port, ended when this goes.
class EchoServer {
public:
    /// Whether `node` is on the PATH (the network tests skip without it).
    static bool nodeAvailable();

    /// Starts the server and waits until it listens; on failure port() is 0 and why() says what to do.
    EchoServer();
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    uint16_t port() const { return port_; }
    const std::string& why() const { return why_; }
    fb::net::ServerAddress address() const { return {"127.0.0.1", port_, ""}; }
    /// Kills the server at once, as a crash would.
    void kill();

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    uint16_t port_ = 0;
    std::string why_;
};

/// Polls a link as a game's frames would, every 5 ms, keeping everything it saw.
class LinkWatch {
public:
    explicit LinkWatch(fb::net::RoomLink& link) : link_(link) {}

    /// The first event from now on for which `match` holds, or nothing after `seconds`.
    std::optional<fb::net::LinkEvent> until(const std::function<bool(const fb::net::LinkEvent&)>& match,
                                            double seconds = 10);
    std::optional<fb::net::LinkEvent> message(const std::string& type, double seconds = 10);
    std::optional<fb::net::LinkEvent> state(fb::net::LinkState state, double seconds = 10);
    /// The first final state (Refused, Lost, Closed) from now on.
    std::optional<fb::net::LinkEvent> final(double seconds = 10);

    const std::vector<fb::net::LinkEvent>& seen() const { return seen_; }

private:
    fb::net::RoomLink& link_;
    std::vector<fb::net::LinkEvent> seen_;
    std::size_t next_ = 0;
};

} // namespace fbtest

/// Skips the test without node; fails it when the server does not start.
#define FB_NEED_ECHO_SERVER(server)                                                                          \
    if (!fbtest::EchoServer::nodeAvailable()) GTEST_SKIP() << "node is not installed";                       \
    fbtest::EchoServer server;                                                                               \
    ASSERT_NE(server.port(), 0) << server.why()
