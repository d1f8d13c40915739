#include "engine/driver/ScenarioDriver.h"
#include "engine/core/DemoScene.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace fbtest;
using nlohmann::json;

namespace {

struct Driven : ::testing::Test {
    std::unique_ptr<fb::Engine> engine = openScene(buildDemoScene, "Demo");
    std::ostringstream out, err;
    fb::ScenarioDriver driver{*engine, out, err};

    std::vector<json> lines() const {
        std::vector<json> v;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);)
            v.push_back(json::parse(l));
        return v;
    }
};

} // namespace

TEST_F(Driven, DemoSceneLifecycleDelayedCallAndSequence) {
    int rc = driver.run(std::string(R"([
        {"get": "Blinker.blinks"},
        {"wait": 0.6},
        {"get": "Blinker.blinks"},
        {"wait": 1.0},
        {"get": "Board.lit"},
        {"call": "Blinker", "op": "SetLit", "args": [0]},
        {"get": "Blinker.lit"},
        {"dump": "scene"}
    ])"));
    ASSERT_EQ(rc, 0) << err.str();
    auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0]["value"], 0);
    EXPECT_EQ(l[1]["value"], 1);
    EXPECT_EQ(l[2]["value"], true);
    EXPECT_EQ(l[3], json({{"get", "Blinker.lit"}, {"value", false}}));
    const json& scene = l[4]["scene"];
    EXPECT_EQ(scene["name"], "Demo");
    EXPECT_EQ(scene["index"], 0);
    bool sawLabel = false, sawLamp = false;
    for (auto& o : scene["objects"]) {
        if (o["path"] == "Board/Label") {
            sawLabel = true;
            EXPECT_EQ(o["position"], json({1.0, 2.0, 0.0}));
        }
        if (o["path"] == "Lamp") {
            sawLamp = true;
            EXPECT_EQ(o["active"], false);
            EXPECT_EQ(o["tag"], "Light");
        }
        if (o["path"] == "Board") {
            EXPECT_EQ(o["components"][0]["fields"]["lamp"], "Lamp");
        }
    }
    EXPECT_TRUE(sawLabel && sawLamp);
}

TEST_F(Driven, ProfileClockAndLogSteps) {
    int rc = driver.run(std::string(R"([
        {"set_profile": {"Coins": 500, "OnlinePlayer2Name": "Ann"}},
        {"dump": "profile"},
        {"clock": "2026-12-22T10:00:00Z"},
        {"advance_clock": 3600},
        {"network": false},
        {"dump": "log"}
    ])"));
    ASSERT_EQ(rc, 0) << err.str();
    auto l = lines();
    EXPECT_EQ(l[0], json::parse(R"({"profile": {"Coins": 500, "OnlinePlayer2Name": "Ann"}})"));
    EXPECT_TRUE(l[1]["log"].is_array());
    EXPECT_EQ(engine->device().utcNow().hour(), 11);
    EXPECT_FALSE(engine->device().networkReachable());
}

TEST_F(Driven, ErrorsStopWithStatusTwoAndNameTheStep) {
    struct Case {
        const char* script;
        const char* expect;
    };
    const Case cases[] = {
        {R"([{"wait": 0.1}, {"fly": 1}])", "step 2: unknown command \"fly\""},
        {R"([{"call": "Nobody", "op": "Blink"}])", "step 1: no object or live component \"Nobody\""},
        {R"([{"call": "Blinker", "op": "Nope"}])", "step 1: Blinker has no operation \"Nope\""},
        {R"([{"get": "Blinker.nothing"}])", "step 1: Blinker has no field \"nothing\""},
        {R"([{"call": "Blinker", "op": "SetLit", "args": ["x"]}])", "step 1: Blinker.SetLit argument"},
        {R"([{"click": "Board"}])", "step 1: \"Board\" has no button"},
        {R"([{"wait": 1.1}, {"click": "Lamp"}])", "step 2: \"Lamp\" is not active"},
        {R"([{"load": 7}])", "step 1: no scene 7"},
        {R"([{"screenshot": "x.png"}])", "step 1: screenshot needs a renderer"},
        {R"({"wait": 1})", "step 1: a script is a JSON array"},
        {R"([{"wait": )", "step 1: the script is not valid JSON"},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(driver.run(std::string(c.script)), 2) << c.script;
        EXPECT_EQ(err.str().rfind(c.expect, 0), 0u) << c.script << " gave: " << err.str();
    }
}

TEST(DriverBinary, HeadlessSplashOpensFirstPlaySceneOnANewProfile) {
    fbtest::TempFolder folder("fb-driver-bin");
    const std::string dir = folder.path().string();
    std::string cmd = std::string("echo '[{\"wait\": 3.1}, {\"dump\": \"scene\"}, {\"bogus\": 1}]' | ") +
                      FB_BINARY + " --headless --profile " + dir + "/p.db --seed 3 --script - 2>" + dir +
                      "/err.txt";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        output.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    json scene = json::parse(output.substr(0, output.find('\n')));
    EXPECT_EQ(scene["scene"]["index"], 4);
    FILE* e = fopen((dir + "/err.txt").c_str(), "r");
    ASSERT_NE(e, nullptr);
    char line[512] = {0};
    ASSERT_NE(fgets(line, sizeof line, e), nullptr);
    fclose(e);
    EXPECT_EQ(std::string(line).rfind("step 3: unknown command", 0), 0u) << line;
}
