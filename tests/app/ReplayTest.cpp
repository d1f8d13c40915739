#include "support/ScenarioRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using nlohmann::json;

json readJson(const std::string& path) {
    std::ifstream in(std::string(FB_SOURCE_DIR) + "/" + path);
    return json::parse(in);
}

/// A drag from the course ball's tee (world units) pulled back by `pull`.
json courseDrag(double x, double y, double dx, double dy) {
    return {{"drag", {{"from", {x, y}}, {"to", {x + dx, y + dy}}, {"seconds", 0.3}}}};
}

/// A few holes of the course by drags, from its menu.
json courseRound() {
    json s = json::array({{{"load", "Menu"}},
                          {{"click", "Canvas/MenuPage/Multiplayer"}},
                          {{"click", "Canvas/PlayPage/Course0"}},
                          {{"click", "Canvas/PlayPage/Play"}},
                          {{"wait", 1}}});
    s.push_back(courseDrag(0.1, -4, 0.05, -0.55));
    s.push_back({{"wait", 5}});
    s.push_back(courseDrag(0.9, -4, -0.1, -0.5));
    s.push_back({{"wait", 5}});
    return s;
}

struct Match {
    const char* name;
    json steps;
    const char* scene; ///< the scene recorded
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplayOfAMatch : public ::testing::TestWithParam<int> {};

/// The steps of a script before `step` (a match script that goes on to the menus, cut at its result).
json before(json steps, const json& step) {
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == step) {
            steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i), steps.end());
            break;
        }
    return steps;
}

std::vector<Match> matches() {
    return {{"carrom", readJson("tests/carrom/scenarios/full_match_against_computer.json"), "MatchAI"},
            {"soccer",
             before(readJson("tests/soccer/scenarios/match_vs_computer.json"),
                    {{"click", "AdsManager/HouseAds/Interstitial/Close"}}),
             "Game-qz"},
            {"course", courseRound(), "Game"}};
}

// The live run's final scene, the same match replayed in that process, and replayed by another process
// from the file it left: all three bit for bit the same.
TEST_P(ReplayOfAMatch, PlaysTheSameAsTheLiveRunInThisProcessAndAnother) {
    const Match m = matches()[static_cast<size_t>(GetParam())];
    fbtest::TempFolder dir("replay");
    json script = m.steps;
    script.push_back({{"dump", "scene"}});
    script.push_back({{"load", "MainMenu"}});
    script.push_back({{"replay", ":last"}}); // prints the replay's final scene
    std::ofstream(dir.file("live.json")) << script.dump();
    const fbtest::ScenarioRun live = fbtest::runGame("--profile '" + dir.file("p.db") +
                                                     "' --seed 2 --script '" + dir.file("live.json") + "'");
    ASSERT_EQ(live.status, 0) << live.err;
    const auto scenes = live.scenes();
    ASSERT_GE(scenes.size(), 2u);
    const json& played = scenes[scenes.size() - 2];
    ASSERT_EQ(played["name"], m.scene);
    EXPECT_TRUE(played == scenes.back()) << "the replay in the same process ended elsewhere";

    const auto file = dir / "replays" / (std::string("last-") + m.scene + ".fbreplay");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_LT(std::filesystem::file_size(file), 16u * 1024) << "a match's replay stays small";
    const fbtest::ScenarioRun again = fbtest::runGame("--replay '" + file.string() + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(played == again.scene()) << "the replay in another process ended elsewhere";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ReplayOfAMatch, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(matches()[info.param].name); });

