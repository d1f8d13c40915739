/*
 * Drives the match set-up screen by taps and checks what it shows, which scene its start button
 * opens and what it leaves in the profile. Each test hands a set of mode keys to setUp, which
 * gives back an engine with the screen already open. The test then steps the selectors through
 * their Next and Previous children and reads labels, sprites or stored integers. Stored values are
 * read with a fallback of -1, so a key that was not written cannot pass for a stored 0.
 */
#include "MenuFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "soccer/ConfigController.h"
#include "soccer/TeamArt.h"

#include <gtest/gtest.h>

namespace soccertest {
namespace {

using ModeKeys = std::map<std::string, int>;

// GameMode is 0 here as in the tournament, penalty and crazy sets, so only the four flags tell
// those modes apart. Each set names all five keys, which leaves none of them to a default.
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

// On a key that both maps hold, the value from more wins. The first map is taken by value, so the
// shared constants above stay as they are for the next test.
ModeKeys with(ModeKeys keys, const ModeKeys& more) {
    for (const auto& [k, v] : more)
        keys[k] = v;
    return keys;
}

// The keys go in before the scene opens, because the screen picks its selectors by mode. The
// caller owns the engine, and each case takes a new one so that no stored choice carries over.
std::unique_ptr<fb::Engine> setUp(const ModeKeys& keys) {
    auto e = menuEngine(keys);
    open(*e, "Config-qz");
    return e;
}

TEST(SoccerSetup, EachModeShowsItsSelectorsAndStartsItsScene) {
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
        // Two booleans are compared: the label must read "Select your team" when one side chooses,
        // and must read something else when both do.
        EXPECT_EQ(textAt(*e, "Canvas/P1Label") == "Select your team", !c.bothSides) << c.mode;
        ASSERT_TRUE(tap(*e, "Canvas/Start")) << c.mode;
        e->runFrames(1);
        EXPECT_EQ(sceneName(*e), c.next) << c.mode;
    }
}

// A stored level of 1 stands for a ladder in progress. Four modes are then sent on to the ladder
// scene, and two players stay on the set-up because their match has no part in it.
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
        auto e = setUp(with(c.keys, {{"TorunamentLevel", 1}}));
        e->runFrames(1);
        EXPECT_EQ(sceneName(*e), c.scene) << c.mode;
    }
}

TEST(SoccerSetup, SinglePlayerWritesSideTwoAsZeroAndTheFirstLengthInSeconds) {
    // The nines are leftovers from an earlier match. Starting has to overwrite them, since a
    // screen that merely skipped side two in this mode would leave 9 where the checks expect 0.
    auto e = setUp(with(SinglePlayer, {{"Player2Flag", 9}, {"OpponentFlag", 9}, {"GameTime", 9}}));
    // Two steps lead from team 0 past the locked team 1 to team 2, which is free. Stopping after
    // one step would hold the start button.
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    fb::Profile& p = e->profile();
    EXPECT_EQ(p.getInt("PlayerFlag", -1), 2);
    EXPECT_EQ(p.getInt("PlayerFormation", -1), 0);
    for (const char* k :
         {"Player2Formation", "Player2Flag", "OpponentFormation", "OpponentFlag", "GameField"})
        EXPECT_EQ(p.getInt(k, -1), 0) << k;
    EXPECT_EQ(p.getInt("GameTime", -1), soccer::ConfigController::FullMatchSeconds);
}

