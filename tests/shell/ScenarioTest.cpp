// The shell's scenario scripts (tests/shell/scenarios) run through the real game binary, headless, each
// on a fresh profile, and their dumps are checked here.
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

using fbtest::ScenarioRun;
using nlohmann::json;

namespace {

/// Runs scenarios/<name>.json with a fresh profile file and seed.
ScenarioRun runScenario(const std::string& name, unsigned seed = 7) {
    return fbtest::runScenario("tests/shell/scenarios/" + name + ".json", seed,
                               fbtest::ScenarioProfile::FreshFile);
}

bool active(const json& sceneLine, const std::string& path) {
    const json o = ScenarioRun::objectIn(sceneLine["scene"], path);
    return !o.is_null() && o["active"].get<bool>();
}

int countClass(const json& sceneLine, const std::string& cls) {
    int n = 0;
    for (const auto& o : sceneLine["scene"]["objects"])
        for (const auto& c : o["components"])
            if (c["class"] == cls) ++n;
    return n;
}

const std::set<std::string>& opponents() {
    static const std::set<std::string> s{"Aarav_K",      "Mia.Flicks", "CarromKing",  "Sofia_R",
                                         "Ravi Striker", "Lena77",     "QueenHunter", "Kenji_T",
                                         "Zara99",       "Diego.M",    "Priya_Pro",   "Noah_B",
                                         "Amara",        "LucasPlays", "Ishaan_21",   "Yuki.S"};
    return s;
}

} // namespace

TEST(ShellScenario, NewProfileGoesFromTheSplashToTheFirstPlayScene) {
    ScenarioRun r = runScenario("new_profile_splash");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["scene"]["index"], 0);
    EXPECT_EQ(r.lines[1]["scene"]["index"], 4);
}

TEST(ShellScenario, FirstMenuStartGrantsCoinsAndOpensTheSearchForLocationZero) {
    ScenarioRun r = runScenario("first_menu_start");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    const json& p = r.lines[0]["profile"];
    EXPECT_EQ(p["Coins"], 1000);
    EXPECT_EQ(p["FirstTime"], 1);
    EXPECT_EQ(p["FisrtPlay"], 1);
    EXPECT_EQ(p["ModeSelected"], 0);
    EXPECT_EQ(p["CounterType"], 0);
    EXPECT_EQ(p["IsPenalty"], 0);
    EXPECT_EQ(p["Fee_ModeSelected"], 150);
    EXPECT_EQ(p["Prize_ModeSelected"], 300);
    EXPECT_TRUE(active(r.lines[1], "Canvas/GlobalMatchPanel"));
}

TEST(ShellScenario, SearchTakesTheFeeWhenItEndsAndOpensTheMatchAgainstTheComputer) {
    ScenarioRun r = runScenario("search_to_match");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["value"], true) << "still searching after 4 s";
    const json& p = r.lines[1]["profile"];
    EXPECT_EQ(p["Coins"], 1000 - 150);
    EXPECT_EQ(p["TotalGamePlayed"], 1);
    EXPECT_EQ(p["TotalPlayed"], 2);
    ASSERT_TRUE(p.contains("OnlinePlayer2Name"));
    EXPECT_TRUE(opponents().count(p["OnlinePlayer2Name"].get<std::string>())) << p["OnlinePlayer2Name"];
    EXPECT_EQ(r.lines[2]["scene"]["index"], 2);
}

TEST(ShellScenario, PenaltyGameTypeOpensBuildIndexThreeAndTheFeeMayLeaveADebt) {
    ScenarioRun r = runScenario("search_penalty");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    const json& p = r.lines[0]["profile"];
    EXPECT_EQ(p["IsPenalty"], 1);
    EXPECT_EQ(p["Fee_ModeSelected"], 250);
    EXPECT_EQ(p["Coins"], 200 - 250);
    EXPECT_TRUE(opponents().count(p["OnlinePlayer2Name"].get<std::string>()));
    EXPECT_EQ(r.lines[1]["scene"]["index"], 3);
}

TEST(ShellScenario, OnlineButtonRefuses149CoinsAndOpensTheCarouselAt150) {
    ScenarioRun r = runScenario("online_button");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(active(r.lines[0], "Canvas/NotEnoughCoinPanel"));
    EXPECT_FALSE(active(r.lines[0], "Canvas/GlobalPanel"));
    EXPECT_FALSE(active(r.lines[1], "Canvas/NotEnoughCoinPanel"));
    EXPECT_TRUE(active(r.lines[1], "Canvas/GlobalPanel"));
}

TEST(ShellScenario, OneEmptyNameFieldStoresNeitherNameAndStillOpensTheLocalMatch) {
    ScenarioRun r = runScenario("one_empty_name");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["value"], "Ann") << "the typed name reached the field";
    const json& p = r.lines[1]["profile"];
    EXPECT_FALSE(p.contains("OfflinePlayer1Name"));
    EXPECT_FALSE(p.contains("OfflinePlayer2Name"));
    EXPECT_EQ(p["CounterType"], 100);
    EXPECT_EQ(r.lines[2]["scene"]["index"], 3);
}

TEST(ShellScenario, SecondKeepAliveGuardIsDestroyed) {
    ScenarioRun r = runScenario("keep_alive");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["scene"]["index"], 1);
    EXPECT_EQ(countClass(r.lines[0], "dontDestory"), 1);
    EXPECT_EQ(r.lines[1]["scene"]["index"], 0);
    EXPECT_EQ(countClass(r.lines[1], "dontDestory"), 1);
}

TEST(ShellScenario, CarouselSnapsFlingsAndPlaysTheFocusedTable) {
    ScenarioRun r = runScenario("carousel");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[0]["value"], json({0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(r.lines[1]["value"], 1) << "a fast fling that ends on the first card moves one card on";
    EXPECT_EQ(r.lines[2]["value"], 2);
    EXPECT_FLOAT_EQ(r.lines[3]["value"].get<float>(), 0.5f);
    const json& p = r.lines[4]["profile"];
    EXPECT_EQ(p["ModeSelected"], 2);
    EXPECT_EQ(p["Fee_ModeSelected"], 500);
    EXPECT_EQ(p["Prize_ModeSelected"], 1000);
    EXPECT_EQ(p["Coins"], 1000) << "the fee is taken when the search ends";
    EXPECT_TRUE(active(r.lines[5], "Canvas/GlobalMatchPanel"));
}