/// The object paths of a scene dump, in order, less the house-ad views (a tap that leaves a result screen
/// takes its banners down, and with them their views).
std::vector<std::string> pathsOf(const json& scene) {
    std::vector<std::string> out;
    for (const auto& o : scene["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("AdsManager/HouseAds/", 0) != 0) out.push_back(path);
    }
    return out;
}

// A match left through its own button ends its replay where the match scene began to close: the replay
// prints the match scene (with the tap's own effect), never the scene the button opened, in this process
// and in another one from the file.
TEST(Replay, OfAMatchLeftThroughItsButtonEndsInTheMatchScene) {
    json soccer = before(readJson("tests/soccer/scenarios/match_vs_computer.json"),
                         {{"click", "Canvas/ResultPanel/Card/MenuButton"}});
    json course = courseRound();
    const struct {
        const char* what;
        json steps;
        std::vector<const char*> leave; ///< the taps that leave
        const char* scene;
        const char* shown; ///< an object the leaving tap shows, or ""
    } cases[] = {
        {"carrom, MENU on the result panel",
         before(readJson("tests/carrom/scenarios/full_match_against_computer.json"), {{"dump", "scene"}}),
         {"Canvas/ResultPanel/MenuButton"},
         "MatchAI",
         "Canvas/LoadingPanel"},
        {"soccer, MENU on the result panel", soccer, {"Canvas/ResultPanel/Card/MenuButton"}, "Game-qz", ""},
        {"the course, MENU and LEAVE in the middle of a round",
         course,
         {"Canvas/TopBar/MenuButton", "Canvas/LeaveRound/Card/Leave"},
         "Game",
         ""},
    };
    for (const auto& c : cases) {
        fbtest::TempFolder dir("replay-leave");
        json script = c.steps;
        script.push_back({{"dump", "scene"}});
        for (const char* tap : c.leave)
            script.push_back({{"click", tap}});
        script.push_back({{"wait", 2}});
        script.push_back({{"replay", ":last"}});
        std::ofstream(dir.file("live.json")) << script.dump();
        const fbtest::ScenarioRun live = fbtest::runGame(
            "--profile '" + dir.file("p.db") + "' --seed 2 --script '" + dir.file("live.json") + "'");
        ASSERT_EQ(live.status, 0) << c.what << ": " << live.err;
        const auto scenes = live.scenes();
        ASSERT_GE(scenes.size(), 2u) << c.what;
        const json& beforeLeaving = scenes[scenes.size() - 2];
        const json& replayed = scenes.back();
        EXPECT_EQ(replayed["name"], c.scene) << c.what;
        EXPECT_EQ(pathsOf(replayed), pathsOf(beforeLeaving)) << c.what << ": the match's own objects";
        if (*c.shown) {
            EXPECT_EQ(fbtest::ScenarioRun::objectIn(replayed, c.shown)["active"], true) << c.what;
        }

        const auto file = dir / "replays" / (std::string("last-") + c.scene + ".fbreplay");
        const fbtest::ScenarioRun again = fbtest::runGame("--replay '" + file.string() + "'");
        ASSERT_EQ(again.status, 0) << c.what << ": " << again.err;
        EXPECT_TRUE(again.scene() == replayed) << c.what << ": the replay in another process ended elsewhere";
    }
}

/// A match script split after its `waits`-th wait (a shot has come to rest by then): before and after.
std::pair<json, json> splitAfterWait(const json& all, int waits) {
    json head = json::array(), tail = json::array();
    int seen = 0;
    for (const auto& s : all) {
        (seen < waits ? head : tail).push_back(s);
        if (s.contains("wait")) ++seen;
    }
    return {head, tail};
}

/// Plays `head`, then `middle`, then `tail` and dumps the scene and the log.
fbtest::ScenarioRun playWith(const json& head, const json& middle, const json& tail) {
    fbtest::TempFolder dir("instant");
    json script = head;
    for (const auto& s : middle)
        script.push_back(s);
    for (const auto& s : tail)
        script.push_back(s);
    script.push_back({{"dump", "scene"}});
    script.push_back({{"dump", "log"}});
    std::ofstream(dir.file("s.json")) << script.dump();
    return fbtest::runGame("--profile '" + dir.file("p.db") + "' --seed 2 --script '" + dir.file("s.json") +
                           "'");
}

/// The log lines of a run's last {"dump": "log"}.
json logOf(const fbtest::ScenarioRun& run) {
    for (auto it = run.lines.rbegin(); it != run.lines.rend(); ++it)
        if (it->contains("log")) return (*it)["log"];
    return nullptr;
}

// Watching the last shot again (slow or not) or the whole match so far leaves the match exactly where
// it stood: the same match played on without the replay ends in the same scene and profile.
TEST(InstantReplay, LeavesTheCarromMatchExactlyWhereItStood) {
    const auto [head, tail] =
        splitAfterWait(readJson("tests/carrom/scenarios/full_match_against_computer.json"), 2);
    const fbtest::ScenarioRun plain = playWith(head, json::array({{{"frames", 2}}}), tail);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const struct {
        const char* what;
        json steps;
    } cases[] = {
        {"the shot", json::array({{{"click", "Canvas/ReplayButtons/Row/Replay"}}, {{"replay_ends", 30}}})},
        {"the shot, slowly, with a tap on the board meanwhile",
         json::array({{{"click", "Canvas/ReplayButtons/Row/Slow"}},
                      {{"frames", 90}},
                      {{"tap", {540, 960}}},
                      {{"replay_ends", 60}}})},
        {"the match so far, left with BACK",
         json::array({{{"frames", 2}},
                      {{"call", "Canvas/ResultPanel/WatchMatch"}, {"op", "Press"}},
                      {{"frames", 100}},
                      {{"tap", {980, 1840}}},
                      {{"replay_ends", 30}}})},
    };
    for (const auto& c : cases) {
        const fbtest::ScenarioRun watched = playWith(head, c.steps, tail);
        ASSERT_EQ(watched.status, 0) << c.what << ": " << watched.err;
        EXPECT_TRUE(watched.scene() == plain.scene()) << c.what << ": the scene differs";
        EXPECT_EQ(watched.profiles(), plain.profiles()) << c.what;
        EXPECT_EQ(logOf(watched), logOf(plain)) << c.what << ": the match played again logs nothing twice";
        EXPECT_EQ(watched.gets("_Play_Controls.NoOfWhiteDiscPocked"),
                  plain.gets("_Play_Controls.NoOfWhiteDiscPocked"))
            << c.what;
    }
}

// A replay late in a match plays the match again a few hundred frames a display frame, drawn and with
// REWIND on its strip, instead of all at once in one long frame; it still leaves the match where it stood.
TEST(InstantReplay, ALateReplayCatchesUpOverSeveralFrames) {
    const auto [head, tail] =
        splitAfterWait(readJson("tests/carrom/scenarios/full_match_against_computer.json"), 8);
    const fbtest::ScenarioRun plain = playWith(head, json::array({{{"frames", 2}}}), tail);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const char* status = "ReplayControls/Bar/Status/Label.text";
    const fbtest::ScenarioRun watched = playWith(head,
                                                 json::array({{{"click", "Canvas/ReplayButtons/Row/Replay"}},
                                                              {{"frames", 1}},
                                                              {{"get", status}},
                                                              {{"frames", 3}},
                                                              {{"get", status}},
                                                              {{"replay_ends", 30}}}),
                                                 tail);
    ASSERT_EQ(watched.status, 0) << watched.err;
    EXPECT_EQ(watched.gets(status), (std::vector<json>{"REWIND", "REWIND"}));
    EXPECT_TRUE(watched.scene() == plain.scene()) << "the scene differs";
    EXPECT_EQ(watched.profiles(), plain.profiles());
}

// Leaving WATCH THE MATCH (BACK, or Escape) plays the match on unseen to where it stood; the frames
// drawn meanwhile say CATCHING UP, so the match never seems to start over.
TEST(InstantReplay, LeavingTheWholeMatchSaysItIsCatchingUp) {
    // The whole match, up to its result panel.
    const json head = before(readJson("tests/carrom/scenarios/full_match_against_computer.json"),
                             {{"click", "Canvas/ResultPanel/DoubleReward"}});
    const json tail = json::array({{{"frames", 30}}});
    const fbtest::ScenarioRun plain = playWith(head, json::array({{{"frames", 2}}}), tail);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const char* status = "ReplayControls/Bar/Status/Label.text";
    // BACK stands at the right end of the strip, in the band between the top card and the board.
    for (const json& leave : {json{{"tap", {980, 1545}}}, json{{"key", "Escape"}, {"action", "tap"}}}) {
        const fbtest::ScenarioRun watched =
            playWith(head,
                     json::array({{{"click", "Canvas/ResultPanel/WatchMatch"}},
                                  {{"frames", 60}},
                                  {{"get", status}},
                                  leave,
                                  {{"get", status}},
                                  {{"frames", 1}},
                                  {{"get", status}},
                                  {{"replay_ends", 30}}}),
                     tail);
        ASSERT_EQ(watched.status, 0) << leave << ": " << watched.err;
        EXPECT_EQ(watched.gets(status), (std::vector<json>{"MATCH", "CATCHING UP", "CATCHING UP"})) << leave;
        EXPECT_TRUE(watched.scene() == plain.scene()) << leave << ": the scene differs";
        EXPECT_EQ(watched.profiles(), plain.profiles()) << leave;
    }
}

// The soccer match and the course have their REPLAY button too, and come back the same.
TEST(InstantReplay, LeavesSoccerAndTheCourseExactlyWhereTheyStood) {
    const struct {
        const char* what;
        json script;
        int waits;
        const char* button;
    } cases[] = {
        {"soccer",
         before(readJson("tests/soccer/scenarios/match_vs_computer.json"),
                {{"click", "AdsManager/HouseAds/Interstitial/Close"}}),
         3, "ReplayCanvas/ReplayButtons/Row/Replay"},
        {"course", courseRound(), 2, "Canvas/ReplayButtons/Row/Slow"},
    };
    for (const auto& c : cases) {
        const auto [head, tail] = splitAfterWait(c.script, c.waits);
        const fbtest::ScenarioRun plain = playWith(head, json::array({{{"frames", 2}}}), tail);
        ASSERT_EQ(plain.status, 0) << c.what << ": " << plain.err;
        const fbtest::ScenarioRun watched =
            playWith(head, json::array({{{"click", c.button}}, {{"replay_ends", 60}}}), tail);
        ASSERT_EQ(watched.status, 0) << c.what << ": " << watched.err;
        EXPECT_TRUE(watched.scene() == plain.scene()) << c.what << ": the scene differs";
        EXPECT_EQ(watched.profiles(), plain.profiles()) << c.what;
        EXPECT_EQ(logOf(watched), logOf(plain)) << c.what << ": the match played again logs nothing twice";
    }
}

/// The replay of carrom's break against the computer, recorded in `dir` by the game.
std::string recordedBreak(const fbtest::TempFolder& dir) {
    json script = readJson("tests/carrom/scenarios/break_against_computer.json");
    script.push_back({{"load", "MainMenu"}});
    std::ofstream(dir.file("live.json")) << script.dump();
    const fbtest::ScenarioRun live = fbtest::runGame("--profile '" + dir.file("p.db") +
                                                     "' --seed 2 --script '" + dir.file("live.json") + "'");
    EXPECT_EQ(live.status, 0) << live.err;
    return slurp(dir / "replays" / "last-MatchAI.fbreplay");
}

/// A run refused with status 2, nothing on standard output and one line on standard error, which says
/// `says` and holds no control byte.
void expectRefused(const fbtest::ScenarioRun& r, const std::string& what, const std::string& says) {
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_TRUE(r.lines.empty()) << what << ": nothing on standard output";
    std::istringstream err(r.err);
    std::string line, refusal;
    int refusals = 0;
    while (std::getline(err, line))
        if (line.rfind("flickboard: cannot replay", 0) == 0) {
            refusal = line;
            ++refusals;
        }
    EXPECT_EQ(refusals, 1) << what << ": " << r.err;
    EXPECT_NE(refusal.find(says), std::string::npos) << what << ": " << refusal;
    EXPECT_TRUE(std::none_of(refusal.begin(), refusal.end(), [](char c) { return c >= 0 && c < 0x20; }))
        << what << ": " << refusal;
}

// A file the build cannot play is refused in one line with status 2, whatever is wrong with it.
TEST(Replay, RefusesWhatItCannotPlayInOneLine) {
    fbtest::TempFolder dir("replay-bad");
    const std::string good = recordedBreak(dir);
    ASSERT_EQ(good.rfind("fbreplay 1\n", 0), 0u) << good.substr(0, 40);

    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string startLine = good.substr(good.find("\nstart ") + 1);
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"an older version", replace("fbreplay 1", "fbreplay 0"), "version 0"},
        {"another game's scene", replace("scene MatchAI", "scene Bowling"), "\"Bowling\""},
        {"a start this build does not open",
         replace(startLine.substr(0, startLine.find('\n')), "start 12345"), "start"},
        {"a file cut short", good.substr(0, good.size() / 2), "line"},
        {"an end far past the last event", good.substr(0, good.rfind("\nend ")) + "\nend 50000000\n",
         "after the last event"},
        {"a coordinate that is not a number", std::string(good).insert(good.rfind("end "), "1 d nan 300\n"),
         "not finite"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir.file("bad.fbreplay"), std::ios::binary | std::ios::trunc) << c.text;
        expectRefused(fbtest::runGame("--replay '" + dir.file("bad.fbreplay") + "'"), c.what, c.says);
    }
}