TEST(SoccerSetup, TwoPlayersWriteSideTwoUnderBothKeyPairsAndTheLengthInSeconds) {
    // Formation 1 is for sale: bought, so that the start button takes it.
    auto e = setUp(with(TwoPlayers, {{"shopItem-1", 1}}));
    // Team 1 is locked, team 2 free.
    ASSERT_TRUE(tap(*e, "Canvas/P2TeamSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/P2TeamSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/P2FormationSel/Next"));
    // Two steps from the first length reach "3 min", which is stored as 3 * 60 = 180.
    ASSERT_TRUE(tap(*e, "Canvas/TimeSel/Next"));
    ASSERT_TRUE(tap(*e, "Canvas/TimeSel/Next"));
    EXPECT_EQ(textAt(*e, "Canvas/TimeSel/Label"), "3 min");
    // One step back from the first field wraps to the last one, stored as 3.
    ASSERT_TRUE(tap(*e, "Canvas/FieldSel/Previous"));
    e->runFrames(1);
    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    fb::Profile& p = e->profile();
    // Side two's choice goes under the Player2 and the Opponent names alike, so both pairs must
    // hold team 2 and formation 1.
    EXPECT_EQ(p.getInt("Player2Flag", -1), 2);
    EXPECT_EQ(p.getInt("OpponentFlag", -1), 2);
    EXPECT_EQ(p.getInt("Player2Formation", -1), 1);
    EXPECT_EQ(p.getInt("OpponentFormation", -1), 1);
    EXPECT_EQ(p.getInt("GameTime", -1), 180);
    EXPECT_EQ(p.getInt("GameField", -1), 3);
}

// A number with "min" is multiplied by 60 and one with "sec" is taken as it is. An empty label, a
// missing number, a zero or an unknown unit falls back to the full match of 300 seconds.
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
    // The sprite is looked up on each call, so flag() gives the picture after the latest tap and
    // not the one from when the lambda was made.
    auto flag = [&] { return e->findPath("Canvas/P1TeamSel/Flag")->getComponent<fb::ui::Image>()->sprite; };
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Previous"));
    EXPECT_EQ(flag(), soccer::TeamArt::flag(soccer::TeamArt::TeamCount - 1));
    ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
    EXPECT_EQ(flag(), soccer::TeamArt::flag(0));
    // Formations wrap in the same way: back from the first, "1-2-2", to the last, "1-1-1-1-1", and
    // forward to the first again.
    ASSERT_TRUE(tap(*e, "Canvas/P1FormationSel/Previous"));
    EXPECT_EQ(textAt(*e, "Canvas/P1FormationSel/Label"), "1-1-1-1-1");
    ASSERT_TRUE(tap(*e, "Canvas/P1FormationSel/Next"));
    EXPECT_EQ(textAt(*e, "Canvas/P1FormationSel/Label"), "1-2-2");
}

// Either of two keys opens an entry: the shop's item key or the lock's own. For teams the shop
// number is 101 plus the team, so team 3 is item 104, while formation 1 is simply item 1.
TEST(SoccerSetup, ALockedTeamOrFormationShowsItsLockAndHoldsTheStartButton) {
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
        // Team 0 and formation 0 are free, so the lock starts hidden and a lock seen later comes
        // from the steps.
        EXPECT_FALSE(shownAt(*e, c.lock)) << c.what;
        // Next has to work on a locked entry as well: the way to team 3 leads over the locked team
        // 1.
        for (int i = 0; i < c.steps; ++i)
            ASSERT_TRUE(tap(*e, std::string("Canvas/") + c.sel + "/Next")) << c.what;
        e->runFrames(1);
        EXPECT_EQ(shownAt(*e, c.lock), c.locked) << c.what;
        // A held button makes tap return false, so the expected result is the opposite of the
        // lock.
        EXPECT_EQ(tap(*e, "Canvas/Start"), !c.locked) << c.what;
    }
}

TEST(SoccerSetup, EscapeAndBackReturnToTheMenuWithoutWriting) {
    for (bool escape : {true, false}) {
        auto e = setUp(TwoPlayers);
        // A choice is changed first, so that there is something the way back could wrongly store.
        ASSERT_TRUE(tap(*e, "Canvas/P1TeamSel/Next"));
        if (escape) {
            e->input().keyEvent(fb::Key::Escape, true);
        } else {
            ASSERT_TRUE(tap(*e, "Canvas/Back"));
        }
        e->runFrames(2);
        EXPECT_EQ(sceneName(*e), "Menu-qz") << escape;
        for (const char* k : {"PlayerFlag", "Player2Flag", "GameTime", "GameField"})
            EXPECT_FALSE(e->profile().hasKey(k)) << k;
    }
}

} // namespace
} // namespace soccertest
