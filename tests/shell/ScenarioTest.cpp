// The shell's scenario scripts (tests/shell/scenarios) run through the real game binary, headless, each
// on a fresh profile, and their dumps are checked here.
#include "support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <set>
#include <string>
#include <vector>

using fbtest::ScenarioRun;
using nlohmann::json;

namespace {

/// Runs scenarios/<name>.json with a fresh profile file and seed.
ScenarioRun runScenario(const std::string& name, unsigned seed = 7) {
    // The seed is fixed by default, so repeated runs of a script start from the same one; the
    // fresh profile keeps one run's coins and flags out of the next.
    return fbtest::runScenario("tests/shell/scenarios/" + name + ".json", seed,
                               fbtest::ScenarioProfile::FreshFile);
}

// False both for an inactive object and for a path that is not in the dump. A mistyped path
// therefore satisfies EXPECT_FALSE, so check new paths with a positive case too.
bool active(const json& sceneLine, const std::string& path) {
    const json o = ScenarioRun::objectIn(sceneLine["scene"], path);
    return !o.is_null() && o["active"].get<bool>();
}

// Counts components, not objects, and ignores whether the object is active.
int countClass(const json& sceneLine, const std::string& cls) {
    int n = 0;
    for (const auto& o : sceneLine["scene"]["objects"])
        for (const auto& c : o["components"])
            if (c["class"] == cls) ++n;
    return n;
}

// The names a search may draw. The tests check membership, not one fixed name, so a change to the
// game's list has to be repeated here.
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
    // The count is asserted before any indexing, and the positions follow the order of the
    // script's output. Adding an output step to a script shifts the numbers used here.
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["scene"]["index"], 0);
    // Build indices used in these tests: 0 is the splash, 1 the menu, 2 the match against the
    // computer, 3 the local or penalty match, and 4 the first-play scene.
    EXPECT_EQ(r.lines[1]["scene"]["index"], 4);
}

TEST(ShellScenario, FirstMenuStartGrantsCoinsAndOpensTheSearchForLocationZero) {
    ScenarioRun r = runScenario("first_menu_start");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    // Refers into the run's result, so the result must stay alive while it is read.
    const json& p = r.lines[0]["profile"];
    EXPECT_EQ(p["Coins"], 1000);
    EXPECT_EQ(p["FirstTime"], 1);
    EXPECT_EQ(p["FisrtPlay"], 1);
    EXPECT_EQ(p["ModeSelected"], 0);
    EXPECT_EQ(p["CounterType"], 0);
    EXPECT_EQ(p["IsPenalty"], 0);
    EXPECT_EQ(p["Fee_ModeSelected"], 150);
    // The stakes seen in these scripts pay double: 150 gives 300, 250 gives 500 and 500 gives
    // 1000.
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
    // The two counters are separate: one search leaves this one at 1 and TotalPlayed at 2, so
    // neither can stand in for the other.
    EXPECT_EQ(p["TotalGamePlayed"], 1);
    EXPECT_EQ(p["TotalPlayed"], 2);
    // Asserted first because operator[] on a const json object needs the key to exist.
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
    // The fee is taken whole, without a floor at zero: 200 - 250 leaves -50.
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
    // The refusal panel must be gone in the second dump, so the two panels swap and are not
    // stacked.
    EXPECT_FALSE(active(r.lines[1], "Canvas/NotEnoughCoinPanel"));
    EXPECT_TRUE(active(r.lines[1], "Canvas/GlobalPanel"));
}

// Offline, the match against the computer is closed like online play (its match stops without the
// network), and both open again when the network comes back; a friend on the device can always play.
TEST(ShellScenario, OfflineTheComputerMatchIsDisabledLikeOnlinePlay) {
    ScenarioRun r = runScenario("offline_buttons");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[0]["value"], false) << "PLAY ONLINE offline";
    EXPECT_EQ(r.lines[1]["value"], false) << "VS COMPUTER offline";
    EXPECT_EQ(r.lines[2]["value"], true) << "WITH A FRIEND offline";
    EXPECT_NE(r.lines[3]["value"].get<std::string>().find("against the computer"), std::string::npos)
        << "the no-connection panel says why";
    EXPECT_EQ(r.lines[4]["value"], true) << "PLAY ONLINE back online";
    EXPECT_EQ(r.lines[5]["value"], true) << "VS COMPUTER back online";
}

