#include "support/EnvScope.h"
#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pictures the folder holds in the cache's format before this one (a head of 40 bytes naming no
// picture) are baked anew in the present format, the very pixels they held.
TEST(PictureBake, BakingAgainRewritesPicturesOfTheFormatBefore) {
    fbtest::TempFolder baked("baked-again");
    ASSERT_EQ(fbtest::runGame("--bake-pictures '" + baked.path().string() + "'").status, 0);
    const std::vector<std::string> names = pictures(baked.path());
    ASSERT_GE(names.size(), 2u);
    std::vector<std::string> fresh;
    for (size_t i = 0; i < 2; ++i) {
        const auto path = baked.path() / names[i];
        fresh.push_back(slurp(path));
        const std::string& now = fresh.back();
        uint32_t nameBytes = 0;
        std::memcpy(&nameBytes, now.data() + 24, 4);
        ASSERT_EQ(now.substr(48, nameBytes) + ".picture", names[i]) << "the head names the picture";
        // magic, format 2, the versions and the size; the pixel count and checksum; the pixels.
        std::string old = now.substr(0, 24) + now.substr(32, 16) + now.substr(48 + nameBytes);
        const uint32_t two = 2;
        std::memcpy(old.data() + 4, &two, 4);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
    }
    const fbtest::ScenarioRun again = fbtest::runGame("--bake-pictures '" + baked.path().string() + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(slurp(baked.path() / names[i]) == fresh[i]) << names[i] << " is baked anew as it was";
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
