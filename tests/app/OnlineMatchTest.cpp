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
#include "support/NodeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace keys = services::keys;

/// server/ under node on a free port, its referee this build's game, holding a dropped player
/// `holdSeconds`.
class GameServer {
public:
    explicit GameServer(int holdSeconds)
        : node_(refereeReady(), (fs::path(FB_SOURCE_DIR) / "tests" / "app" / "online_server.mjs").string(),
                {std::to_string(holdSeconds)}) {}
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(node_.port()); }
    int port() const { return node_.port(); }
    const std::string& why() const { return node_.why(); }
    /// Ends the server at once, as a crash would.
    void stop() { node_.kill(); }

private:
    /// The server's folder, once its referee is set to this build's game.
    static std::string refereeReady() {
        setenv("FLICKBOARD_BIN", FB_BINARY, 1);
        return (fs::path(FB_SOURCE_DIR) / "server").string();
    }

    fbtest::NodeServer node_;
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
    /// Every piece's place on this board, "-" for one off it.
    std::string board() {
        auto* pc = engine->findObjectOfType<carrom::PlayControls>();
        std::string out;
        auto add = [&](const fb::Ref<fb::GameObject>& r) {
            if (fb::GameObject* o = r.get()) {
                const fb::Vec3 p = o->transform().position();
                out += o->name() +
                       (o->activeInHierarchy() ? "@" + std::to_string(p.x) + "," + std::to_string(p.y)
                                               : std::string("-")) +
                       " ";
            }
        };
        if (!pc) return out;
        for (const auto& d : pc->WhiteDiscs)
            add(d);
        for (const auto& d : pc->BlackDiscs)
            add(d);
        add(pc->Queen);
        return out;
    }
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
    if (!fbtest::NodeServer::nodeAvailable()) GTEST_SKIP() << "node is not installed";                       \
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
    // Both boards stand where the referee's last rest put them.
    EXPECT_EQ(ann.board(), ben.board());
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
