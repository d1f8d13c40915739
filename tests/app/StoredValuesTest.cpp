#include "engine/storage/Profile.h"
#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

/// A hostile value of one stored key and what the menus could have written that it must play as.
struct Row {
    // The profile key under test; play() writes it over the row's other keys, so it need not
    // appear in them.
    const char* key;
    int32_t hostile;
    int32_t playsAs;
    const char* scene;
    json keys;            ///< stored beside it, as the menus leave them for that scene
    const char* field;    ///< a reflected field that shows the value in play
    double seconds;       ///< how long the scene plays
    bool viaFile = false; ///< stored in a profile file the binary opens, instead of by `set_profile`
};

// Companion keys shared by several rows. PlayerCount is absent because it is the key those rows
// vary.
const json Course = {{"Course", "Acorn Park"}, {"IsMultiplayer", 1}};
const json Soccer = {{"CounterType", 1}};

/// The scene played as a script: opened on the stored keys, played for a while, then its fields, its
/// scene and its log dumped.
fbtest::ScenarioRun play(const Row& r, int32_t value, const fbtest::TempFolder& dir,
                         const std::string& name) {
    // Works on a copy, since two threads play the same row at once with different values.
    json keys = r.keys;
    keys[r.key] = value;
    json script = json::array();
    std::string profile = ":memory:";
    if (r.viaFile) {
        profile = dir.file(name + ".db");
        // The profile handle leaves scope at the end of this block, before the binary is started
        // on the same file.
        auto p = fb::Profile::open(profile);
        for (const auto& [k, v] : keys.items()) {
            // The JSON type picks the setter: strings stay strings and anything else is read as
            // int32_t, so keys may hold just strings and whole numbers.
            if (v.is_string())
                p->setString(k, v.get<std::string>());
            else
                p->setInt(k, v.get<int32_t>());
        }
    } else {
        // An in-memory profile starts with nothing stored, so the script's first step has to
        // supply the keys, ahead of the load that reads them.
        script.push_back({{"set_profile", keys}});
    }
    script.push_back({{"load", r.scene}});
    script.push_back({{"wait", r.seconds}});
    script.push_back({{"get", r.field}});
    script.push_back({{"dump", "scene"}});
    script.push_back({{"dump", "log"}});
    const std::string file = dir.file(name + ".json");
    // The temporary stream is flushed and closed at the end of this statement, so the script is
    // complete on disk before the binary reads it.
    std::ofstream(file) << script.dump();
    // Both runs of a row use the same seed, so a difference between them comes from the stored
    // value and not from random play.
    return fbtest::runGame("--profile '" + profile + "' --seed 7 --script '" + file + "'");
}

// Gives the first dumped log of the run, or an empty list if none was printed. An empty list makes
// the hostile run's count of one fail.
std::vector<std::string> logOf(const fbtest::ScenarioRun& run) {
    for (const auto& l : run.lines)
        if (l.is_object() && l.contains("log")) return l["log"].get<std::vector<std::string>>();
    return {};
}

