#include "soccer/MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/device/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "scenes/SoccerScenes.h"
#include "scenes/SoccerTournamentScene.h"
#include "soccer/art/TeamArt.h"
#include "soccer/match/GameController.h"
#include "soccer/match/MatchState.h"
#include "soccer/tournament/TournamentManager.h"
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace soccertest {
namespace {

using soccer::TeamArt;
using soccer::TournamentManager;
using Keys = std::map<std::string, int>;

/// An engine whose build list holds the real ladder (and, with `realMatch`, the real match scene) and
/// stand-ins for the scenes the ladder opens; `keys` are stored first. The ladder is not opened.
std::unique_ptr<fb::Engine> ladderEngine(const Keys& keys = {}, uint32_t seed = 7, bool realMatch = false) {
    auto e = fbtest::makeEngine();
    for (const auto& [k, v] : keys)
        e->profile().setInt(k, v);
    e->device().random().seed(seed);
    auto stub = [](fb::Engine& en) { en.create("Stand-in"); };
    e->addScene("Menu-qz", stub);
    e->addScene("Tournament-qz", scenes::buildSoccerTournament);
    e->addScene("Game-qz", realMatch ? scenes::buildSoccerMatch : stub);
    return e;
}

std::unique_ptr<fb::Engine> ladder(const Keys& keys = {}, uint32_t seed = 7) {
    auto e = ladderEngine(keys, seed);
    open(*e, "Tournament-qz");
    return e;
}

// Dereferences the search result unchecked, so call it only while the ladder scene is open. The
// reference does not outlive a reload; tests that cross one hold an fb::Ref or search again.
TournamentManager& manager(fb::Engine& e) {
    return *e.findObjectOfType<TournamentManager>();
}

std::string slotPath(const std::string& level, int i) {
    // slotPath("LevelA", 2) gives "Canvas/Ladder/LevelA2Place/LevelA2": the picture sits under a
    // place object of the same name.
    return "Canvas/Ladder/" + level + std::to_string(i) + "Place/" + level + std::to_string(i);
}

/// The team a slot shows, -1 while it is hidden, -2 for a picture that is no team's.
int shownTeam(fb::Engine& e, const std::string& level, int i) {
    auto* o = e.findPath(slotPath(level, i));
    // A missing object and an object without an Image both end as null here, so the next line
    // reports them as -1, the same as a hidden slot.
    auto* img = o ? o->getComponent<fb::ui::Image>() : nullptr;
    if (!img || !img->enabled() || !o->activeInHierarchy()) return -1;
    for (int t = 0; t < TeamArt::TeamCount; ++t)
        if (img->sprite == TeamArt::flag(t)) return t;
    return -2;
}

// Returns -1 for an absent key, which keeps it apart from a stored 0, a valid team, result and
// level. A key that really holds -1 looks absent.
int stored(fb::Engine& e, const std::string& key) {
    return e.profile().hasKey(key) ? e.profile().getInt(key, 0) : -1;
}

std::vector<int> slotsA(fb::Engine& e) {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(stored(e, "TournamentTeams" + std::to_string(i)));
    return out;
}

/// Every key of the ladder, for the checks that it is gone.
std::vector<std::string> ladderKeys() {
    // These names must match the stored keys letter for letter: a key spelled differently here
    // would be absent anyway, and its check would pass for nothing. The list comes to 22 keys (2 +
    // 8 + 4 * 2 + 2 * 2); PlayerFlag and PlayerMoney are not among them, as they outlast a ladder.
    std::vector<std::string> k{"TorunamentLevel", "TorunamentMatchResult"};
    for (int i = 0; i < 8; ++i)
        k.push_back("TournamentTeams" + std::to_string(i));
    for (int m = 0; m < 4; ++m) {
        k.push_back("MatchResultsLevelA" + std::to_string(m));
        k.push_back("WinnersLevelA" + std::to_string(m));
    }
    for (int m = 0; m < 2; ++m) {
        k.push_back("MatchResultsLevelB" + std::to_string(m));
        k.push_back("WinnersLevelB" + std::to_string(m));
    }
    return k;
}

/// A first round as the draw left it: slots 0 to 7 hold `teams`.
Keys drawn(const std::vector<int>& teams, Keys more = {}) {
    // `more` is a copy, so the caller's map stays as it was; a TournamentTeams key already in it
    // is overwritten.
    for (size_t i = 0; i < teams.size(); ++i)
        more["TournamentTeams" + std::to_string(i)] = teams[i];
    return more;
}

// Neighbours meet: match m pairs slots 2m and 2m + 1, here 3-6, 0-5, 7-1 and 4-2. Slot 0 is the
// player's, so team 3 is the player in the tests that start from this draw.
const std::vector<int> Draw{3, 6, 0, 5, 7, 1, 4, 2};

/// The Draw with its first round played: the winners 3, 5, 7 and 2 (slots 0, 3, 4 and 7).
Keys firstRoundDecided(Keys more) {
    // Result 1 means the first team of the pair won, 0 the second. Match 1 pairs 0 and 5 with
    // result 0, so 5 goes on; match 2 pairs 7 and 1 with result 1, so 7 does. The two arrays must
    // agree with each other and with Draw.
    const int results[] = {1, 0, 1, 0}, winners[] = {3, 5, 7, 2};
    for (int m = 0; m < 4; ++m) {
        more["MatchResultsLevelA" + std::to_string(m)] = results[m];
        more["WinnersLevelA" + std::to_string(m)] = winners[m];
    }
    return drawn(Draw, more);
}

TEST(Tournament, TheDrawPutsThePlayerFirstAndMovesEveryOtherTeam) {
    struct Case {
        int player;
        // The opponents are the first seven teams counted from 0 with the player left out: player
        // 3 gives 0 to 7 without 3, while player 10 is not among the first seven, so the list
        // stops at 6.
        std::vector<int> others; ///< the list before the shuffle
    } cases[] = {{3, {0, 1, 2, 4, 5, 6, 7}},
                 {10, {0, 1, 2, 3, 4, 5, 6}},
                 {0, {1, 2, 3, 4, 5, 6, 7}},
                 {7, {0, 1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 7u, 99u, 2024u}) {
            // The stray MatchResultsLevelA2 stands for a leftover of an earlier ladder. No level
            // is stored, which the screen treats as stage 0.
            auto e = ladder({{"PlayerFlag", c.player}, {"MatchResultsLevelA2", 1}}, seed);
            std::vector<int> slots = slotsA(*e);
            ASSERT_EQ(slots[0], c.player) << c.player;
            // Counted before shownTeam runs: that helper walks TeamArt::flag upwards from 0, so
            // for player 10 it also asks for teams 8 and 9, which are not in the draw.
            EXPECT_EQ(manager(*e).availableFlags.made(), 8)
                << "only the eight teams drawn have their flags made";
            std::vector<int> rest(slots.begin() + 1, slots.end());
            // Sorting a copy checks that the draw holds the right teams, each once, while `rest`
            // keeps the drawn order for the position check that follows.
            std::vector<int> sorted = rest;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, c.others) << c.player << " seed " << seed;
            // Entry i of the list sits in slot i + 1. For player 3, entry 3 was team 4 before the
            // shuffle, so slot 4 may show any of the opponents but 4.
            for (size_t i = 0; i < rest.size(); ++i)
                EXPECT_NE(rest[i], c.others[i]) << "entry " << i << " kept its place, seed " << seed;
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(shownTeam(*e, "LevelA", i), slots[static_cast<size_t>(i)]) << i;
            // With no match played, the later rounds have no teams yet and their slots must stay
            // hidden.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(shownTeam(*e, "LevelB", i), -1);
            EXPECT_EQ(shownTeam(*e, "LevelC", 0), -1);
            EXPECT_EQ(shownTeam(*e, "LevelD", 0), -1);
            EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), "Start");
            EXPECT_TRUE(shownAt(*e, "Canvas/Exit"));
            EXPECT_FALSE(e->profile().hasKey("MatchResultsLevelA2")) << "stage 0 clears the old ladder first";
        }
    }
}