// The settings mark the match length the profile holds (5 MIN on a new one) and follow a tap, and keep it
// when the menu opens again; NO ADS says OWNED once taken, then and after the menu opens again.
TEST(ShellScenario, TheMatchLengthShowsItsChoiceAndNoAdsShowsOwned) {
    ScenarioRun r = runScenario("menu_marks");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 12u);
    const json marked = r.lines[1]["value"], plain = r.lines[0]["value"];
    EXPECT_NE(marked, plain) << "5 MIN is marked on a new profile, 2 MIN is not";
    EXPECT_EQ(r.lines[2]["value"], marked) << "2 MIN marked after its tap";
    EXPECT_EQ(r.lines[3]["value"], plain) << "5 MIN no longer marked";
    EXPECT_EQ(r.lines[4]["value"], marked) << "2 MIN still marked when the menu opens again";
    EXPECT_EQ(r.lines[5]["value"], plain);
    EXPECT_EQ(r.lines[6]["value"], "FREE");
    EXPECT_EQ(r.lines[7]["value"], "OWNED");
    EXPECT_EQ(r.lines[8]["value"], false);
    EXPECT_EQ(r.lines[9]["value"], "OWNED") << "owned after the menu opens again";
    EXPECT_EQ(r.lines[10]["value"], false);
    EXPECT_EQ(r.lines[11]["profile"]["GameTime"], 120);
    EXPECT_EQ(r.lines[11]["profile"]["removeads"], 1);
}

// The back key (Escape) closes what is on top, one thing a press: the interstitial, the store, the
// refused-buy panel over the skins and then the skins, the gifts, the rewards and settings groups (back to
// PLAY), the table carousel, the search before its fee (nothing is taken) and the special offer (whose
// short wait then holds the key). On PLAY with nothing open it does nothing.
TEST(ShellScenario, TheBackKeyClosesWhatIsOnTopOfTheMenu) {
    ScenarioRun r = runScenario("back_key");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 11u);
    const std::vector<std::string> watched{
        "Canvas/Groups/HomeGroup", "Canvas/Groups/RewardsGroup", "Canvas/Groups/SettingsGroup",
        "Canvas/StorePanel",       "Canvas/SkinsPanel",          "Canvas/SkinsPanel/Skins/DontHaveCoinPanel",
        "Canvas/GiftPanel",        "Canvas/GlobalPanel",         "Canvas/GlobalMatchPanel",
        "Canvas/MegaBundlePanel",  "Canvas/waitingPanel",        "AdsManager/HouseAds/Interstitial"};
    const struct {
        const char* after;
        std::set<std::string> shown;
    } table[] = {
        {"Escape on PLAY", {"Canvas/Groups/HomeGroup"}},
        {"the interstitial", {"Canvas/Groups/RewardsGroup"}},
        {"the store", {"Canvas/Groups/RewardsGroup"}},
        {"the refused buy", {"Canvas/Groups/RewardsGroup", "Canvas/SkinsPanel"}},
        {"the gifts", {"Canvas/Groups/RewardsGroup"}},
        {"the rewards group", {"Canvas/Groups/HomeGroup"}},
        {"the settings group", {"Canvas/Groups/HomeGroup"}},
        {"the carousel", {"Canvas/Groups/HomeGroup"}},
        {"the search", {"Canvas/Groups/HomeGroup"}},
        {"the offer, then the held wait", {"Canvas/Groups/HomeGroup", "Canvas/waitingPanel"}},
    };
    for (size_t i = 0; i < std::size(table); ++i) {
        std::set<std::string> shown;
        for (const auto& path : watched)
            if (active(r.lines[i], path)) shown.insert(path);
        EXPECT_EQ(shown, table[i].shown) << "after closing " << table[i].after;
        EXPECT_EQ(r.lines[i]["scene"]["index"], 1);
    }
    EXPECT_EQ(r.lines[10]["profile"]["Coins"], 5000) << "no fee for a search closed by the key";
}