TEST(StoredValues, AHostileStoredNumberPlaysAsTheNearestValueTheMenusWriteAndIsLoggedOnce) {
    // The expected value is not a plain clamp for every key: PlayerFlag 2147483647 plays as 31 and
    // -1 as 0, but GameTime 2147483647 and -60 both play as 300, and PlayerFormation 99999 plays
    // as 0.
    const Row rows[] = {
        {"PlayerCount", 1000, 4, "Game", Course, "_Game_Manager.playerCount", 3, true},
        {"PlayerCount", 99999, 4, "Game", Course, "_Game_Manager.playerCount", 3},
        {"PlayerCount", INT32_MIN, 1, "Game", Course, "_Game_Manager.playerCount", 3},
        {"PlayerCount", INT32_MAX, 4, "Game", Course, "_Game_Manager.playerCount", 3},
        {"PlayerFlag", INT32_MAX, 31, "Game-qz", Soccer, "GameController.p1ShootTime", 20},
        {"PlayerFlag", INT32_MAX - 100, 31, "Game-qz", Soccer, "GameController.p1ShootTime", 20, true},
        {"PlayerFlag", -1, 0, "Game-qz", Soccer, "GameController.p1ShootTime", 20},
        {"Player2Flag", INT32_MAX, 31, "Game-qz", Soccer, "GameController.p2ShootTime", 20},
        {"Player2Flag",
         INT32_MIN,
         0,
         "Game-qz",
         {{"CounterType", 1}, {"GameMode", 1}},
         "GameController.p2ShootTime",
         20},
        {"OpponentFlag", INT32_MIN, 0, "Game-qz", Soccer, "GameController.p2ShootTime", 20},
        {"PlayerFormation", 99999, 0, "Game-qz", Soccer, "GameController.round", 20},
        {"Player2Formation",
         -7,
         0,
         "Game-qz",
         {{"CounterType", 1}, {"GameMode", 1}},
         "GameController.round",
         5},
        {"OpponentFormation", INT32_MAX, 0, "Game-qz", Soccer, "GameController.round", 20},
        {"GameMode", 7, 1, "Game-qz", Soccer, "GameController.gameMode", 5},
        {"GameTime", INT32_MAX, 300, "Game-qz", Soccer, "GameController.gameTimer", 5},
        {"GameTime", -60, 300, "Game-qz", Soccer, "GameController.gameTimer", 5},
        {"LeagueDuration",
         INT32_MIN,
         300,
         "Game-qz",
         {{"CounterType", 1}, {"IsLeague", 1}},
         "GameController.gameTimer",
         5},
        {"LeaguePrize",
         -500,
         0,
         "Game-qz",
         {{"CounterType", 1}, {"IsLeague", 1}},
         "GameController.leaguePrize",
         2},
        {"ActiveSkinIndex", INT32_MAX, 0, "MatchAI", json::object(), "_Play_Controls.WhiteTurn", 3},
        {"BoardSkinIndex", INT32_MIN, 0, "MatchAI", json::object(), "_Play_Controls.WhiteTurn", 3},
    };
    fbtest::TempFolder dir("stored-values");
    // Both runs of a row side by side, three rows at a time.
    std::vector<std::pair<fbtest::ScenarioRun, fbtest::ScenarioRun>> runs;
    for (size_t from = 0; from < std::size(rows); from += 3) {
        std::vector<std::future<fbtest::ScenarioRun>> batch;
        for (size_t i = from; i < std::min(from + 3, std::size(rows)); ++i) {
            const std::string name = "row" + std::to_string(i);
            // The hostile run is queued first and the in-range run second; the pairing below
            // relies on that order. The loop's own variables are captured by value because they
            // change or end while the tasks run, whereas rows and dir outlive them.
            for (bool hostile : {true, false})
                batch.push_back(std::async(std::launch::async, [&rows, &dir, i, name, hostile] {
                    const Row& r = rows[i];
                    // The suffix keeps parallel runs off each other's files: row 0 uses row0h.json
                    // and row0r.json.
                    return play(r, hostile ? r.hostile : r.playsAs, dir, name + (hostile ? "h" : "r"));
                }));
        }
        // get() waits for each run, so the next batch starts after this one is done. With 20 rows,
        // six processes run at a time and four in the last batch. Results are appended in row
        // order, which lets runs[i] match rows[i].
        for (size_t b = 0; b < batch.size(); b += 2)
            runs.emplace_back(batch[b].get(), batch[b + 1].get());
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.hostile) + " in " + r.scene);
        const auto& [hostile, inRange] = runs[i];
        // A run that failed has no output worth comparing, so this ends the test; the checks below
        // let the later rows go on.
        ASSERT_EQ(hostile.status, 0) << hostile.err;
        ASSERT_EQ(inRange.status, 0) << inRange.err;
        EXPECT_EQ(hostile.gets(r.field), inRange.gets(r.field));
        EXPECT_EQ(hostile.scene(), inRange.scene()) << "the scene plays as it does with " << r.playsAs;
        // For the first row this is the start of a line reading: Profile: stored "PlayerCount"
        // 1000 is not, and the line must also contain "; reading 4". The wording of the allowed
        // range between them is left open.
        const std::string says =
            "Profile: stored \"" + std::string(r.key) + "\" " + std::to_string(r.hostile) + " is not ";
        int said = 0;
        for (const std::string& line : logOf(hostile))
            said += line.rfind(says, 0) == 0 &&
                    line.find("; reading " + std::to_string(r.playsAs)) != std::string::npos;
        EXPECT_EQ(said, 1) << testing::PrintToString(logOf(hostile));
        // The in-range run must log no such line, which shows that the expected value and the
        // row's companion keys are all accepted as stored.
        for (const std::string& line : logOf(inRange))
            EXPECT_EQ(line.find("Profile: stored"), std::string::npos) << line;
    }
}

TEST(StoredValues, AReplayOfACourseWithAHostilePlayerCountPlaysItWithinOneToFour) {
    // The replay keeps the stored keys the match read, the bad count included, and reads them anew.
    fbtest::TempFolder dir("stored-replay");
    // The Menu load ends the match before the replay of it is asked for.
    const json script = json::parse(R"([
        {"set_profile": {"Course": "Acorn Park", "IsMultiplayer": 1, "PlayerCount": 99999}},
        {"load": "Game"}, {"wait": 2}, {"load": "Menu"}, {"wait": 0.5}, {"replay": ":last"}, {"dump": "log"}])");
    std::ofstream(dir.file("replay.json")) << script.dump();
    const fbtest::ScenarioRun run = fbtest::runGame("--profile '" + dir.file("p.db") +
                                                    "' --seed 7 --script '" + dir.file("replay.json") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The script has no scene dump step, so the one scene expected here comes with the replay.
    ASSERT_EQ(run.scenes().size(), 1u);
    EXPECT_EQ(fbtest::ScenarioRun::objectIn(run.scenes()[0],
                                            "GameManager")["components"][0]["fields"]["playerCount"],
              4);
    // Compares the whole line, so unlike the table test this also fixes the wording of the range.
    int said = 0;
    for (const std::string& line : logOf(run))
        said += line == "Profile: stored \"PlayerCount\" 99999 is not 1 to 4; reading 4";
    EXPECT_EQ(said, 2) << "once as the match was played, once as it was replayed";
}

} // namespace