TEST(Tournament, TheShuffleMovesEveryEntry) {
    auto e = ladder();
    auto& tm = manager(*e);
    // One engine serves all the runs, so the generator moves on between them and the five-entry
    // list meets many different shuffles from a single seed.
    for (int run = 0; run < 50; ++run) {
        // Two entries can both move in only one way, by changing places, so the result is exact
        // whatever the generator gives.
        std::vector<int> two{5, 9};
        tm.shuffleList(two);
        EXPECT_EQ(two, (std::vector<int>{9, 5}));
        std::vector<int> five{0, 1, 2, 3, 4};
        tm.shuffleList(five);
        // Each value equals its starting index, so finding i at position i would mean the entry
        // never moved.
        for (int i = 0; i < 5; ++i)
            EXPECT_NE(five[static_cast<size_t>(i)], i);
    }
    // A lone entry has nowhere to go and an empty list has no entries; both calls must return and
    // leave the list as it was.
    std::vector<int> one{4}, none;
    tm.shuffleList(one);
    tm.shuffleList(none);
    EXPECT_EQ(one, std::vector<int>{4});
    EXPECT_TRUE(none.empty());
}

TEST(Tournament, StartPlaysTheFirstPairingAsATournamentMatch) {
    // The mode keys start at values other than those a tournament match needs, so the checks below
    // can only pass if the press writes each of them. IsTournament starts absent.
    auto e = ladder({{"PlayerFlag", 3},
                     {"GameMode", 1},
                     {"IsLeague", 1},
                     {"IsCrazyMode", 1},
                     {"IsPenalty", 1},
                     {"CounterType", 0}});
    std::vector<int> slots = slotsA(*e);
    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    // The press asks for the next scene; a frame has to run before sceneName can report it.
    e->runFrames(1);
    EXPECT_EQ(sceneName(*e), "Game-qz");
    auto& p = e->profile();
    EXPECT_EQ(p.getInt("PlayerFlag", -1), 3);
    EXPECT_EQ(p.getInt("OpponentFlag", -1), slots[1]);
    const Keys mode{{"GameMode", 0},     {"IsLeague", 0},  {"IsCrazyMode", 0},
                    {"IsTournament", 1}, {"IsPenalty", 0}, {"CounterType", 100}};
    for (const auto& [k, v] : mode)
        EXPECT_EQ(p.getInt(k, -1), v) << k;
    EXPECT_EQ(p.getInt("TorunamentLevel", -1), -1) << "the match raises the level, not the ladder";
}

