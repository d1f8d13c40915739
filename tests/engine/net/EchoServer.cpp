#include "EchoServer.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fbtest {

namespace fs = std::filesystem;

EchoServer::EchoServer()
    : node_((fs::path(FB_SOURCE_DIR) / "tests" / "engine" / "net").string(),
            (fs::path(FB_SOURCE_DIR) / "tests" / "engine" / "net" / "echo_server.mjs").string(), {"0"}) {}

std::optional<fb::net::LinkEvent>
LinkWatch::until(const std::function<bool(const fb::net::LinkEvent&)>& match, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        for (; next_ < seen_.size(); ++next_)
            if (match(seen_[next_])) return seen_[next_++];
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (auto& e : link_.poll())
            seen_.push_back(std::move(e));
    }
}

std::optional<fb::net::LinkEvent> LinkWatch::message(const std::string& type, double seconds) {
    return until([&](const auto& e) { return e.kind == fb::net::LinkEvent::Kind::Message && e.type == type; },
                 seconds);
}

std::optional<fb::net::LinkEvent> LinkWatch::state(fb::net::LinkState state, double seconds) {
    return until([&](const auto& e) { return e.kind == fb::net::LinkEvent::Kind::State && e.state == state; },
                 seconds);
}

std::optional<fb::net::LinkEvent> LinkWatch::final(double seconds) {
    return until(
        [](const auto& e) {
            return e.kind == fb::net::LinkEvent::Kind::State && fb::net::linkStateIsFinal(e.state);
        },
        seconds);
}

} // namespace fbtest
