/*
 * Runs JSON scripts through ScenarioDriver and checks what they print, what they change and how
 * they fail. run takes a script as text and runSteps takes built JSON; a refused script gives
 * status 2, with the step's number and the reason on the error stream. Answers go to the output
 * stream, one JSON value per line. The fixtures drive an engine inside this process, while the
 * DriverBinary tests start the real program through a shell and read its exit status and streams.
 */
#include "engine/driver/ScenarioDriver.h"
#include "engine/core/DemoScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace fbtest;
using nlohmann::json;

namespace {

// Members are built in the order they stand, and driver is given the engine and both streams by
// reference, so it has to come last.
struct Driven : ::testing::Test {
    std::unique_ptr<fb::Engine> engine = openScene(buildDemoScene, "Demo");
    std::ostringstream out, err;
    fb::ScenarioDriver driver{*engine, out, err};

    // Parses the whole output again on each call; a line that is not valid JSON throws and fails
    // the test.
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
    // Only get and dump print, so eight steps give five lines. The waits add up: 0.6 s passes the
    // first blink at half a second, and 1.6 s passes the moment the board lights at about one
    // second. Board.lit goes by the object and Blinker.lit by the component, and both reach the
    // same field.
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
    // These flags prove that both objects were found; without them a missing path would skip its
    // checks and pass.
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
    // Steps are counted from 1. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits,
    // and -2147483649 is one below the smallest int; both have to be refused as arguments.
    const Case cases[] = {
        {R"([{"wait": 0.1}, {"fly": 1}])", "step 2: unknown command \"fly\""},
        {R"([{"call": "Nobody", "op": "Blink"}])", "step 1: no object or live component \"Nobody\""},
        {R"([{"call": "Blinker", "op": "Nope"}])", "step 1: Blinker has no operation \"Nope\""},
        {R"([{"get": "Blinker.nothing"}])", "step 1: Blinker has no field \"nothing\""},
        {R"([{"call": "Blinker", "op": "SetLit", "args": ["x"]}])", "step 1: Blinker.SetLit argument"},
        {R"([{"call": "Blinker", "op": "SetLit", "args": [4294967297]}])", "step 1: Blinker.SetLit argument"},
        {R"([{"call": "Blinker", "op": "SetLit", "args": [-2147483649]}])", "step 1: Blinker.SetLit argument"},
        {R"([{"call": "Blinker", "op": "SetLit", "args": [1e300]}])", "step 1: Blinker.SetLit argument"},
        {R"([{"click": "Board"}])", "step 1: \"Board\" has no button"},
        {R"([{"wait": 1.1}, {"click": "Lamp"}])", "step 2: \"Lamp\" is not active"},
        {R"([{"load": 7}])", "step 1: no scene 7"},
        {R"([{"screenshot": "x.png"}])", "step 1: screenshot needs a renderer"},
        {R"({"wait": 1})", "step 1: a script is a JSON array"},
        {R"([{"wait": )", "step 1: the script is not valid JSON"},
    };
    for (const Case& c : cases) {
        // One driver serves all the cases, so the error stream is emptied first. rfind with
        // position 0 can match only at the start, which makes the check below a prefix test.
        err.str("");
        EXPECT_EQ(driver.run(std::string(c.script)), 2) << c.script;
        EXPECT_EQ(err.str().rfind(c.expect, 0), 0u) << c.script << " gave: " << err.str();
    }
}

TEST_F(Driven, HostileStepsAreRefusedBeforeTheyRun) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 20 levels inside args are over the limit of 16. The valid step ahead of it shows that the
    // message counts steps and names the key even for a depth error.
    const std::string deepArgs = R"([{"frames": 1}, {"call": "Blinker", "op": "SetLit", "args": )" +
                                 std::string(20, '[') + std::string(20, ']') + "}]";
    struct Case {
        std::string script;
        const char* expect;
    };
    // Numbers are checked before they are narrowed: 4294967297 would shrink to 1 and
    // 18446744073709551615 to -1. The limits agree, as 5184000 frames are 86400 s at 60 a second.
    // 1e999 is too large for a double, so it fails while the text is read, yet the message still
    // names the key. Misspelt fields are refused so that a typing slip does not silently change
    // what a step does.
    const Case cases[] = {
        {R"([{"wait": 1e999}])", "step 1: the script is not valid JSON in \"wait\": number overflow"},
        {R"([{"frames": 1}, {"drag": {"from": [0, 0], "to": [1, 1], "seconds": -1e400}}])",
         "step 2: the script is not valid JSON in \"drag.seconds\""},
        {R"([{"frames": -2147483649}])", "step 1: frames takes a count from 0 to 5184000"},
        {R"([{"frames": 4294967297}])", "step 1: frames takes a count from 0 to 5184000"},
        {R"([{"frames": 18446744073709551615}])", "step 1: frames takes a count from 0 to 5184000"},
        {R"([{"frames": 2.5}])", "step 1: frames takes a count"},
        {R"([{"wait": 1e9}])", "step 1: wait takes seconds from 0 to 86400"},
        {R"([{"wait": -0.5}])", "step 1: wait takes seconds from 0 to 86400"},
        {R"([{"wait": "1"}])", "step 1: wait takes seconds from 0 to 86400"},
        {R"([{"drag": {"from": [0, 0], "to": [1, 1], "seconds": 4e7}}])", "step 1: drag seconds run from 0"},
        {R"([{"drag": {"from": [0, 0], "to": [1, 1], "seconds": "slow"}}])",
         "step 1: drag seconds run from 0"},
        {R"([{"drag": {"from": [0, 1e300], "to": [1, 1]}}])", "step 1: drag from takes coordinates"},
        {R"([{"drag": {"from": [0, 0], "to": [1, 1], "secs": 1}}])", "step 1: drag has no field \"secs\""},
        {R"([{"pointer": "down", "screen": [1, 2], "world": [1, 2]}])", "step 1: pointer needs one of"},
        {R"([{"tap": [5]}])", "step 1: tap is [x, y]"},
        {R"([{"load": 4294967296}])", "step 1: load takes a build index or a scene name"},
        {R"([{"advance_clock": 1e300}])", "step 1: advance_clock takes seconds"},
        {R"([{"screen_size": [0, 960]}])", "step 1: screen_size sides are whole pixels"},
        {R"([{"key": "P", "action": 5}])", "step 1: key action is"},
        {R"([{"wait": 1, "frames": 2}])",
         "step 1: a step has one command; this one has \"frames\" and \"wait\""},
        {R"([{"wait": 1, "sceen": [1, 2]}])", "step 1: wait has no field \"sceen\""},
        {R"([{"set_profile": {"Coins": 4294967295}}])",
         "step 1: set_profile value of \"Coins\" is outside 32 bits"},
        {R"([{"set_profile": {"Coins": 18446744073709551615}}])",
         "step 1: set_profile value of \"Coins\" is outside 32 bits"},
        {R"([{"set_profile": {"Coins": -2147483649}}])",
         "step 1: set_profile value of \"Coins\" is outside 32 bits"},
        {R"([{"set_profile": {"Coins": 1.5}}])", "step 1: set_profile value of \"Coins\" must be an integer"},
        {deep, "step 1: the script nests deeper than 16 levels"},
        {deepArgs, "step 2: the script nests deeper than 16 levels in \"args\""},
        {R"([{"frames": 1}, [[1]]])", "step 2: a step is an object with one command"},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(driver.run(c.script), 2) << c.script.substr(0, 80);
        EXPECT_EQ(err.str().rfind(c.expect, 0), 0u) << c.script.substr(0, 80) << " gave: " << err.str();
    }
    // Nothing ran: no frame passed and no value of a refused set_profile was written.
    EXPECT_EQ(engine->profile().hasKey("Coins"), false);
    err.str("");
    // B is 2^32 and out of range. A stands before it and is valid, so a step that wrote as it
    // checked would leave A behind.
    EXPECT_EQ(driver.run(R"([{"set_profile": {"A": 1, "B": 4294967296}}])"), 2);
    EXPECT_FALSE(engine->profile().hasKey("A")) << "a step is checked whole before any of it runs";
    // Steps built in the program are held to the same depth as parsed ones.
    json nested = json::array();
    // Each pass wraps the array once more, giving 41 levels. No text is parsed here, so the depth
    // has to be checked on the built value too.
    for (int i = 0; i < 40; ++i)
        nested = json::array({nested});
    EXPECT_EQ(driver.runSteps(json::array({{{"call", "Blinker"}, {"op", "SetLit"}, {"args", nested}}})), 2);
}