TEST(Tournament, AWonFirstRoundShowsTheSecondAndKeepsItsTossOnTheNextVisit) {
    // A won match leaves level 1 and result 1. The screen takes pairing 0 from that result and
    // tosses for pairings 1 to 3, which the player had no part in.
    auto e = ladder(drawn(Draw, {{"TorunamentLevel", 1}, {"TorunamentMatchResult", 1}}), 3);
    EXPECT_EQ(stored(*e, "MatchResultsLevelA0"), 1);
    std::vector<int> winners, results;
    for (int m = 0; m < 4; ++m) {
        int r = stored(*e, "MatchResultsLevelA" + std::to_string(m));
        // An absent key reads as -1 and stops the test here, before r picks a slot in the next
        // check.
        ASSERT_TRUE(r == 0 || r == 1) << m;
        int w = stored(*e, "WinnersLevelA" + std::to_string(m));
        // Result 1 sends on slot 2m, result 0 slot 2m + 1. For m = 2 that is Draw[4] = 7 or
        // Draw[5] = 1.
        EXPECT_EQ(w, Draw[static_cast<size_t>(r == 1 ? 2 * m : 2 * m + 1)]) << m;
        EXPECT_EQ(shownTeam(*e, "LevelB", m), w) << m;
        results.push_back(r);
        winners.push_back(w);
    }
    EXPECT_EQ(shownTeam(*e, "LevelB", 0), 3) << "the player's team leads the second round";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shownTeam(*e, "LevelA", i), Draw[static_cast<size_t>(i)]);
    EXPECT_EQ(shownTeam(*e, "LevelC", 0), -1);
    EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), "Continue");
    EXPECT_TRUE(shownAt(*e, "Canvas/Exit"));

    // Other seeds toss differently, but the first visit's toss stands.
    for (uint32_t seed : {4u, 5u, 6u, 8u}) {
        // Reseeding before each reopening means a screen that tossed again would very likely give
        // another set of winners in at least one of the four visits.
        e->device().random().seed(seed);
        open(*e, "Tournament-qz");
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(stored(*e, "MatchResultsLevelA" + std::to_string(m)), results[static_cast<size_t>(m)]);
            EXPECT_EQ(shownTeam(*e, "LevelB", m), winners[static_cast<size_t>(m)]);
        }
    }

    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    e->runFrames(1);
    EXPECT_EQ(sceneName(*e), "Game-qz");
    EXPECT_EQ(e->profile().getInt("PlayerFlag", -1), 3);
    // In the second round the player meets the winner of pairing 1, which is team 0 or 5 depending
    // on the toss.
    EXPECT_EQ(e->profile().getInt("OpponentFlag", -1), winners[1]);
}