// Numbers no match of this game can have made, which would spin a replay for ever (or ask for gigabytes),
// and files that are no replay at all: refused in one line before anything plays, by --replay and by the
// driver's replay step alike.
TEST(Replay, RefusesHostileNumbersAndFilesInOneLine) {
    fbtest::TempFolder dir("replay-hostile");
    const std::string good = recordedBreak(dir);
    // The file with its line that starts with `name` replaced by `line`.
    auto withLine = [&](const std::string& name, const std::string& line) {
        const size_t at = good.find("\n" + name + " ") + 1;
        return good.substr(0, at) + line + good.substr(good.find('\n', at));
    };
    const std::string body = good.substr(0, good.rfind("end "));
    // Events an hour apart each, up to the last frame a replay could count.
    std::string chained = body;
    for (uint64_t f = 216000; f < 4294967295u; f += 216000)
        chained += "216000 n 1\n";
    chained += "end 4294967295\n";
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } numbers[] = {
        {"random draws of 2^64-1", withLine("seed", "seed 2 18446744073709551615"), "random draws"},
        {"a fixed-step remainder of 1e308", withLine("time", "time 0 0 0 1 1e308 0 0 0 0"), "fixed-step"},
        {"a clock of 1e308 seconds", withLine("time", "time 1e308 0 0 1 0 0 0 0 0"), "seconds"},
        {"a time scale of 1e308", withLine("time", "time 0 0 0 1e308 0 0 0 0 0"), "time scales"},
        {"2^64-1 frames run before", withLine("time", "time 0 0 0 1 0 0 0 18446744073709551615 0"), "frames"},
        {"a screen of 2147483647 pixels", withLine("screen", "screen 2147483647 1920"), "screen sides"},
        {"a screen event of 0 pixels", body + "1 s 540 0\nend 2\n", "screen sides"},
        {"a tap a light-year away", body + "1 d 1e30 5\nend 2\n", "pixels"},
        {"a zone offset of a week", body + "1 c 1 0 10080\nend 2\n", "zone offsets"},
        {"an end frame of 4294967295 after events an hour apart", chained, "past a day of play"},
    };
    const std::string path = dir.file("bad.fbreplay");
    for (const auto& c : numbers) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        expectRefused(fbtest::runGame("--replay '" + path + "'"), c.what, c.says);
    }

    std::filesystem::create_directory(dir / "folder.fbreplay");
    ASSERT_EQ(mkfifo(dir.file("fifo.fbreplay").c_str(), 0600), 0);
    std::ofstream(dir.file("large.fbreplay"), std::ios::binary) << good << std::string(2 << 20, '\n');
    const struct {
        const char* what;
        std::string path;
        const char* says;
    } files[] = {
        {"a folder", dir.file("folder.fbreplay"), "a folder"},
        {"a FIFO no one writes", dir.file("fifo.fbreplay"), "a FIFO"},
        {"an endless device", "/dev/zero", "a device"},
        {"a file of 2 MB", dir.file("large.fbreplay"), "at most 1048576"},
        {"a name with control bytes", dir.file("no\x1b[2Jsuch"), "\\x1B[2Jsuch\""},
    };
    for (const auto& c : files)
        expectRefused(fbtest::runGame("--replay '" + c.path + "'"), c.what, c.says);

    // The driver's step reads through the same checks.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << numbers[0].text;
    for (const std::string& bad : {path, dir.file("fifo.fbreplay")}) {
        std::ofstream(dir.file("s.json"), std::ios::trunc) << json::array({{{"replay", bad}}}).dump();
        const fbtest::ScenarioRun r =
            fbtest::runGame("--profile :memory: --script '" + dir.file("s.json") + "'");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.err.rfind("step 1: replay: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace
