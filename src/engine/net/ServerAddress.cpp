/*
 * Turns address text into a host, a port and a path prefix, and joins host and port again for log
 * lines. parse works from left to right: it takes off the scheme, cuts the path at the first
 * slash, then splits what is left into host and port. A failed check leaves through refuse, so the
 * caller gets an empty result plus a message quoting the input.
 */
#include "engine/net/ServerAddress.h"

#include <cctype>

namespace fb::net {

std::string ServerAddress::hostPort() const {
    // A parsed host holds a colon only if it came in brackets, and parse strips those, so they go
    // back on here: host "::1" with port 2567 gives "[::1]:2567".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

namespace {

std::optional<ServerAddress> refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

bool hostCharacter(char c) {
    // The cast matters because isalnum is undefined for a negative char, which a byte above 0x7f
    // can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

} // namespace

std::optional<ServerAddress> ServerAddress::parse(std::string_view text, std::string* why) {
    // Appended rather than "\"" + std::string(...): GCC 12's Release build warns falsely of overlap there.
    std::string quoted(1, '"');
    // Quotes at most 200 bytes, so an overlong input can't flood the log line.
    quoted.append(text.substr(0, 200)).push_back('"');
    std::string_view rest = text;
    bool schemed = false;
    if (auto sep = rest.find("://"); sep != std::string_view::npos) {
        std::string scheme(rest.substr(0, sep));
        for (char& c : scheme)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme == "wss" || scheme == "https")
            return refuse(why,
                          "server address " + quoted + ": secure links are not supported yet, use ws://");
        if (scheme != "ws" && scheme != "http")
            return refuse(why, "server address " + quoted + ": the scheme must be ws:// or http://");
        rest.remove_prefix(sep + 3);
        schemed = true;
    }
    ServerAddress out;
    const size_t slash = rest.find('/');
    // With no slash, `slash` is npos and substr takes the whole rest.
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) {
        std::string_view path = rest.substr(slash);
        if (path.find_first_of("?#") != std::string_view::npos)
            return refuse(why, "server address " + quoted + ": a query or fragment is not allowed");
        // "/game//" becomes "/game" and a lone "/" becomes empty; the leading slash of a longer
        // path stays.
        while (!path.empty() && path.back() == '/')
            path.remove_suffix(1);
        out.path = std::string(path);
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return refuse(why, "server address " + quoted + ": unclosed [");
        // For "[::1]:2567" the bracket closes at index 4, so three characters from index 1 give
        // "::1", and ":2567" is left for the port.
        out.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refuse(why, "server address " + quoted + ": junk after ]");
            portText = after.substr(1);
        }
        for (char c : out.host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return refuse(why, "server address " + quoted + ": not an IPv6 address");
    } else {
        // Splitting at the last colon leaves any earlier one in the host, where hostCharacter
        // refuses it; an IPv6 address therefore needs brackets.
        const size_t colon = authority.rfind(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        for (char c : out.host)
            if (!hostCharacter(c))
                return refuse(why, "server address " + quoted + ": the host has a bad character");
    }
    if (out.host.empty()) return refuse(why, "server address " + quoted + ": no host");
    if (portText.empty()) {
        if (!schemed) return refuse(why, "server address " + quoted + ": no port (write host:port)");
        out.port = 80;
        return out;
    }
    unsigned long port = 0;
    for (char c : portText) {
        // Testing the value before it grows keeps it at 655359 or less, so a long run of digits
        // can't overflow.
        if (!std::isdigit(static_cast<unsigned char>(c)) || port > 65535)
            return refuse(why, "server address " + quoted + ": the port must be a number from 1 to 65535");
        port = port * 10 + static_cast<unsigned long>(c - '0');
    }
    // The loop tests the value before adding a digit, so 70000 gets through it and is caught here,
    // as is 0.
    if (port == 0 || port > 65535)
        return refuse(why, "server address " + quoted + ": the port must be a number from 1 to 65535");
    out.port = static_cast<uint16_t>(port);
    return out;
}

} // namespace fb::net
