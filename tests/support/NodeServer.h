#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fbtest {

/// A test's server under node: `node SCRIPT ARGS...`, which prints "listening PORT" on standard output
/// once it listens on a free loopback port; ended (SIGTERM) when this goes. Its standard input stays open
/// for its life, so a script may end itself when the test process is gone.
class NodeServer {
public:
    /// Whether `node` is on the PATH (the network tests skip without it).
    static bool nodeAvailable();

    /// Starts the script and waits until it listens; on failure port() is 0 and why() says what to do.
    /// `packages` is the folder whose node_modules the script needs (checked first, naming `npm ci`).
    NodeServer(const std::string& packages, const std::string& script, const std::vector<std::string>& args);
    ~NodeServer();
    NodeServer(const NodeServer&) = delete;
    NodeServer& operator=(const NodeServer&) = delete;

    uint16_t port() const { return port_; }
    const std::string& why() const { return why_; }
    /// Kills the server at once, as a crash would.
    void kill();

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    uint16_t port_ = 0;
    std::string why_;
};

} // namespace fbtest
