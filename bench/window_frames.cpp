// Window frames: the game's scenes shown in a real window of 540 x 960 points (a phone's size), each frame
// timed on the wall clock from the start of the engine's frame to the end of the buffer swap (the frame's
// logic, its drawing and the rasteriser's work). Meant for Xvfb with software GL (scripts/bench.sh runs it
// so), where the rasteriser runs on the CPU, as on the slowest phones. Each scene is opened as the build
// list opens it, played 60 frames untimed, then timed over FramesPerScene frames; the figure of a scene is
// the median (p50) of its frames, the goal at most 8.3 ms (half a 60 Hz frame).
//
// Usage: window_frames [frames per scene, default 180]. Exits 1 with one line when no window opens.
#include "app/BuildList.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/storage/Profile.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace keys = services::keys;

constexpr double GoalMs = 8.3;

/// The scenes timed, by build-list name: the menus a player sees most and every game's match.
const char* const Scenes[] = {"MainMenu", "MatchAI", "FirstPlay", "Menu",        "Game",
                              "Menu-qz",  "Game-qz", "Leagues",   "ShopTeam-qz", "Tournament-qz"};

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 180;
    fb::Log::setConsoleLevel(fb::Log::Level::Off);
    fb::Engine engine(fb::Profile::open(":memory:"));
    engine.device().overrideNetwork(true);
    engine.device().random().seed(2);
    auto& profile = engine.profile();
    profile.setInt(keys::FirstPlay, 1);
    profile.setInt(keys::CounterType, 1);
    profile.setString(keys::Course, "Crown Valley");
    profile.setInt(keys::IsMultiplayer, 1);
    profile.setInt(keys::PlayerCount, 2);
    profile.setString(keys::coursePlayerName(0), "Ann");
    profile.setString(keys::coursePlayerName(1), "Bo");
    registerScenes(engine);
    engine.system<fb::ads::AdsSdk>().useSimulatedLatency(18);

    fb::Window window(engine);
    fb::WindowOptions options;
    options.vsync = false;
    options.resizable = false;
    std::string error;
    if (!window.open(options, error)) {
        std::fprintf(stderr, "window_frames: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    // The splash brings up what lives across scenes (the ads, the keep-alive guard), then the main menu.
    engine.openScene(0);
    for (int i = 0; i < 240; ++i)
        window.frame(fb::Engine::HeadlessFrame);

    std::printf("%-16s %8s %8s %8s   goal p50 <= %.1f ms\n", "scene", "p50 ms", "p90 ms", "max ms", GoalMs);
    int met = 0;
    for (const char* name : Scenes) {
        engine.openScene(engine.sceneIndex(name));
        for (int i = 0; i < 60; ++i)
            window.frame(fb::Engine::HeadlessFrame);
        std::vector<double> ms;
        for (int i = 0; i < frames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            window.frame(fb::Engine::HeadlessFrame);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        double p50 = percentile(ms, 0.5);
        met += p50 <= GoalMs ? 1 : 0;
        std::printf("%-16s %8.2f %8.2f %8.2f   %s\n", name, p50, percentile(ms, 0.9), percentile(ms, 1.0),
                    p50 <= GoalMs ? "MET" : "NOT MET");
    }
    const int scenes = static_cast<int>(std::size(Scenes));
    std::printf("window frame p50 at %dx%d points: %d of %d scenes meet the goal  %s\n", options.width,
                options.height, met, scenes, met == scenes ? "MET" : "NOT MET");
    return 0;
}
