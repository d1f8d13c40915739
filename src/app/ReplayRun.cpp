/*
 * Builds a self-contained engine and plays a recorded match in it, either in a window or straight
 * through to its end. The recording is loaded before the engine is built, so an unreadable file is
 * turned away early. Load and begin failures leave through the same refusal, which gives status 2.
 */
#include "app/ReplayRun.h"

#include "app/BuildList.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/driver/ScenarioDriver.h"
#include "engine/log/Quote.h"
#include "engine/platform/ReplayWindow.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/storage/Profile.h"

#include <cstdlib>
#include <iostream>

std::unique_ptr<fb::Engine> makeReplayEngine() {
    auto engine = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
    registerScenes(*engine);
    // The same 18 frames that main sets, so ads answer on the same frames as in the recorded run.
    engine->system<fb::ads::AdsSdk>().useSimulatedLatency(18);
    engine->openScene(0);
    return engine;
}

int runReplay(const std::string& path, bool headless) {
    auto refuse = [&](const std::string& why) {
        std::cerr << "flickboard: cannot replay " << fb::inQuotes(path) << ": " << why << "\n";
        return 2;
    };
    std::string error;
    auto file = fb::ReplayFile::load(path, error);
    if (!file) return refuse(error);

    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<fb::Engine> engine = makeReplayEngine();
    if (!headless) return fb::runReplayWindowed(*engine, std::move(*file));

    fb::ReplayPlayer player;
    if (!player.begin(*engine, std::move(*file), error)) return refuse(error);
    player.runToEnd();
    fb::ScenarioDriver driver(*engine, std::cout, std::cerr);
    return driver.run(R"([{"dump": "scene"}])");
}