TEST(Tournament, TheCoinTossesAreFair) {
    int firstWins = 0, tosses = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        auto e = ladder(drawn(Draw, {{"TorunamentLevel", 1}, {"TorunamentMatchResult", 1}}), seed);
        // Pairing 0 is left out because the player's result decides it. A result is 1 when the
        // first team wins, so adding the stored values counts those wins.
        for (int m = 1; m < 4; ++m, ++tosses)
            firstWins += stored(*e, "MatchResultsLevelA" + std::to_string(m));
    }
    // 60 seeds with 3 tosses each make 180, so the count must lie strictly between 45 and 135. The
    // seeds are fixed, which makes the outcome the same on every run.
    EXPECT_GT(firstWins, tosses / 4);
    EXPECT_LT(firstWins, tosses * 3 / 4);
}

TEST(Tournament, ALostMatchEndsTheTournamentWithoutPay) {
    // The cases cover both rounds before the final, plus a result of 7: only 1 counts as a win, so
    // 7 ends the ladder like a 0 and is stored as 0 for the player's pairing.
    struct Case {
        const char* what;
        Keys keys;
        const char* decided; ///< the player's pairing, as the screen stored it
    } cases[] = {
        {"first round", drawn(Draw, {{"TorunamentLevel", 1}, {"TorunamentMatchResult", 0}}),
         "MatchResultsLevelA0"},
        {"second round",
         drawn(Draw, {{"TorunamentLevel", 2},
                      {"TorunamentMatchResult", 0},
                      {"WinnersLevelA0", 3},
                      {"MatchResultsLevelA0", 1}}),
         "MatchResultsLevelB0"},
        {"a result that is no result", drawn(Draw, {{"TorunamentLevel", 1}, {"TorunamentMatchResult", 7}}),
         "MatchResultsLevelA0"},
    };
    // Taken by value because the money is added to the keys of each case.
    for (Case c : cases) {
        c.keys["PlayerMoney"] = 420;
        auto e = ladder(c.keys);
        EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), "Exit") << c.what;
        // After a loss the main button itself becomes the way out, so the separate Exit button is
        // hidden.
        EXPECT_FALSE(shownAt(*e, "Canvas/Exit")) << c.what;
        EXPECT_EQ(stored(*e, c.decided), 0) << c.what;
        ASSERT_TRUE(tap(*e, "Canvas/Start")) << c.what;
        e->runFrames(1);
        EXPECT_EQ(sceneName(*e), "Menu-qz") << c.what;
        // Leaving after a loss must wipe the whole ladder; a key left behind would show up in the
        // next tournament.
        for (const std::string& k : ladderKeys())
            EXPECT_FALSE(e->profile().hasKey(k)) << c.what << ": " << k;
        EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 420) << c.what;
    }
}