// In a carrom match the back key opens the exit panel and, pressed again, closes it (RESUME); LEAVE goes
// to the main menu, where the key, with nothing open, leaves it there.
TEST(ShellScenario, TheBackKeyOpensAndClosesTheMatchsExitPanel) {
    ScenarioRun r = runScenario("back_key_match");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["scene"]["index"], 2);
    EXPECT_TRUE(active(r.lines[0], "Canvas/ExitPanel"));
    EXPECT_EQ(r.lines[1]["scene"]["index"], 2);
    EXPECT_FALSE(active(r.lines[1], "Canvas/ExitPanel"));
    EXPECT_EQ(r.lines[2]["scene"]["index"], 1);
    EXPECT_TRUE(active(r.lines[2], "Canvas/Groups/HomeGroup"));
}

// On a 540 x 960 phone with both banners up, the store, the skins and the gifts keep their size and
// scroll: a finger's drag brings up the last board, the last striker and the daily claim, and taps (which
// refuse a covered control) reach them; a refused buy's panel stands in the band, its OK in reach.
TEST(ShellScenario, UnderTheBannersThePhonesEconomyScreensScrollToTheirLastControls) {
    ScenarioRun r = runScenario("ads_scroll_540x960");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    // The rewards page is as tall as without banners (its place less the bars' 390 units): the band
    // between the banners is shorter, and the page is taller than that band by as much.
    const auto sizeY = [&](const std::string& path) {
        const json o = ScenarioRun::objectIn(r.lines[0]["scene"], path);
        for (const auto& c : o["components"])
            if (c["class"] == "RectTransform") return c["fields"]["sizeDelta"][1].get<double>();
        ADD_FAILURE() << "no RectTransform at " << path;
        return 0.0;
    };
    EXPECT_LT(sizeY("Canvas/Groups"), -390 - 100) << "the banners take part of the groups' place";
    EXPECT_NEAR(sizeY("Canvas/Groups") + sizeY("Canvas/Groups/RewardsGroup"), -390, 0.5)
        << "the page keeps its height";
    const json& p = r.lines[1]["profile"];
    EXPECT_EQ(p["UnlockedBoardSkinIndex1"], 1);
    EXPECT_EQ(p["UnlockSkins7"], 1);
    EXPECT_EQ(p["ActiveSkinIndex"], 7);
    EXPECT_EQ(p["Coins"], 5000 + 1000 - 5000) << "the first coin pack in, the last striker paid";
    EXPECT_EQ(p["LastReward"], 1) << "the daily claim was taken";
}

TEST(ShellScenario, OneEmptyNameFieldStoresNeitherNameAndStillOpensTheLocalMatch) {
    ScenarioRun r = runScenario("one_empty_name");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["value"], "Ann") << "the typed name reached the field";
    const json& p = r.lines[1]["profile"];
    // Looks for the key itself, because reading with a fallback could not tell a missing name from
    // a stored default.
    EXPECT_FALSE(p.contains("OfflinePlayer1Name"));
    EXPECT_FALSE(p.contains("OfflinePlayer2Name"));
    EXPECT_EQ(p["CounterType"], 0)
        << "START MATCH writes the game-type choice (Classic) over the panel's 100";
    EXPECT_EQ(r.lines[2]["scene"]["index"], 3);
}

TEST(ShellScenario, SecondKeepAliveGuardIsDestroyed) {
    ScenarioRun r = runScenario("keep_alive");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["scene"]["index"], 1);
    // The class name is matched as it is written in the dump, odd spelling included. The count
    // must be 1 in the menu and again after the return to the splash.
    EXPECT_EQ(countClass(r.lines[0], "dontDestory"), 1);
    EXPECT_EQ(r.lines[1]["scene"]["index"], 0);
    EXPECT_EQ(countClass(r.lines[1], "dontDestory"), 1);
}

