#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using nlohmann::json;

/// One run of the real game binary on a scenario script of tests/carrom/scenarios.
struct ScenarioRun {
    int status = -1;
    std::vector<json> lines; ///< every line the driver printed
    std::string err;

    /// Values of the "get" lines for `what`, in order.
    std::vector<json> gets(const std::string& what) const {
        std::vector<json> v;
        for (const auto& l : lines)
            if (l.contains("get") && l["get"] == what) v.push_back(l["value"]);
        return v;
    }
    /// The last scene dump.
    json scene() const {
        json s;
        for (const auto& l : lines)
            if (l.contains("scene")) s = l["scene"];
        return s;
    }
    json object(const std::string& path) const {
        const json s = scene();
        for (const auto& o : s["objects"])
            if (o["path"] == path) return o;
        return {};
    }
};

ScenarioRun runScenario(const std::string& file, unsigned seed) {
    ScenarioRun r;
    std::string errPath = ::testing::TempDir() + "carrom_scenario_err.txt";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + FB_BINARY +
                      "' --headless --profile :memory: --seed " + std::to_string(seed) + " --script '" +
                      FB_SOURCE_DIR + "/tests/carrom/scenarios/" + file + "' 2>'" + errPath + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 65536> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.lines.push_back(json::parse(line, nullptr, false));
    std::ifstream e(errPath);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

TEST(CarromScenario, AFullPowerBreakAgainstTheComputerScattersThePackAndEndsTheShot) {
    // Seed 2: the first draw of who breaks gives white.
    ScenarioRun r = runScenario("break_against_computer.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.gets("_Play_Controls.WhiteTurn").size(), 2u);
    EXPECT_EQ(r.gets("_Play_Controls.WhiteTurn")[0], true);
    EXPECT_EQ(r.gets("_Play_Controls.IsAI")[0], true);
    EXPECT_EQ(r.gets("_turn_Manager.IsStart")[0], true);
    ASSERT_EQ(r.gets("Striker.canHit").size(), 2u);
    EXPECT_EQ(r.gets("Striker.canHit")[0], false) << "the shot is running";
    EXPECT_EQ(r.gets("Striker.canHit")[1], true) << "the shot has ended";
    int moved = 0, seen = 0;
    const json scene = r.scene();
    for (const auto& o : scene["objects"]) {
        if (o["tag"] != "WhiteDisc" && o["tag"] != "BlackDisc") continue;
        ++seen;
        float x = o["position"][0], y = o["position"][1];
        moved += !o["active"].get<bool>() || x * x + y * y > 0.6f * 0.6f ? 1 : 0;
    }
    EXPECT_EQ(seen, 12);
    EXPECT_GE(moved, 6) << "the pack was not scattered";
    EXPECT_EQ(scene["index"], 2);
}

TEST(CarromScenario, AFoulOnOneDevicePutsTheDiscBackAndPassesTheTurn) {
    ScenarioRun r = runScenario("foul_on_one_device.json", 2);
    ASSERT_EQ(r.status, 0) << r.err;
    auto popups = r.gets("Canvas/TurnPopup/Text.text");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0], "Ann Start");
    EXPECT_EQ(popups[1], "Ben's Turn");
    auto counts = r.gets("_Play_Controls.NoOfWhiteDiscPocked");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(r.gets("_Play_Controls.IsFaul")[0], true);
    EXPECT_EQ(r.gets("_Play_Controls.IsFaul")[1], false);
    EXPECT_EQ(r.gets("_Play_Controls.BlackTurn")[0], true);
    json disc = r.object("Discs/White1");
    ASSERT_FALSE(disc.is_null());
    EXPECT_TRUE(disc["active"].get<bool>()) << "the foul returns the pocketed white disc";
    json striker = r.object("Striker");
    EXPECT_NEAR(striker["position"][1].get<float>(), 1.26f, 1e-3)
        << "the striker glided to black's base line";
}

} // namespace