TEST(Tournament, TheFinalIsDrawnFromTheSecondRound) {
    // Level 2 with result 1 means the player has won the second round. The keys of the first round
    // are supplied as settled, so only pairing 1 of the second round is left to toss.
    Keys keys = firstRoundDecided({{"TorunamentLevel", 2}, {"TorunamentMatchResult", 1}});
    auto e = ladder(keys, 11);
    std::vector<int> b{3, 5, 7, 2};
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(shownTeam(*e, "LevelB", m), b[static_cast<size_t>(m)]);
    EXPECT_EQ(stored(*e, "MatchResultsLevelB0"), 1);
    int toss = stored(*e, "MatchResultsLevelB1");
    // The second round stands as 3-5 and 7-2. Pairing 1 sends on 7 when its result is 1 and 2 when
    // it is 0, and that team is the player's opponent in the final.
    int other = toss == 1 ? 7 : 2;
    EXPECT_EQ(stored(*e, "WinnersLevelB0"), 3);
    EXPECT_EQ(stored(*e, "WinnersLevelB1"), other);
    EXPECT_EQ(shownTeam(*e, "LevelC", 0), 3);
    EXPECT_EQ(shownTeam(*e, "LevelC", 1), other);
    EXPECT_EQ(shownTeam(*e, "LevelD", 0), -1);
    EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), "Continue");
    EXPECT_EQ(stored(*e, "MatchResultsLevelA1"), 0) << "the first round is not tossed again";

    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    e->runFrames(1);
    EXPECT_EQ(sceneName(*e), "Game-qz");
    EXPECT_EQ(e->profile().getInt("PlayerFlag", -1), 3);
    EXPECT_EQ(e->profile().getInt("OpponentFlag", -1), other);
}

TEST(Tournament, TheChampionScreenPaysOnlyAWonFinal) {
    // The final is 3 against 7. A win makes 3 the champion and turns 250 into 5250, a prize of
    // 5000; a loss makes 7 the champion and leaves the 250 alone.
    struct Case {
        int result;
        const char* caption;
        int champion;
        int money;
    } cases[] = {{1, "Finish", 3, 5250}, {0, "Oh No!!", 7, 250}};
    for (const Case& c : cases) {
        Keys keys = firstRoundDecided({{"TorunamentLevel", 3},
                                       {"TorunamentMatchResult", c.result},
                                       {"PlayerMoney", 250},
                                       {"MatchResultsLevelB0", 1},
                                       {"MatchResultsLevelB1", 1},
                                       {"WinnersLevelB0", 3},
                                       {"WinnersLevelB1", 7}});
        auto e = ladder(keys);
        EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), c.caption);
        EXPECT_FALSE(shownAt(*e, "Canvas/Exit"));
        EXPECT_EQ(shownTeam(*e, "LevelD", 0), c.champion);
        EXPECT_EQ(shownTeam(*e, "LevelC", 1), 7);
        EXPECT_EQ(shownTeam(*e, "LevelB", 3), 2);
        EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 250) << "nothing is paid before the press";
        ASSERT_TRUE(tap(*e, "Canvas/Start"));
        e->runFrames(1);
        EXPECT_EQ(sceneName(*e), "Menu-qz");
        EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), c.money) << c.caption;
        // The ladder is cleared whether the final was won or lost, so a champion cannot come back
        // and collect twice.
        for (const std::string& k : ladderKeys())
            EXPECT_FALSE(e->profile().hasKey(k)) << c.caption << ": " << k;
    }
}

TEST(Tournament, ExitClearsTheLadderAndEscapeKeepsIt) {
    auto e = ladder(drawn(Draw, {{"TorunamentLevel", 1}, {"TorunamentMatchResult", 1}, {"PlayerMoney", 9}}));
    // Escape leaves for the menu like Exit does, but the level and the winners have to survive so
    // that the tournament can be resumed.
    e->input().keyEvent(fb::Key::Escape, true);
    e->runFrames(2);
    e->input().keyEvent(fb::Key::Escape, false);
    EXPECT_EQ(sceneName(*e), "Menu-qz");
    EXPECT_EQ(stored(*e, "TorunamentLevel"), 1);
    EXPECT_EQ(stored(*e, "WinnersLevelA0"), 3);

    // Opening the screen again works from the kept keys, which puts Exit to the test on the same
    // ladder that Escape left.
    open(*e, "Tournament-qz");
    ASSERT_TRUE(tap(*e, "Canvas/Exit"));
    e->runFrames(1);
    EXPECT_EQ(sceneName(*e), "Menu-qz");
    for (const std::string& k : ladderKeys())
        EXPECT_FALSE(e->profile().hasKey(k)) << k;
    EXPECT_EQ(e->profile().getInt("PlayerMoney", -1), 9);
}

TEST(Tournament, AStageThatIsNoStageDrawsNothingAndTheButtonStaysDown) {
    // Stages run from 0 to 3. For 5 the screen fills no later round and the main button takes no
    // press, but Exit still offers a way out and the stored draw is untouched.
    auto e = ladder(drawn(Draw, {{"TorunamentLevel", 5}, {"TorunamentMatchResult", 1}}));
    EXPECT_EQ(shownTeam(*e, "LevelB", 0), -1);
    EXPECT_FALSE(tap(*e, "Canvas/Start"));
    EXPECT_TRUE(shownAt(*e, "Canvas/Exit"));
    EXPECT_EQ(stored(*e, "TournamentTeams1"), 6);
}

/// Presses a key for one frame, lets the frame after it run, and releases it.
void press(fb::Engine& e, fb::Key k) {
    // Three frames run in all, one with the key down and two after its release, so a reload the
    // key asks for has taken effect before the caller looks.
    e.input().keyEvent(k, true);
    e.runFrames(1);
    e.input().keyEvent(k, false);
    e.runFrames(2);
}

TEST(Tournament, TheWinKeyDoesNothingOnTheChampionScreen) {
    // At level 3 the final has been played. Another win or loss would have no stage to lead to, so
    // both keys must leave level and result as they are.
    Keys keys = drawn(Draw, {{"TorunamentLevel", 3}, {"TorunamentMatchResult", 0}, {"WinnersLevelB1", 7}});
    auto e = ladder(keys);
    // The Ref turns false once its object is destroyed, so it tells a screen that stayed open from
    // one that was reloaded with the same keys.
    fb::Ref<TournamentManager> before(&manager(*e));
    for (fb::Key k : {fb::Key::W, fb::Key::L}) {
        press(*e, k);
        EXPECT_EQ(stored(*e, "TorunamentLevel"), 3);
        EXPECT_EQ(stored(*e, "TorunamentMatchResult"), 0);
        EXPECT_TRUE(before) << "the screen was not reloaded";
    }
}

#ifndef NDEBUG
TEST(Tournament, DebugKeysWinLoseReloadAndLog) {
    auto e = ladder({{"PlayerFlag", 3}});
    // W stands in for a won match: it raises the level, stores result 1 and reloads the screen,
    // which then settles the first round as after a real match.
    press(*e, fb::Key::W);
    EXPECT_EQ(stored(*e, "TorunamentLevel"), 1);
    EXPECT_EQ(stored(*e, "TorunamentMatchResult"), 1);
    EXPECT_EQ(e->findObjectOfType<TournamentManager>()->torunamentLevel, 1);
    EXPECT_EQ(shownTeam(*e, "LevelB", 0), 3);
    // L raises the level as well, from 1 to 2, but stores a loss, so the reloaded screen offers
    // only the way out.
    press(*e, fb::Key::L);
    EXPECT_EQ(stored(*e, "TorunamentLevel"), 2);
    EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), "Exit");

    // Taken after the reloads of W and L, so that only R can be what destroys this manager.
    fb::Ref<TournamentManager> before(&manager(*e));
    press(*e, fb::Key::R);
    EXPECT_FALSE(before) << "R reloads the screen";
    EXPECT_EQ(stored(*e, "TorunamentLevel"), 2);

    press(*e, fb::Key::P);
    EXPECT_TRUE(fb::Log::contains("Team 0 Flag Index = 3"));
    EXPECT_TRUE(fb::Log::contains("Winners A 0 Flag Index = 3"));
    // The winner of pairing 1 in the second round comes from a toss, so the expected number is
    // read from the profile instead of being written out.
    EXPECT_TRUE(
        fb::Log::contains("Winners B 1 Flag Index = " + std::to_string(stored(*e, "WinnersLevelB1"))));
}
#else
TEST(Tournament, ReleaseBuildsIgnoreTheDebugKeys) {
    auto e = ladder({{"PlayerFlag", 3}});
    fb::Ref<TournamentManager> before(&manager(*e));
    // All four keys are pressed in one run, so the surviving Ref, the absent level and the missing
    // log text together cover every one of them.
    for (fb::Key k : {fb::Key::W, fb::Key::L, fb::Key::R, fb::Key::P})
        press(*e, k);
    EXPECT_TRUE(before);
    EXPECT_EQ(stored(*e, "TorunamentLevel"), -1);
    EXPECT_FALSE(fb::Log::contains("Flag Index"));
}
#endif

