/*
 * Exercises the match set-up screen: which selectors a mode shows, how choices step and wrap, what
 * locks the start button and what is written for the match. A test starts from a map of mode keys,
 * adds stored values with one helper and opens the screen with a seeded random source through
 * another. It then steps the selectors, runs a frame where the lock state matters, and presses
 * Start. Choices live in the screen until Start writes them to the profile, so the tests compare
 * the keys only after that press or after leaving.
 */
#include "soccer/MenuFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "services/BalanceLabel.h"
#include "soccer/art/TeamArt.h"
#include "soccer/menus/ConfigController.h"
#include "soccer/teams/FormationManager.h"
#include "soccer/teams/TeamsManager.h"

#include <gtest/gtest.h>

#include <set>

namespace soccertest {
namespace {

using ModeKeys = std::map<std::string, int>;

// These mode maps each set all five mode keys, so a test never depends on what a missing one
// defaults to.
const ModeKeys SinglePlayer{
    {"GameMode", 0}, {"IsLeague", 1}, {"IsCrazyMode", 0}, {"IsTournament", 0}, {"IsPenalty", 0}};
const ModeKeys TwoPlayers{
    {"GameMode", 1}, {"IsLeague", 0}, {"IsCrazyMode", 0}, {"IsTournament", 0}, {"IsPenalty", 0}};
const ModeKeys Tournament{
    {"GameMode", 0}, {"IsLeague", 0}, {"IsCrazyMode", 0}, {"IsTournament", 1}, {"IsPenalty", 0}};
const ModeKeys Penalty{
    {"GameMode", 0}, {"IsLeague", 0}, {"IsCrazyMode", 0}, {"IsTournament", 0}, {"IsPenalty", 1}};
const ModeKeys Crazy{
    {"GameMode", 0}, {"IsLeague", 0}, {"IsCrazyMode", 1}, {"IsTournament", 0}, {"IsPenalty", 0}};

// Values in `more` win over those in `keys`. The first map is taken by value, so the shared mode
// constants stay unchanged.
ModeKeys with(ModeKeys keys, const ModeKeys& more) {
    for (const auto& [k, v] : more)
        keys[k] = v;
    return keys;
}

std::unique_ptr<fb::Engine> setUp(const ModeKeys& keys, uint32_t seed = 7) {
    auto e = menuEngine(keys);
    // Seeded before the screen opens, because the computer's team is drawn from the device's
    // random source; seeding later could miss a draw.
    e->device().random().seed(seed);
    open(*e, "Config-qz");
    return e;
}

TEST(SoccerSetup, EachModeShowsItsSelectorsAndStartsItsScene) {
    // bothSides is true for two players alone: only then are the second side, the length and the
    // field chosen by hand.
    struct Case {
        const char* mode;
        ModeKeys keys;
        bool bothSides;
        std::string next;
    } cases[] = {{"single", SinglePlayer, false, "Leagues"},
                 {"two players", TwoPlayers, true, "Game-qz"},
                 {"tournament", Tournament, false, "Tournament-qz"},
                 {"penalty", Penalty, false, "Penalty-qz"},
                 {"crazy", Crazy, false, "Game-qz"}};
    for (const Case& c : cases) {
        auto e = setUp(c.keys);
        EXPECT_EQ(sceneName(*e), "Config-qz") << c.mode;
        EXPECT_TRUE(shownAt(*e, "Canvas/P1TeamSel")) << c.mode;
        for (const char* sel :
             {"Canvas/P2TeamSel", "Canvas/P2FormationSel", "Canvas/TimeSel", "Canvas/FieldSel"})
            EXPECT_EQ(shownAt(*e, sel), c.bothSides) << c.mode << " " << sel;
        // Compares two truths: the label must read "Select your team" exactly when a single side
        // chooses, and something else when both do.
        EXPECT_EQ(textAt(*e, "Canvas/P1Label") == "Select your team", !c.bothSides) << c.mode;
        ASSERT_TRUE(tap(*e, "Canvas/Start")) << c.mode;
        // One frame is enough here, as Start changes scene without the half-second wait of the
        // menu's buttons.
        e->runFrames(1);
        EXPECT_EQ(sceneName(*e), c.next) << c.mode;
    }
}

TEST(SoccerSetup, ATournamentUnderWaySkipsTheSetUpInEveryModeButTwoPlayers) {
    struct Case {
        const char* mode;
        ModeKeys keys;
        std::string scene;
    } cases[] = {{"single", SinglePlayer, "Tournament-qz"},
                 {"two players", TwoPlayers, "Config-qz"},
                 {"tournament", Tournament, "Tournament-qz"},
                 {"penalty", Penalty, "Tournament-qz"},
                 {"crazy", Crazy, "Tournament-qz"}};
    for (const Case& c : cases) {
        // The key is spelled this way in the profile and must match letter for letter. Start is
        // never pressed: the screen leaves by itself on opening, whatever mode was asked for,
        // unless two people play.
        auto e = setUp(with(c.keys, {{"TorunamentLevel", 1}}));
        e->runFrames(1);
        EXPECT_EQ(sceneName(*e), c.scene) << c.mode;
    }
}

TEST(SoccerSetup, AgainstTheComputerTheStoredLengthStaysAndTheComputerTakesAnotherTeam) {
    struct Case {
        const char* mode;
        ModeKeys keys;
    } cases[] = {{"single", SinglePlayer}, {"penalty", Penalty}, {"crazy", Crazy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both opponent keys start with a leftover 9 that Start has to replace, while the length
        // of 120 has to survive.
        auto e = setUp(with(c.keys, {{"Player2Flag", 9}, {"OpponentFlag", 9}, {"GameTime", 120}}));
        // Collects the opponents met on one full round of the player's teams. A repeated opponent
        // would leave the set smaller than TeamCount, so the size check demands a different one
        // for each choice.
        std::set<int> met;
        for (int step = 0; step < soccer::TeamsManager::TeamCount; ++step) {
            // Read anew on each step, since the Next press at the end of the loop changes both
            // counters.
            const int mine = e->findObjectOfType<soccer::ConfigController>()->p1TeamCounter;
            const int theirs = e->findObjectOfType<soccer::ConfigController>()->p2TeamCounter;
            EXPECT_NE(mine, theirs) << "team " << mine;
            met.insert(theirs);
            EXPECT_EQ(textAt(*e, "Canvas/Opponent"), "vs " + soccer::TeamsManager::teamName(theirs));
            EXPECT_EQ(textAt(*e, "Canvas/P1TeamSel/Name"), soccer::TeamsManager::teamName(mine));
            ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
        }
        EXPECT_EQ(met.size(), static_cast<size_t>(soccer::TeamsManager::TeamCount))
            << "it follows the choice";
        // Back on team 2 (free), whose opponent the same seed picks every time.
        ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
        ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
        // Gives the screen a frame to catch up with the new choice before Start; the way here
        // passes team 1, which is locked.
        e->runFrames(1);
        ASSERT_TRUE(tap(*e, "Canvas/Start"));
        fb::Profile& p = e->profile();
        EXPECT_EQ(p.getInt("PlayerFlag", -1), 2);
        EXPECT_EQ(p.getInt("PlayerFormation", -1), 0);
        const int cpu = p.getInt("OpponentFlag", -1);
        EXPECT_NE(cpu, 2);
        EXPECT_EQ(p.getInt("Player2Flag", -1), cpu) << "the computer's turn time and power are its team's";
        // A second screen without the leftover keys reaches team 2 in two presses instead of a
        // full round and more, yet meets the same opponent. The draw therefore hangs on the seed
        // and the choice, not on the number of presses.
        auto again = setUp(c.keys);
        ASSERT_TRUE(tap(*again, "Canvas/P1TeamSel/Next"));
        ASSERT_TRUE(tap(*again, "Canvas/P1TeamSel/Next"));
        EXPECT_EQ(again->findObjectOfType<soccer::ConfigController>()->p2TeamCounter, cpu) << "seeded";
        // The selectors for these are hidden in these modes, yet Start still writes them, as 0 and
        // not as absent keys.
        for (const char* k : {"Player2Formation", "OpponentFormation", "GameField"})
            EXPECT_EQ(p.getInt(k, -1), 0) << k;
        EXPECT_EQ(p.getInt("GameTime", -1), 120) << "the main menu's length is the match's";
    }
}

TEST(SoccerSetup, TheTournamentLeavesTheOpponentToItsLadder) {
    auto e = setUp(Tournament);
    EXPECT_FALSE(shownAt(*e, "Canvas/Opponent"));
    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    // Start writes 0 here instead of drawing a team; the default of -1 tells a written 0 from a
    // missing key.
    EXPECT_EQ(e->profile().getInt("Player2Flag", -1), 0);
}

TEST(SoccerSetup, TwoPlayersWriteSideTwoUnderBothKeyPairsAndTheLengthInSeconds) {
    // Formation 1 is for sale: bought, so that the start button takes it.
    auto e = setUp(with(TwoPlayers, {{"shopItem-1", 1}, {"GameTime", 120}}));
    EXPECT_EQ(textAt(*e, "Canvas/TimeSel/Label"), "2 min") << "the selector opens at the stored length";
    // Team 1 is locked, team 2 free.
    ASSERT_TRUE(tap(*e, "Canvas/P2TeamSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/P2TeamSel/Next"));
    EXPECT_EQ(textAt(*e, "Canvas/P2TeamSel/Name"), soccer::TeamsManager::teamName(2));
    ASSERT_TRUE(tap(*e, "Canvas/P2FormationSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/TimeSel/Next"));
    EXPECT_EQ(textAt(*e, "Canvas/TimeSel/Label"), "3 min");
    // The field starts at 0, so one step back wraps to the last field, number 3.
    ASSERT_TRUE(tap(*e, "Canvas/FieldSel/Previous"));
    e->runFrames(1);
    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    fb::Profile& p = e->profile();
    EXPECT_EQ(p.getInt("Player2Flag", -1), 2);
    EXPECT_EQ(p.getInt("OpponentFlag", -1), 2);
    EXPECT_EQ(p.getInt("Player2Formation", -1), 1);
    EXPECT_EQ(p.getInt("OpponentFormation", -1), 1);
    // One step from the stored 2 min to 3 min, written as 3 * 60 = 180 seconds.
    EXPECT_EQ(p.getInt("GameTime", -1), 180);
    EXPECT_EQ(p.getInt("GameField", -1), 3);

    // Every length the main menu offers has its label; anything else opens at a full match.
    for (int stored : {120, 180, 300, 77}) {
        auto s = setUp(with(TwoPlayers, {{"GameTime", stored}}));
        ASSERT_TRUE(tap(*s, "Canvas/Start"));
        // 77 matches no label, so the selector opens at the full match of 300 s and Start writes
        // that; the other three come back unchanged.
        EXPECT_EQ(s->profile().getInt("GameTime", -1), stored == 77 ? 300 : stored) << stored;
    }
}

// A number with its unit is converted, so "10 min" gives 10 * 60 = 600 and "45 sec" stays 45.
// Empty text, a missing or zero number and an unknown unit all give the full match of 300.
TEST(SoccerSetup, LengthLabelsBecomeSeconds) {
    struct Case {
        const char* label;
        int seconds;
    } cases[] = {{"Full match", 300}, {"2 min", 120}, {"10 min", 600}, {"45 sec", 45},
                 {"", 300},           {"min", 300},   {"0 min", 300},  {"5 hours", 300}};
    for (const Case& c : cases)
        EXPECT_EQ(soccer::ConfigController::lengthSeconds(c.label), c.seconds) << c.label;
}

TEST(SoccerSetup, TeamsWrapAtBothEnds) {
    auto e = setUp(TwoPlayers);
    // Looks the image up again on each call, so the sprite read is the one shown after the latest
    // press.
    auto flag = [&] { return e->findPath("Canvas/P1TeamSel/Flag")->getComponent<fb::ui::Image>()->sprite; };
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Previous"));
    EXPECT_EQ(flag(), soccer::TeamArt::flag(soccer::TeamArt::TeamCount - 1));
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
    EXPECT_EQ(flag(), soccer::TeamArt::flag(0));
    // Formations wrap in the same way: back from the first lands on the last, "1-1-1-1-1", and
    // forward again returns to "1-2-2".
    ASSERT_TRUE(tap(*e, "Canvas/P1FormationSel/Previous"));
    EXPECT_EQ(textAt(*e, "Canvas/P1FormationSel/Label"), "1-1-1-1-1");
    ASSERT_TRUE(tap(*e, "Canvas/P1FormationSel/Next"));
    EXPECT_EQ(textAt(*e, "Canvas/P1FormationSel/Label"), "1-2-2");
}

TEST(SoccerSetup, ALockedTeamOrFormationShowsItsLockAndHoldsTheStartButton) {
    // A team or formation opens through either of two keys, the shop's item key or the lock's own.
    // Since the selectors start at 0, `steps` is both the number of presses and the index of the
    // item reached, and the price and name checks below rely on that.
    struct Case {
        const char* what;
        ModeKeys bought;
        const char* sel;
        int steps;
        const char* lock;
        bool locked;
    } cases[] = {
        {"team 3 from the table", {}, "P1TeamSel", 3, "Canvas/P1TeamSel/Lock", true},
        {"team 3 bought in the shop", {{"shopItem-104", 1}}, "P1TeamSel", 3, "Canvas/P1TeamSel/Lock", false},
        {"team 3 under the lock's key", {{"shopTeam-3", 1}}, "P1TeamSel", 3, "Canvas/P1TeamSel/Lock", false},
        {"team 2 is free", {}, "P1TeamSel", 2, "Canvas/P1TeamSel/Lock", false},
        {"formation 1", {}, "P1FormationSel", 1, "Canvas/P1FormationSel/Lock", true},
        {"formation 1 bought", {{"shopItem-1", 1}}, "P1FormationSel", 1, "Canvas/P1FormationSel/Lock", false},
        {"formation 1 under the lock's key",
         {{"shopFormation-1", 1}},
         "P1FormationSel",
         1,
         "Canvas/P1FormationSel/Lock",
         false}};
    for (const Case& c : cases) {
        auto e = setUp(with(TwoPlayers, c.bought));
        e->runFrames(1);
        // Nothing is locked on opening, as the first team and the first formation are free, so a
        // lock seen later comes from the steps.
        EXPECT_FALSE(shownAt(*e, c.lock)) << c.what;
        for (int i = 0; i < c.steps; ++i)
            ASSERT_TRUE(tap(*e, std::string("Canvas/") + c.sel + "/Next")) << c.what;
        e->runFrames(1);
        EXPECT_EQ(shownAt(*e, c.lock), c.locked) << c.what;
        EXPECT_EQ(shownAt(*e, "Canvas/LockReason"), c.locked) << c.what;
        if (c.locked) {
            const bool team = std::string(c.sel) == "P1TeamSel";
            // Team prices come from the team table and formation prices from the x of the
            // formation's info, cut to a whole number; both get thousands separators as in the
            // message.
            const std::string price = services::BalanceLabel::withSeparators(
                team ? soccer::TeamsManager::teamPrice(c.steps)
                     : static_cast<int>(soccer::FormationManager::getFormationInfo(e->profile(), c.steps).x));
            EXPECT_EQ(textAt(*e, "Canvas/LockReason"),
                      (team ? soccer::TeamsManager::teamName(c.steps)
                            : "Formation " + textAt(*e, "Canvas/P1FormationSel/Label")) +
                          " is locked: buy it in the SHOP for " + price + " coins")
                << c.what;
        }
        // tap returns false while the item is locked, so the start button cannot be pressed at
        // all, rather than being pressed without effect.
        EXPECT_EQ(tap(*e, "Canvas/Start"), !c.locked) << c.what;
    }
}

TEST(SoccerSetup, EscapeAndBackReturnToTheMenuWithoutWriting) {
    for (bool escape : {true, false}) {
        auto e = setUp(TwoPlayers);
        // A choice is changed first, so that there is something unsaved that leaving could wrongly
        // write.
        ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
        if (escape) {
            e->input().keyEvent(fb::Key::Escape, true);
        } else {
            ASSERT_TRUE(tap(*e, "Canvas/Back"));
        }
        e->runFrames(2);
        EXPECT_EQ(sceneName(*e), "Menu-qz") << escape;
        // setUp stored only the mode keys, so finding one of these would mean the screen wrote it
        // on opening or on leaving.
        for (const char* k : {"PlayerFlag", "Player2Flag", "GameTime", "GameField"})
            EXPECT_FALSE(e->profile().hasKey(k)) << k;
    }
}

} // namespace
} // namespace soccertest