TEST(ShellScenario, CarouselSnapsFlingsAndPlaysTheFocusedTable) {
    ScenarioRun r = runScenario("carousel");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    // Five cards are spread evenly over 0 to 1, so card i rests at i / 4.
    EXPECT_EQ(r.lines[0]["value"], json({0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(r.lines[1]["value"], 1) << "a fast fling that ends on the first card moves one card on";
    EXPECT_EQ(r.lines[2]["value"], 2);
    // Card 2 of the five rests at 2 / 4 = 0.5, which matches the focused index in the line before
    // and the ModeSelected value of 2 below.
    EXPECT_FLOAT_EQ(r.lines[3]["value"].get<float>(), 0.5f);
    const json& p = r.lines[4]["profile"];
    EXPECT_EQ(p["ModeSelected"], 2);
    EXPECT_EQ(p["Fee_ModeSelected"], 500);
    EXPECT_EQ(p["Prize_ModeSelected"], 1000);
    EXPECT_EQ(p["Coins"], 1000) << "the fee is taken when the search ends";
    EXPECT_TRUE(active(r.lines[5], "Canvas/GlobalMatchPanel"));
}

TEST(ShellScenario, WithTheRewardsAdsUpEveryBackButtonAndThePlayTabTakeTheTap) {
    // The driver's click taps the control's centre and fails the step when an ad lies on top.
    // The phone's 1080 x 1920 and the desktop window's 540 x 960.
    for (const char* script : {"ads_back_and_play", "ads_back_and_play_540x960"}) {
        // Adds the script's name to any failure, since both screen sizes go through the same
        // checks.
        SCOPED_TRACE(script);
        ScenarioRun r = runScenario(script);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 3u);
        EXPECT_EQ(countClass(r.lines[0], "HouseAdView"), 1);
        int banners = 0;
        // Both banners have the same path, so a lookup by path could not count them; the loop goes
        // through all objects instead.
        for (const auto& o : r.lines[0]["scene"]["objects"])
            if (o["path"] == "AdsManager/HouseAds/Banner" && o["active"].get<bool>()) ++banners;
        EXPECT_EQ(banners, 2) << "the top banner and the rectangle were up while the buttons were tapped";
        for (const char* panel : {"Canvas/StorePanel", "Canvas/SkinsPanel", "Canvas/GiftPanel"})
            EXPECT_FALSE(active(r.lines[1], panel)) << "BACK closed " << panel;
        // Requires the page to be absent from the dump altogether, which is stricter than the
        // inactive state that active() would also accept.
        EXPECT_TRUE(ScenarioRun::objectIn(r.lines[1]["scene"], "AdsManager/HouseAds/Page").is_null())
            << "no tap opened an ad page";
        EXPECT_TRUE(active(r.lines[1], "Canvas/Groups/RewardsGroup"));
        EXPECT_TRUE(active(r.lines[2], "Canvas/Groups/HomeGroup")) << "PLAY took the tap";
        EXPECT_TRUE(ScenarioRun::objectIn(r.lines[2]["scene"], "AdsManager/HouseAds/Banner").is_null());
    }
}

TEST(ShellScenario, ThePointsChoiceReachesTheMatchAgainstTheComputerAndOnOneDevice) {
    ScenarioRun ai = runScenario("points_vs_computer");
    ASSERT_EQ(ai.status, 0) << ai.err;
    ASSERT_EQ(ai.lines.size(), 2u);
    EXPECT_EQ(ai.lines[0]["profile"]["CounterType"], 1);
    EXPECT_EQ(ai.lines[1]["scene"]["index"], 2);

    // A separate run with its own fresh profile, so the Points choice seen here cannot be left
    // over from the run above.
    ScenarioRun local = runScenario("points_with_friend");
    ASSERT_EQ(local.status, 0) << local.err;
    ASSERT_EQ(local.lines.size(), 3u);
    EXPECT_EQ(local.lines[0]["value"], false) << "the friend panel shows the same choice: Points";
    EXPECT_EQ(local.lines[1]["profile"]["CounterType"], 1) << "written over the panel's 100";
    EXPECT_EQ(local.lines[2]["scene"]["index"], 3);
}

TEST(ShellScenario, TheFirstSearchHasAGuestNameAndCancelEndsItWithoutTheFee) {
    ScenarioRun r = runScenario("first_visit_cancel");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u);
    // Held so that the name shown during the search can be compared with the one stored in the
    // profile.
    const std::string name = r.lines[0]["value"];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_TRUE(name.rfind("Guest_0", 0) == 0) << "the search shows a guest name, not a blank: " << name;
    EXPECT_EQ(r.lines[1]["profile"]["Coins"], 1000) << "cancelled before the fee";
    EXPECT_EQ(r.lines[1]["profile"]["OnlinePlayer1Name"], name);
    EXPECT_EQ(r.lines[2]["scene"]["index"], 1) << "the menu stays";
    EXPECT_FALSE(active(r.lines[2], "Canvas/GlobalMatchPanel"));
    // A new search at the second table shows that table's stakes, the prize on its shadow too.
    EXPECT_EQ(r.lines[3]["value"], "250");
    EXPECT_EQ(r.lines[4]["value"], "500");
    EXPECT_EQ(r.lines[5]["value"], true);
    // 1000 - 250 = 750, so only the second search was charged. Had the cancelled one cost its 150
    // as well, 600 would be left.
    EXPECT_EQ(r.lines[6]["profile"]["Coins"], 750) << "the second search ran to the end and took its fee";
    EXPECT_EQ(r.lines[7]["scene"]["index"], 2);
}

namespace {

// The path must exist in the dump. An object without an Image gives a null value, and two nulls
// compare equal, so pair an equality check with one that expects a difference.
json imageColor(const json& sceneLine, const std::string& path) {
    const json o = ScenarioRun::objectIn(sceneLine["scene"], path);
    for (const auto& c : o["components"])
        if (c["class"] == "Image") return c["fields"]["color"];
    return {};
}

// An object without text gives an empty string, but a missing object makes value() throw, so a
// wrong path does not pass as empty text.
std::string textAt(const json& sceneLine, const std::string& path) {
    return ScenarioRun::objectIn(sceneLine["scene"], path).value("text", "");
}

} // namespace

TEST(ShellScenario, BalancesShareOneFormatAndTheMenuTextsSayWhatHappens) {
    ScenarioRun r = runScenario("menu_texts");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 7u);
    // The top bar, the gift panel and the store write the same balance the same way.
    for (size_t i : {0u, 2u, 4u})
        EXPECT_EQ(r.lines[i]["value"], "12,500") << r.lines[i]["get"];
    for (size_t i : {1u, 3u})
        EXPECT_EQ(r.lines[i]["value"], "1,500") << r.lines[i]["get"];

    const json& rewards = r.lines[5];
    EXPECT_EQ(textAt(rewards, "Canvas/Groups/RewardsGroup/SkinsButton/Line"), "Strikers to play with")
        << "the skins screen sells strikers only";
    // The bottom bar marks the shown group's tab, and the mark follows the group.
    const json& home = r.lines[6];
    EXPECT_NE(imageColor(rewards, "Canvas/NavBar/RewardsTab"), imageColor(rewards, "Canvas/NavBar/HomeTab"));
    EXPECT_EQ(imageColor(rewards, "Canvas/NavBar/RewardsTab"), imageColor(home, "Canvas/NavBar/HomeTab"));
    EXPECT_EQ(imageColor(rewards, "Canvas/NavBar/HomeTab"), imageColor(home, "Canvas/NavBar/RewardsTab"));

    // The special offer shows what the store's bundle pays: coin pack 2, gem pack 2 and no ads.
    EXPECT_TRUE(active(home, "Canvas/MegaBundlePanel"));
    EXPECT_EQ(textAt(home, "Canvas/MegaBundlePanel/Card/Coins"), "12,000");
    EXPECT_EQ(textAt(home, "Canvas/MegaBundlePanel/Card/Gems"), "600");
    EXPECT_EQ(textAt(home, "Canvas/MegaBundlePanel/Card/NoAds"), "and no more ads");
    // Offline, only the match on this device is promised: the match against the computer needs the
    // network watch's connection, and the line says so.
    EXPECT_TRUE(active(home, "Canvas/IC_FailedPanel"));
    const std::string line = textAt(home, "Canvas/IC_FailedPanel/Card/Line");
    EXPECT_NE(line.find("with a friend on this device"), std::string::npos) << line;
    EXPECT_NE(line.find("against the computer need the internet"), std::string::npos) << line;
}

TEST(ShellScenario, ScriptsAndDumpsKnowTheComponentsByTheirDesignNames) {
    // Scripts, replays and stored dumps name these classes so; their C++ names are free to differ.
    ScenarioRun r = runScenario("design_names");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u);
    const std::vector<std::pair<size_t, std::vector<std::string>>> expected{
        {0, {"Loadscene", "dontDestory", "setSpriteAnchors"}},
        {1, {"_Sound_player", "_PurchaseStore", "_Player_Skin_Unlock", "_Striker_Info"}},
        {2, {"_menu"}},
        {3, {"_Game_Manager", "_Game_UI"}},
    };
    for (const auto& [line, classes] : expected)
        for (const std::string& cls : classes)
            EXPECT_GE(countClass(r.lines[line], cls), 1) << cls << " in dump " << line;
}
