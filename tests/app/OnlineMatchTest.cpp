// Whole online carrom matches: the real game server on loopback, its referee the real binary, and two
// game engines in this process as the two devices, each searching from the main menu.
#include "carrom/OnlineMatch.h"
#include "app/BuildList.h"
#include "carrom/InputControls.h"
#include "carrom/PlayControls.h"
#include "carrom_flow/Matching.h"
#include "carrom_flow/OnlineSession.h"
#include "engine/core/Engine.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace keys = services::keys;

bool nodeAvailable() {
    return std::system("command -v node > /dev/null 2>&1") == 0;
}

/// server/ under node on a free port, ended with the test.
class GameServer {
public:
    explicit GameServer(int holdSeconds) {
        const fs::path server = fs::path(FB_SOURCE_DIR) / "server";
        if (!fs::exists(server / "node_modules" / "@colyseus" / "core")) {
            why_ = "the server's packages are missing: run `npm ci` in " + server.string();
            return;
        }
        setenv("FLICKBOARD_BIN", FB_BINARY, 1);
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) return;
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_adddup2(&a, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&a, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&a, out[0]);
        posix_spawn_file_actions_addclose(&a, in[1]);
        const std::string script = (fs::path(FB_SOURCE_DIR) / "tests" / "app" / "online_server.mjs").string();
        const std::string hold = std::to_string(holdSeconds);
        char* argv[] = {const_cast<char*>("node"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(hold.c_str()), nullptr};
        const int rc = posix_spawnp(&pid_, "node", &a, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&a);
        close(out[1]);
        close(in[0]);
        stdin_ = in[1];
        if (rc != 0) {
            pid_ = -1;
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
            why_ = "the server did not start: " + line;
            return;
        }
        port_ = std::stoi(line.substr(at + 10));
    }
    ~GameServer() { stop(); }
    /// Ends the server at once, as a crash would.
    void stop() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    const std::string& why() const { return why_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
    std::string why_;
};

/// One device: an engine with its own profile at the 250-coin table, searching from the main menu.
struct Device {
    std::unique_ptr<fb::Engine> engine;
    int shots = 0;

