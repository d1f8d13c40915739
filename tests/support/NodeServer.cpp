/*
 * Runs a node script as a child process for a test, joined to it by two pipes. The constructor
 * spawns the child, then reads its output until a full line, end of output or a 30 second
 * deadline, and takes the port from that line. A failure leaves the port at 0 and a reason in
 * why_. kill() and the destructor both signal the child and reap it, sharing pid_, where -1 means
 * no child.
 */
#include "support/NodeServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace fbtest {

namespace fs = std::filesystem;

bool NodeServer::nodeAvailable() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / "node").c_str(), X_OK) == 0) return true;
    return false;
}

NodeServer::NodeServer(const std::string& packages, const std::string& script,
                       const std::vector<std::string>& args) {
    if (!fs::exists(fs::path(packages) / "node_modules" / "@colyseus" / "core")) {
        why_ = "the test server's packages are missing: run `npm ci` in " + packages +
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
    // Without this the child would hold a write end of its own standard input and never see it
    // end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<std::string> words{"node", script};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers reach into the strings of `words`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, read() returns 0 once the child exits, so an early death ends
    // the wait below.
    close(out[1]);
    close(in[0]);
    stdin_ = in[1];
    if (rc != 0) {
        pid_ = -1;
        close(out[0]);
        why_ = "cannot start node";
        return;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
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
    // "listening " is 10 characters: for "listening 4000\n" the rest is "4000\n", and stoi stops
    // at the newline, giving 4000.
    port_ = static_cast<uint16_t>(std::stoi(line.substr(at + 10)));
}

void NodeServer::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // Keeps the destructor from signalling a process id that is already reaped.
        pid_ = -1;
    }
}

NodeServer::~NodeServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) close(stdin_);
}

} // namespace fbtest