TEST_F(Driven, ProfileDumpReplacesInvalidUtf8AndTheLogNamesTheKey) {
    engine->profile().setString("Player\xff", "ok");
    // C3 opens a two-byte character, but 28 is a plain '(' and not a continuation byte. Only C3 is
    // replaced by U+FFFD, written EF BF BD, and the '(' stays. The length 5 is the full byte
    // count.
    engine->profile().setString("OnlinePlayer2Name", std::string("An\xc3\x28n", 5));
    fb::Log::takeNew();
    // The order matters: the profile dump logs the warnings that the log dump then prints.
    ASSERT_EQ(driver.run(R"([{"dump": "profile"}, {"dump": "log"}])"), 0) << err.str();
    auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["profile"]["OnlinePlayer2Name"], "An\xef\xbf\xbd(n");
    EXPECT_EQ(l[0]["profile"]["Player\xef\xbf\xbd"], "ok");
    // Turning the log back into JSON text escapes its quotes, so the searched words carry a
    // backslash before each quote.
    std::string log = l[1]["log"].dump();
    EXPECT_NE(log.find("stored value of \\\"OnlinePlayer2Name\\\" is not valid UTF-8"), std::string::npos)
        << log;
    EXPECT_NE(log.find("stored key \\\"Player\xef\xbf\xbd\\\" is not valid UTF-8"), std::string::npos) << log;
}

