#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fb::net {

/// Where a game server listens: a host, a port and an optional path prefix (no trailing slash).
struct ServerAddress {
    std::string host;
    uint16_t port = 0;
    std::string path;

    /// "host:port" as the log lines name it.
    std::string hostPort() const;

    /// Reads `ws://host:port/path`, `http://host:port` or a bare `host:port`. A scheme without a port
    /// means port 80, as a URL does; a bare host without a port is refused (the caller names it). Secure
    /// links (wss://, https://) are not supported yet and are refused. Returns nothing, with `why` set to
    /// one line, for anything else.
    static std::optional<ServerAddress> parse(std::string_view text, std::string* why = nullptr);
};

} // namespace fb::net