    Device(const std::string& name, const std::string& url) {
        engine = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
        registerScenes(*engine);
        auto& p = engine->profile();
        p.setString(keys::ServerAddress, url);
        p.setString(keys::OnlinePlayer1Name, name);
        p.setInt(keys::Coins, 1000);
        p.setInt(keys::ModeSelected, 1);
        p.setInt(keys::FeeModeSelected, 250);
        p.setInt(keys::PrizeModeSelected, 500);
        engine->openScene(engine->sceneIndex("MainMenu"));
        auto* search = engine->findObjectOfType<carrom::Matching>(true);
        if (search) search->gameObject().setActive(true);
    }
    int32_t coins() { return engine->profile().getInt(keys::Coins); }
    carrom::OnlineSession& session() { return engine->system<carrom::OnlineSession>(); }
    carrom::OnlineMatch* online() {
        auto list = engine->findObjectsOfType<carrom::OnlineMatch>(true);
        return list.empty() ? nullptr : list.front();
    }
    /// One frame; shoots at the nearest piece when the hand is free.
    void frame() {
        engine->runFrames(1);
        auto* om = online();
        if (!om || !om->handFree()) return;
        auto* pc = engine->findObjectOfType<carrom::PlayControls>();
        auto* in = engine->findObjectOfType<carrom::InputControls>();
        if (!pc || !in || !pc->Striker) return;
        const fb::Vec3 s = pc->Striker->transform().position();
        fb::Vec3 best{};
        float bestDistance = 1e9f;
        auto consider = [&](const fb::Ref<fb::GameObject>& r) {
            if (fb::GameObject* o = r.get(); o && o->activeInHierarchy()) {
                const fb::Vec3 p = o->transform().position();
                const float d = std::hypot(p.x - s.x, p.y - s.y);
                if (d < bestDistance) bestDistance = d, best = p;
            }
        };
        for (const auto& d : pc->WhiteDiscs)
            consider(d);
        for (const auto& d : pc->BlackDiscs)
            consider(d);
        consider(pc->Queen);
        if (bestDistance > 1e8f) return;
        in->ShootStriker(best.x - s.x, best.y - s.y, 18 + static_cast<float>(shots++ % 5) * 2);
    }
};

/// Steps both devices about as fast as the wall clock until `done` or `seconds` of wall time.
template <class Done> bool play(Device& a, Device& b, double seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        a.frame();
        b.frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

#define FB_NEED_GAME_SERVER(server, hold)                                                                    \
    if (!nodeAvailable()) GTEST_SKIP() << "node is not installed";                                           \
    GameServer server(hold);                                                                                 \
    ASSERT_NE(server.port(), 0) << server.why()

bool bothInMatch(Device& a, Device& b) {
    return a.online() && b.online();
}

TEST(OnlineMatch, TwoDevicesPlayAWholeMatchAndThePrizeGoesToTheRefereesWinner) {
    FB_NEED_GAME_SERVER(server, 20);
    Device ann("Ann", server.url()), ben("Ben", server.url());
    const int32_t before = ann.coins();
    ASSERT_TRUE(play(ann, ben, 30, [&] { return bothInMatch(ann, ben); })) << "the match never opened";
    const auto start = *ann.session().started();
    EXPECT_EQ(ann.coins(), before - start.fee);
    EXPECT_EQ(ben.coins(), before - start.fee);
    ASSERT_TRUE(play(ann, ben, 240, [&] { return ann.online()->settled && ben.online()->settled; }))
        << "no result within the time";
    // Exactly one prize to one of them, and the loser's fee lost.
    EXPECT_EQ(std::max(ann.coins(), ben.coins()), before - start.fee + start.prize);
    EXPECT_EQ(std::min(ann.coins(), ben.coins()), before - start.fee);
}

TEST(OnlineMatch, ADeviceThatNeverComesBackLosesToTheOneWhoStayed) {
    FB_NEED_GAME_SERVER(server, 2);
    Device ann("Ann", server.url()), ben("Ben", server.url());
    ASSERT_TRUE(play(ann, ben, 30, [&] { return bothInMatch(ann, ben); }));
    ASSERT_TRUE(play(ann, ben, 60, [&] { return ann.shots + ben.shots >= 2; }));
    const auto start = *ann.session().started();
    const int32_t benCoins = ben.coins();
    ben.session().dropLink();
    ASSERT_TRUE(play(ann, ben, 30, [&] { return ann.online()->settled; }));
    EXPECT_EQ(ann.coins(), benCoins + start.prize);
    EXPECT_EQ(ben.coins(), benCoins);
}

TEST(OnlineMatch, ADeviceBackWithinTheHoldPlaysOnToTheResult) {
    FB_NEED_GAME_SERVER(server, 20);
    Device ann("Ann", server.url()), ben("Ben", server.url());
    ASSERT_TRUE(play(ann, ben, 30, [&] { return bothInMatch(ann, ben); }));
    ASSERT_TRUE(play(ann, ben, 60, [&] { return ann.shots + ben.shots >= 2; }));
    const auto start = *ann.session().started();
    const int32_t after = ann.coins();
    ben.session().dropLink();
    play(ann, ben, 1, [] { return false; });
    EXPECT_FALSE(ann.online()->settled);
    ben.session().comeBack();
    ASSERT_TRUE(play(ann, ben, 240, [&] { return ann.online()->settled && ben.online()->settled; }));
    EXPECT_EQ(std::max(ann.coins(), ben.coins()), after + start.prize);
    EXPECT_EQ(std::min(ann.coins(), ben.coins()), after);
}

TEST(OnlineMatch, TheServerGoneMidMatchEndsItWithTheFeeReturnedOnBothDevices) {
    FB_NEED_GAME_SERVER(server, 20);
    Device ann("Ann", server.url()), ben("Ben", server.url());
    const int32_t before = ann.coins();
    ASSERT_TRUE(play(ann, ben, 30, [&] { return bothInMatch(ann, ben); }));
    ASSERT_TRUE(play(ann, ben, 60, [&] { return ann.shots + ben.shots >= 2; }));
    server.stop();
    // The link tries to take its seat again for its reconnection time, then gives up.
    ASSERT_TRUE(play(ann, ben, 60, [&] { return ann.online()->settled && ben.online()->settled; }));
    EXPECT_EQ(ann.coins(), before);
    EXPECT_EQ(ben.coins(), before);
    // Settled once: nothing more moves.
    play(ann, ben, 1, [] { return false; });
    EXPECT_EQ(ann.coins(), before);
}

} // namespace