TEST(Tournament, ADrawnMatchLeavesTheLadderAtTheNextStageAsALoss) {
    auto e = ladderEngine({{"PlayerFlag", 2}, {"GameTime", 2}, {"IsTournament", 1}}, 7, true);
    open(*e, "Tournament-qz");
    ASSERT_TRUE(tap(*e, "Canvas/Start"));
    e->runFrames(1);
    ASSERT_EQ(sceneName(*e), "Game-qz");
    // The goals are set directly, so a level score needs no shots. The match then runs 2.5
    // seconds, past its GameTime of 2, and ends by itself.
    soccer::MatchState::of(*e).playerGoals = 1;
    soccer::MatchState::of(*e).opponentGoals = 1;
    e->runSeconds(2.5);
    ASSERT_TRUE(soccer::MatchState::of(*e).gameIsFinished);
    EXPECT_EQ(stored(*e, "TorunamentLevel"), 1);
    // A tournament pairing needs a winner, so anything short of a win by the player is stored as
    // 0.
    EXPECT_EQ(stored(*e, "TorunamentMatchResult"), 0);
    ASSERT_TRUE(tap(*e, "Canvas/ResultPanel/Card/ContinueButton"));
    e->runFrames(2);
    ASSERT_EQ(sceneName(*e), "Tournament-qz");
    EXPECT_EQ(textAt(*e, "Canvas/Start/Text"), "Exit");
    // With result 0 the second team of pairing 0 goes on, so the opponent from slot 1 takes the
    // player's place in the second round.
    EXPECT_EQ(shownTeam(*e, "LevelB", 0), stored(*e, "TournamentTeams1"));
}

TEST(Tournament, AMatchsEndRaisesAStoredLevelAtMostToTheLastStage) {
    // The level a match's end finds, and what it leaves: a value no menu writes counts as the nearest
    // stage, and one at the top of the range is not added to.
    const std::pair<int, int> table[] = {{0, 1}, {2, 3}, {3, 3}, {INT32_MAX, 3}, {INT32_MIN, 1}, {-1, 1}};
    for (auto [level, after] : table) {
        SCOPED_TRACE(level);
        auto e = ladderEngine(
            {{"PlayerFlag", 2}, {"GameTime", 2}, {"IsTournament", 1}, {"TorunamentLevel", level}}, 7, true);
        // The match is opened directly, without the ladder, so the odd level reaches the match's
        // end just as it was stored.
        open(*e, "Game-qz");
        soccer::MatchState::of(*e).playerGoals = 1;
        e->runSeconds(2.5);
        ASSERT_TRUE(soccer::MatchState::of(*e).gameIsFinished);
        EXPECT_EQ(stored(*e, "TorunamentLevel"), after);
        EXPECT_EQ(stored(*e, "TorunamentMatchResult"), 1);
        // Only values outside the range are reported, together with the stage used instead: -1
        // logs "reading 0", INT32_MAX "reading 3".
        if (level < 0 || level > 3) {
            EXPECT_TRUE(fb::Log::contains("Profile: stored \"TorunamentLevel\" " + std::to_string(level) +
                                          " is not 0 to 3; reading " + std::to_string(level < 0 ? 0 : 3)));
        }
    }
}