namespace {

/// A menu with three buttons and one above the top of the screen; an ad canvas above it covers BACK with a
/// tappable banner and STORE with a plain picture.
struct Fingers : ::testing::Test {
    // The counters come before engine because the scene is built while engine is being
    // initialised, and its listeners write to them through this.
    int plays = 0, backs = 0, stores = 0, banners = 0;
    std::unique_ptr<fb::Engine> engine = openScene([this](fb::Engine& e) {
        using namespace fb::ui;
        // Offsets count from the centre of the 1080 x 1920 screen, (540, 960), with y upwards.
        // Play sits at (540, 1360), Back at (540, 560) and Store at (540, 260), while Far lands at
        // y 2460, above the top edge.
        Canvas& menu = widgets::canvas(e, "Canvas");
        widgets::button(menu.gameObject(), "Play", "PLAY", {0.5f, 0.5f}, {0, 400}, {500, 160})
            .onClick.addListener([this] { ++plays; });
        widgets::button(menu.gameObject(), "Back", "BACK", {0.5f, 0.5f}, {0, -400}, {500, 160})
            .onClick.addListener([this] { ++backs; });
        widgets::button(menu.gameObject(), "Store", "STORE", {0.5f, 0.5f}, {0, -700}, {500, 160})
            .onClick.addListener([this] { ++stores; });
        widgets::button(menu.gameObject(), "Far", "FAR", {0.5f, 0.5f}, {0, 1500}, {500, 160})
            .onClick.addListener([this] { ++stores; });
        Canvas& ads = widgets::canvas(e, "Ads", 1000);
        // Spans x 90 to 990 and y 440 to 640, so it covers Back's centre at y 560 although its own
        // centre is 20 lower.
        widgets::button(ads.gameObject(), "Banner", "AD", {0.5f, 0.5f}, {0, -420}, {900, 200})
            .onClick.addListener([this] { ++banners; });
        // Has no listener, yet it still blocks: it spans x 190 to 1090 and y 160 to 360, over
        // Store's centre.
        widgets::panel(ads.gameObject(), "Sheet", {0.5f, 0.5f}, {100, -700}, {900, 200});
    });
    std::ostringstream out, err;
    fb::ScenarioDriver driver{*engine, out, err};
};

} // namespace

TEST_F(Fingers, ClickTapsTheCentreAndFailsWhenSomethingLiesOnTop) {
    ASSERT_EQ(driver.run(R"([{"click": "Canvas/Play"}])"), 0) << err.str();
    EXPECT_EQ(plays, 1);
    struct Case {
        const char* script;
        const char* expect;
    };
    // In the first case Play is clicked before the second step fails, which is why plays reaches 2
    // below.
    const Case cases[] = {
        {R"([{"click": "Canvas/Play"}, {"click": "Canvas/Back"}])",
         "step 2: \"Canvas/Back\" is covered by \"Ads/Banner\" at [540.0,560.0]"},
        {R"([{"click": "Canvas/Store"}])",
         "step 1: \"Canvas/Store\" is covered by \"Ads/Sheet\" at [540.0,260.0]"},
        {R"([{"click": "Canvas/Far"}])", "step 1: \"Canvas/Far\" has its centre off the 1080 x 1920 screen"},
    };
    for (const Case& c : cases) {
        err.str("");
        EXPECT_EQ(driver.run(c.script), 2) << c.script;
        EXPECT_EQ(err.str().rfind(c.expect, 0), 0u) << c.script << " gave: " << err.str();
    }
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(backs + stores + banners, 0) << "a refused click presses nothing";
}

