#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/Button.h"
#include "scenes/SoccerMenuScenes.h"
#include "scenes/SoccerScenes.h"
#include "soccer/match/MatchState.h"
#include "support/FaultyDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Keys = std::map<std::string, int>;

/// One step of the game played in a child process on the profile at `path`, killed (SIGKILL) at its
/// `killAt`-th write or sync of the profile's files (0: never). Gives the writes and syncs the step made
/// when it ran to its end, or nothing when it was killed.
std::optional<int> playInChild(const std::string& path, int killAt,
                               const std::function<void(fb::Engine&)>& play) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        fbtest::FaultyDisk disk;
        int writes = -1;
        {
            fb::Engine e(fb::Profile::open(path));
            disk.killAt(killAt);
            play(e);
            writes = disk.writes();
        }
        if (write(fds[1], &writes, sizeof writes) != sizeof writes) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    int writes = -1;
    const bool told = read(fds[0], &writes, sizeof writes) == sizeof writes;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && told) return writes;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the step failed: status " << status;
    return std::nullopt;
}

/// The values of `names` in the profile at `path`, -1 for an absent key.
Keys storedValues(const std::string& path, const Keys& like) {
    Keys out;
    auto p = fb::Profile::open(path);
    EXPECT_NE(p, nullptr);
    for (const auto& [k, unused] : like)
        out[k] = p ? p->getInt(k, -1) : -2;
    return out;
}

std::string describe(const Keys& keys) {
    std::string s;
    for (const auto& [k, v] : keys)
        s += k + "=" + std::to_string(v) + " ";
    return s;
}

/// Plays `play` once to its end, then once killed at each of its writes and syncs, each time on a fresh
/// profile holding `start`. After every kill the keys of `after` read either all as in `before` or all
/// as in `after`, never a mix; and both are seen.
void killAtEveryWrite(const Keys& start, const Keys& before, const Keys& after,
                      const std::function<void(fb::Engine&)>& play) {
    fbtest::TempFolder folder{"fb-kill"};
    auto fresh = [&](int n) {
        const std::string path = folder.file("profile-" + std::to_string(n) + ".db");
        auto p = fb::Profile::open(path);
        for (const auto& [k, v] : start)
            p->setInt(k, v);
        return path;
    };
    const std::string whole = fresh(0);
    const std::optional<int> writes = playInChild(whole, 0, play);
    ASSERT_TRUE(writes.has_value());
    ASSERT_GT(*writes, 0);
    ASSERT_EQ(storedValues(whole, after), after) << "the step played to its end";
    bool sawBefore = false, sawAfter = false;
    for (int n = 1; n <= *writes; ++n) {
        const std::string path = fresh(n);
        EXPECT_FALSE(playInChild(path, n, play).has_value()) << "no kill at write " << n;
        const Keys got = storedValues(path, after);
        const bool isBefore = got == before, isAfter = got == after;
        EXPECT_TRUE(isBefore || isAfter)
            << "killed at write " << n << " of " << *writes << ", the profile holds " << describe(got);
        sawBefore |= isBefore;
        sawAfter |= isAfter;
    }
    EXPECT_TRUE(sawBefore);
    EXPECT_TRUE(sawAfter);
}

void standIn(fb::Engine& e) {
    e.create("Stand-in");
}

TEST(KillAtEveryWrite, ALeaguesFeeIsTakenOnlyWithItsRegistration) {
    // The shipped second league: fee 50, prize 150, 90 seconds.
    const Keys start{{"PlayerMoney", 120}, {"IsLeague", 0}};
    const Keys before{{"PlayerMoney", 120}, {"IsLeague", 0},        {"LeaguePrize", -1},
                      {"LeagueID", -1},     {"LeagueDuration", -1}, {"LeagueEntryFee", -1}};
    const Keys after{{"PlayerMoney", 70}, {"IsLeague", 1},        {"LeaguePrize", 150},
                     {"LeagueID", 2},     {"LeagueDuration", 90}, {"LeagueEntryFee", 50}};
    killAtEveryWrite(start, before, after, [](fb::Engine& e) {
        e.addScene("Leagues", scenes::buildSoccerLeagues);
        e.addScene("Game-qz", standIn);
        e.addScene("Config-qz", standIn);
        e.openScene(0);
        e.runFrames(1);
        e.findPath("Canvas/League2")->getComponent<fb::ui::Button>()->click();
        e.runSeconds(2);
    });
}

TEST(KillAtEveryWrite, ASoccerWinPaysItsCoinsWithItsWinCountAndTheLaddersStep) {
    const Keys start{{"CounterType", 1},     {"GameTime", 2},       {"IsTournament", 1},
                     {"TorunamentLevel", 1}, {"PlayerMoney", 8800}, {"PlayerWins", 3}};
    const Keys before{
        {"PlayerMoney", 8800}, {"PlayerWins", 3}, {"TorunamentLevel", 1}, {"TorunamentMatchResult", -1}};
    const Keys after{
        {"PlayerMoney", 8900}, {"PlayerWins", 4}, {"TorunamentLevel", 2}, {"TorunamentMatchResult", 1}};
    killAtEveryWrite(start, before, after, [](fb::Engine& e) {
        e.addScene("Game-qz", scenes::buildSoccerMatch);
        e.addScene("Menu-qz", standIn);
        e.addScene("Tournament-qz", standIn);
        e.device().random().seed(7);
        e.openScene(0);
        soccer::MatchState::of(e).playerGoals = 1;
        e.runSeconds(2.2);
    });
}

} // namespace
