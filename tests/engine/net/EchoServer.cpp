/*
 * Runs the network tests' server as a child process and waits for events on a link. The
 * constructor spawns node with pipes on its stdin and stdout and learns the port from the line the
 * server prints; kill() or the destructor ends and reaps it. LinkWatch polls a link into a list
 * and searches it with a cursor that moves forward, so tests ask for events in the order they
 * arrive.
 */
#include "EchoServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace fbtest {

namespace fs = std::filesystem;

bool EchoServer::nodeAvailable() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / "node").c_str(), X_OK) == 0) return true;
    return false;
}

EchoServer::EchoServer() {
    const fs::path dir = fs::path(FB_SOURCE_DIR) / "tests" / "engine" / "net";
    // Checked before the spawn, so that a missing install is reported with the command that cures
    // it.
    if (!fs::exists(dir / "node_modules" / "@colyseus" / "core")) {
        why_ = "the test server's packages are missing: run `npm ci` in " + dir.string() +
               " (scripts/setup.sh does)";
        return;
    }
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) {
        why_ = "no pipe for the test server";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    const std::string script = (dir / "echo_server.mjs").string();
    char* argv[] = {const_cast<char*>("node"), const_cast<char*>(script.c_str()), const_cast<char*>("0"),
                    nullptr};
    const int rc = posix_spawnp(&pid_, "node", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end; while it held one, read() below would see no
    // end of file if the child exited early.
    close(out[1]);
    close(in[0]);
    stdin_ = in[1];
    if (rc != 0) {
        // posix_spawnp leaves the pid unspecified on failure, and kill() and the destructor act on
        // a pid above 0.
        pid_ = -1;
        close(out[0]);
        why_ = "cannot start node";
        return;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // The 100 ms limit lets the loop look at the 30 s deadline again while the server is
        // silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    const auto at = line.find("listening ");
    if (at == std::string::npos) {
        why_ = "the test server did not start (it printed \"" + line + "\")";
        return;
    }
    // "listening " has 10 characters, and stoi stops at the newline: "listening 40123\n" gives
    // 40123.
    port_ = static_cast<uint16_t>(std::stoi(line.substr(at + 10)));
}

void EchoServer::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // Once reaped, the pid may be given to another process, so the destructor must not signal
        // it.
        pid_ = -1;
    }
}

EchoServer::~EchoServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) close(stdin_);
}

std::optional<fb::net::LinkEvent>
LinkWatch::until(const std::function<bool(const fb::net::LinkEvent&)>& match, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Events that do not match are passed over for good, though seen() keeps them. With
        // Connected, welcome and echo in the list, message("echo") leaves next_ at 3, and a later
        // wait for Connected needs a new one.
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