TEST_F(Fingers, TapPressesWhateverLiesOnTopThroughTheInput) {
    const uint64_t framesBefore = engine->time().frameCount();
    // The taps hit Play, the banner above Back, and an empty spot at y 1800, which is no error.
    // Two frames each make the 6 below. A point off the screen, as in the last script, is refused.
    ASSERT_EQ(driver.run(R"([{"tap": [540, 1360]}, {"tap": [540, 560]}, {"tap": [540, 1800]}])"), 0)
        << err.str();
    EXPECT_EQ(engine->time().frameCount() - framesBefore, 6u)
        << "a press and a release on frames of their own";
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(banners, 1) << "the banner over BACK takes the tap";
    EXPECT_EQ(backs, 0);
    err.str("");
    EXPECT_EQ(driver.run(R"([{"tap": [-1, 300]}])"), 2);
    EXPECT_EQ(err.str().rfind("step 1: tap at [-1.0,300.0] is off the 1080 x 1920 screen", 0), 0u)
        << err.str();
}

TEST(DriverBinary, HeadlessSplashOpensFirstPlaySceneOnANewProfile) {
    fbtest::TempFolder folder("fb-driver-bin");
    const std::string dir = folder.path().string();
    // echo feeds the script to the program through the pipe, and standard error goes to a file, so
    // popen reads only the JSON output. The profile path lies in a fresh folder, so no saved data
    // exists yet.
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
    // A shell gives a pipeline the status of its last command, here the program and not echo. The
    // bogus third step makes it 2, while the scene dumped before it has already been printed.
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

TEST(DriverBinary, HostileScriptsEndWithStatusTwoAndTheStep) {
    // The faults found by feeding the real binary hostile scripts: each used to abort, crash, hang or run
    // the wrong number of frames. A hang is cut short by `timeout` (status 124).
    struct Case {
        std::string script;
        const char* expect;
    };
    const Case cases[] = {
        {R"([{"wait": 1e999}])", "step 1: the script is not valid JSON in \"wait\""},
        {std::string(100000, '[') + std::string(100000, ']'), "step 1: the script nests deeper than"},
        {R"([{"frames": 1}, {"frames": -2147483649}])", "step 2: frames takes a count from 0"},
        {R"([{"frames": 4294967297}])", "step 1: frames takes a count from 0"},
        {R"([{"wait": 1e9}])", "step 1: wait takes seconds from 0"},
        {R"([{"drag": {"from": [0, 0], "to": [1, 1], "seconds": 4e7, "space": "screen"}}])",
         "step 1: drag seconds run from 0"},
        {R"([{"set_profile": {"Coins": 4294967295}}])", "step 1: set_profile value of \"Coins\" is outside"},
        {R"([{"frames": 1, "wait": 1}])", "step 1: a step has one command"},
    };
    fbtest::TempFolder folder("fb-driver-hostile");
    for (const Case& c : cases) {
        const std::string script = folder.file("s.json"), errFile = folder.file("err.txt");
        { std::ofstream(script) << c.script; }
        // The script file is complete by now, as the unnamed stream closes at the end of its
        // statement. The dummy audio driver lets SDL run without a sound device, and the quotes
        // keep paths with spaces whole.
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy timeout 20 '") + FB_BINARY +
                                "' --headless --profile :memory: --script '" + script + "' >/dev/null 2>'" +
                                errFile + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream e(errFile);
        std::string first;
        std::getline(e, first);
        // WEXITSTATUS means something only if WIFEXITED holds, so that is tested first. Status 2
        // tells an orderly refusal from the 124 of a run cut off after 20 s.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2)
            << c.script.substr(0, 80) << ": status " << status << ", " << first;
        EXPECT_EQ(first.rfind(c.expect, 0), 0u) << c.script.substr(0, 80) << " gave: " << first;
    }
}
