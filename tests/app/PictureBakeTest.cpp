#include "support/EnvScope.h"
#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

/// A first start walked as a player walks it: the menu and its shop, a carrom match, every soccer screen
/// and match, the course.
json firstStartWalk() {
    json s = json::array(
        {{{"set_profile",
           {{"FirstTime", 1}, {"FisrtPlay", 1}, {"SoccerTutorialSeen", 1}, {"OnlinePlayer1Name", "Ann"}}}},
         {{"wait", 3.5}},
         {{"click", "Canvas/NavBar/RewardsTab"}},
         {{"wait", 1}},
         {{"click", "AdsManager/HouseAds/Interstitial/Close"}},
         {{"click", "Canvas/Groups/RewardsGroup/StoreButton"}},
         {{"wait", 0.5}},
         {{"load", 2}},
         {{"wait", 1}}});
    for (const char* scene :
         {"Menu-qz", "Config-qz", "Leagues", "Tournament-qz", "Shop-qz", "ShopTeam-qz", "ShopFormation-qz",
          "BuyCoinPack-qz", "Game-qz", "Penalty-qz", "Menu", "Game"}) {
        s.push_back({{"load", scene}});
        s.push_back({{"wait", 1}});
    }
    return s;
}

/// The pictures in a cache folder, by file name.
std::vector<std::string> pictures(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".picture") out.push_back(it->path().filename().string());
    return out;
}

// The pictures baked at build time serve a first start: the game finds every slow picture it shows there
// and draws none of them, so nothing lands in the empty cache folder (the house ads, drawn over several
// frames for the screen they are shown on, apart).
TEST(PictureBake, AFirstStartReadsEveryBakedPictureAndDrawsNone) {
    fbtest::TempFolder baked("baked-pictures"), cache("first-start-cache"), dir("first-start");
    const fbtest::ScenarioRun bake = fbtest::runGame("--bake-pictures '" + baked.path().string() + "'");
    ASSERT_EQ(bake.status, 0) << bake.err;
    ASSERT_FALSE(pictures(baked.path()).empty());

    std::ofstream(dir.file("walk.json")) << firstStartWalk().dump();
    fbtest::EnvScope env;
    env.set("FLICKBOARD_PICTURES", baked.path().c_str());
    env.set("XDG_CACHE_HOME", cache.path().c_str());
    const fbtest::ScenarioRun walk =
        fbtest::runGame("--profile :memory: --seed 2 --script '" + dir.file("walk.json") + "'");
    ASSERT_EQ(walk.status, 0) << walk.err;
    for (const std::string& drawn : pictures(cache.path() / "flickboard"))
        EXPECT_EQ(drawn.rfind("HouseAd-", 0), 0u)
            << drawn << " was drawn on a first start: the bake misses it";
}

TEST(PictureBake, AFolderThatCannotBeWrittenFailsTheBakeInOneLine) {
    fbtest::TempFolder dir("bake-blocked");
    std::ofstream(dir.file("blocker")) << "x";
    const fbtest::ScenarioRun bake =
        fbtest::runGame("--bake-pictures '" + dir.file("blocker") + "/pictures'");
    EXPECT_EQ(bake.status, 1);
    EXPECT_NE(bake.err.find("flickboard: cannot bake pictures into " + dir.file("blocker") + "/pictures"),
              std::string::npos)
        << bake.err;
}

} // namespace