// The whole tournament through the real game: the soccer menu's tournament button, the set-up (team 8),
// the draw, three matches won by dragged shots, the champion screen and its payout. The shots were
// planned for this seed against the match's physics: a change there may need them planned anew.
TEST(TournamentScenario, AWholeTournamentPlayedByDragsPaysTheChampion) {
    fbtest::ScenarioRun r = fbtest::runScenario("tests/soccer/scenarios/tournament_run.json", 7);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> levels, mine, theirs;
    for (const auto& v : r.gets("TournamentManager.torunamentLevel"))
        levels.push_back(v.get<int>());
    // The ladder is looked at four times, before the first match and after each of the three, and
    // the level must rise by exactly one in between.
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3}));
    std::vector<std::string> captions;
    for (const auto& v : r.gets("Canvas/Start/Text.text"))
        captions.push_back(v.get<std::string>());
    EXPECT_EQ(captions, (std::vector<std::string>{"Start", "Continue", "Continue", "Finish"}));
    for (const auto& v : r.gets("GameController.playerGoals"))
        mine.push_back(v.get<int>());
    for (const auto& v : r.gets("GameController.opponentGoals"))
        theirs.push_back(v.get<int>());
    // The sizes are asserted first because the loop below indexes both lists up to 2.
    ASSERT_EQ(mine.size(), 3u);
    ASSERT_EQ(theirs.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GT(mine[i], theirs[i]) << "match " << i;

    auto profiles = r.profiles();
    // Five snapshots of the profile: the draw, one after each match, and the one left after the
    // payout. The indexes 1 to 3 therefore equal the stage.
    ASSERT_EQ(profiles.size(), 5u);
    const auto& draw = profiles[0];
    EXPECT_EQ(draw.value("TournamentTeams0", -1), 8) << "the set-up's team leads the draw";
    // Seven slots must fill a set of seven teams, so a team drawn twice or a missing key, which
    // enters as -1, makes the comparison fail.
    std::set<int> others;
    for (int i = 1; i < 8; ++i)
        others.insert(draw.value("TournamentTeams" + std::to_string(i), -1));
    EXPECT_EQ(others, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    for (int stage = 1; stage <= 3; ++stage) {
        const auto& p = profiles[static_cast<size_t>(stage)];
        EXPECT_EQ(p.value("TorunamentLevel", -1), stage);
        EXPECT_EQ(p.value("TorunamentMatchResult", -1), 1);
        EXPECT_EQ(p.value("IsTournament", -1), 1);
        EXPECT_EQ(p.value("PlayerFlag", -1), 8);
    }
    EXPECT_EQ(profiles[1].value("WinnersLevelA0", -1), 8);
    // The two fallbacks differ, -1 and -2, so the check cannot pass merely because both keys are
    // missing.
    EXPECT_EQ(profiles[1].value("OpponentFlag", -1), draw.value("TournamentTeams1", -2));
    EXPECT_EQ(profiles[2].value("WinnersLevelB0", -1), 8);
    EXPECT_EQ(profiles[2].value("OpponentFlag", -1), profiles[2].value("WinnersLevelA1", -2));
    EXPECT_EQ(profiles[3].value("OpponentFlag", -1), profiles[3].value("WinnersLevelB1", -2));
    EXPECT_EQ(profiles[3].value("PlayerMoney", -1), 300) << "each won match pays 100 on its own";

    const auto& end = profiles[4];
    // The prize comes on top of the 300 earned in the matches and is paid only when the champion
    // screen is left.
    EXPECT_EQ(end.value("PlayerMoney", -1), 300 + TournamentManager::ChampionPrize);
    for (const std::string& k : ladderKeys())
        EXPECT_FALSE(end.contains(k)) << k;
    EXPECT_EQ(r.scene()["name"], "Menu-qz");
}

} // namespace
} // namespace soccertest
