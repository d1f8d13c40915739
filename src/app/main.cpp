#include "app/BuildList.h"
#include "app/PictureBake.h"
#include "app/RefereeRun.h"
#include "app/ReplayRun.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/driver/ScenarioDriver.h"
#include "engine/image/PictureCache.h"
#include "engine/log/Log.h"
#include "engine/log/Quote.h"
#include "engine/platform/Window.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/storage/Profile.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

struct Options {
    bool headless = false;
    std::string profile;
    uint32_t seed = 0;
    bool seeded = false;
    std::string script;
    double seconds = 5;
    std::string logLevel = "warn";
    std::string replay;
    std::string bake;
    bool referee = false;
};

fb::Log::Level parseLevel(const std::string& s) {
    if (s == "debug") return fb::Log::Level::Debug;
    if (s == "info") return fb::Log::Level::Info;
    if (s == "error") return fb::Log::Level::Error;
    if (s == "off") return fb::Log::Level::Off;
    return fb::Log::Level::Warn;
}

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
        return true;
    }
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Flickboard: carrom, disc soccer and a course game behind one set of menus"};
    app.add_flag("--headless", o.headless, "Run without a window or audio device, in simulated time");
    app.add_option("--profile", o.profile,
                   "Stored profile file (default: $XDG_DATA_HOME/flickboard/profile.db)");
    auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the device random numbers");
    app.add_option("--script", o.script, "Scenario script (JSON array of steps; - reads standard input)");
    app.add_option("--seconds", o.seconds, "Headless run length without a script, in simulated seconds");
    app.add_option("--log-level", o.logLevel, "Console log level: debug, info, warn, error, off");
    app.add_option("--replay", o.replay,
                   "Play a recorded match again (a .fbreplay file); with --headless, print its final scene");
    app.add_option("--bake-pictures", o.bake,
                   "Draw every slow picture into a folder for the game to ship (a build step), then exit");
    app.add_flag("--referee", o.referee,
                 "Referee one online carrom match: JSON lines of shots in, rest states out (see README)");
    CLI11_PARSE(app, argc, argv);
    o.seeded = seedOpt->count() > 0;

    fb::Log::setConsoleLevel(parseLevel(o.logLevel));
    // No sound card is touched in a headless run: SDL's dummy driver gives the null audio device.
    if (o.headless || o.referee || !o.bake.empty()) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!o.bake.empty()) return bakePictures(o.bake);
    // A first start reads the pictures made when the game was built instead of drawing them.
    fb::PictureCache::setShippedFolder(shippedPictures());
    if (o.referee) return runReferee(std::cin, std::cout);
    if (!o.replay.empty()) return runReplay(o.replay, o.headless);
    std::string profilePath = o.profile.empty() ? fb::Profile::defaultPath() : o.profile;
    std::string error;
    auto profile = fb::Profile::open(profilePath, &error);
    if (!profile) {
        std::cerr << "flickboard: cannot open the stored profile: " << fb::printable(error) << "\n";
        return 1;
    }
    std::filesystem::path logPath = std::filesystem::path(profilePath).parent_path() / "flickboard.log";
    if (profilePath != ":memory:") fb::Log::openFile(logPath.string());

    fb::Engine engine(std::move(profile));
    if (o.seeded) engine.device().random().seed(o.seed);
    registerScenes(engine);
    auto& recorder = engine.system<fb::ReplayRecorder>();
    recorder.recordScenes(matchScenes());
    recorder.setGuestFactory(makeReplayEngine);
    // Matches are kept beside the profile; a throw-away profile keeps only the last one, in memory.
    if (profilePath != ":memory:")
        recorder.setFolder(std::filesystem::path(profilePath).parent_path() / "replays");

    // Ads load after a fixed number of frames (0.3 s at 60 frames a second) rather than after wall-clock
    // delays: headless time runs far faster than the wall clock, and a match recorded in a window meets
    // its ads at the same frames when it is played again (the window runs whole 1/60 s frames).
    engine.system<fb::ads::AdsSdk>().useSimulatedLatency(18);
    if (!o.headless) {
        return fb::runWindowed(engine); // opens build index 0 once the window exists
    }
    // Screenshots of headless runs draw into a hidden window when a display (Xvfb) is there.
    fb::installOffscreenScreenshots(engine);

    std::string scriptText;
    if (!o.script.empty() && !readScript(o.script, scriptText)) {
        std::cerr << "step 1: cannot read the script " << o.script << "\n";
        return 2;
    }
    engine.openScene(0);
    if (o.script.empty()) {
        engine.runSeconds(o.seconds);
        return 0;
    }
    fb::ScenarioDriver driver(engine, std::cout, std::cerr);
    return driver.run(scriptText);
}
