// The frames that make pictures: the game's own scenes walked as a player walks them (the splash, the main
// menu, the REWARDS tab with its house ads, a carrom match, then every soccer menu and the soccer match),
// headless at 60 frames a second, each frame timed on the wall clock.
//
// The walk runs twice in one picture cache folder: first on an empty folder (a first start: every picture
// is drawn), then again with the folder filled (pictures are read back). The difference between a frame of
// the first walk and the same frame of the second is what making pictures cost in it; the goal is that no
// frame spends more than 16 ms on it. Scene loads are listed apart: a load builds a whole scene in its frame
// whatever the cache holds. Usage: picture_frames [walks per cache state, default 3]; the figure of a frame
// is its median over the walks.
#include "app/BuildList.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceServices.h"
#include "engine/log/Log.h"
#include "engine/storage/Profile.h"
#include "engine/ui/RectTransform.h"
#include "services/StoredKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace keys = services::keys;

/// One frame of the walk: what led to it and its wall time.
struct Frame {
    std::string phase;
    bool load; ///< the frame that builds a scene
    double seconds;
};

class Walk {
public:
    std::vector<Frame> frames;

    void run() {
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        engine_ = std::make_unique<fb::Engine>(fb::Profile::open(":memory:"));
        fb::Engine& e = *engine_;
        e.device().overrideNetwork(true);
        e.device().random().seed(2);
        registerScenes(e);
        e.system<fb::ads::AdsSdk>().useSimulatedLatency(18);
        e.profile().setInt(keys::FirstTime, 1);
        e.profile().setInt(keys::FirstPlay, 1);
        e.profile().setInt(keys::SoccerTutorialSeen, 1);
        e.profile().setString(keys::OnlinePlayer1Name, "Ann");

        phase_ = "splash";
        time([&] { e.openScene(0); });
        play(200); // the splash opens the menu after 3 s
        phase_ = "main menu";
        play(60);
        phase_ = "REWARDS tap";
        tap("Canvas/NavBar/RewardsTab");
        play(120);
        phase_ = "HOME tap";
        tap("Canvas/NavBar/HomeTab");
        play(30);
        load(2, "carrom match");
        for (const char* scene : {"Menu-qz", "Config-qz", "Leagues", "Tournament-qz", "Shop-qz",
                                  "ShopTeam-qz", "ShopFormation-qz", "BuyCoinPack-qz", "Game-qz"})
            load(scene, scene);
        engine_.reset();
    }

private:
    /// Times `f`; a frame in which the scene changes (the splash opens the menu itself) counts as a load.
    void time(const std::function<void()>& f) {
        int scene = sceneIndex();
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        bool isLoad = sceneIndex() != scene;
        frames.push_back({phase_, isLoad, std::chrono::duration<double>(t1 - t0).count()});
    }
    int sceneIndex() const {
        fb::Scene* s = engine_->activeScene();
        return s ? s->buildIndex() : -1;
    }
    void play(int n) {
        for (int i = 0; i < n; ++i)
            time([&] { engine_->runFrames(1); });
    }
    template <class Scene> void load(Scene scene, const char* name) {
        phase_ = name;
        time([&] { engine_->loadScene(scene); });
        play(90);
    }
    void tap(const std::string& path) {
        fb::GameObject* o = engine_->findPath(path);
        auto* rect = o ? o->getComponent<fb::ui::RectTransform>() : nullptr;
        if (!rect) {
            std::fprintf(stderr, "picture_frames: no control at \"%s\"\n", path.c_str());
            std::exit(1);
        }
        fb::Vec2 at = rect->screenRect().center();
        engine_->input().pointerDown(at);
        time([&] { engine_->runFrames(1); });
        engine_->input().pointerUp(at);
        time([&] { engine_->runFrames(1); });
    }

    std::unique_ptr<fb::Engine> engine_;
    std::string phase_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/// The median wall time of each frame over `walks`.
std::vector<Frame> medianWalk(const std::vector<std::vector<Frame>>& walks) {
    std::vector<Frame> out = walks.front();
    for (size_t i = 0; i < out.size(); ++i) {
        std::vector<double> t;
        for (const auto& w : walks)
            t.push_back(w[i].seconds);
        out[i].seconds = median(t);
    }
    return out;
}

/// Runs one walk in a fresh process (pictures kept in memory by an earlier walk would hide the cost) and
/// reads its frames back.
std::vector<Frame> walkInChild(const std::string& self) {
    std::vector<Frame> out;
    FILE* p = popen(("'" + self + "' --walk 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        char phase[128];
        int load = 0;
        double seconds = 0;
        if (std::sscanf(line, "%127[^\t]\t%d\t%lf", phase, &load, &seconds) == 3)
            out.push_back({phase, load != 0, seconds});
    }
    if (pclose(p) != 0) out.clear();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc > 1 && std::string(argv[1]) == "--walk") {
        Walk w;
        w.run();
        for (const auto& f : w.frames)
            std::printf("%s\t%d\t%.9f\n", f.phase.c_str(), f.load ? 1 : 0, f.seconds);
        return 0;
    }
    int walks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("flickboard-picture-frames-" + std::to_string(::getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string self = std::filesystem::canonical("/proc/self/exe").string();

    // Cold walks each start on an emptied folder; warm walks read what the last cold walk wrote.
    std::vector<std::vector<Frame>> cold, warm;
    for (int i = 0; i < walks; ++i) {
        std::filesystem::remove_all(cache);
        cold.push_back(walkInChild(self));
    }
    for (int i = 0; i < walks; ++i)
        warm.push_back(walkInChild(self));
    std::filesystem::remove_all(cache);
    for (const auto& w : {cold, warm})
        for (const auto& f : w)
            if (f.empty() || f.size() != cold.front().size()) {
                std::fprintf(stderr, "picture_frames: a walk failed or differs in length\n");
                return 1;
            }
    std::vector<Frame> c = medianWalk(cold), h = medianWalk(warm);
    // Per phase: its load frame, and its worst other frame by picture time (cold minus warm).
    std::printf("%-18s %22s   %-40s\n", "phase", "load frame cold/warm",
                "worst other frame: cold, warm, pictures (cold - warm)");
    double worstPictures = 0, worstLoad = 0;
    std::string worstAt, worstLoadAt;
    for (size_t i = 0; i < c.size();) {
        size_t end = i;
        while (end < c.size() && c[end].phase == c[i].phase)
            ++end;
        double loadCold = 0, loadWarm = 0, bestCold = 0, bestWarm = 0, bestDiff = -1;
        size_t bestAt = i;
        for (size_t k = i; k < end; ++k) {
            if (c[k].load) {
                loadCold = c[k].seconds;
                loadWarm = h[k].seconds;
                continue;
            }
            double d = c[k].seconds - h[k].seconds;
            if (d > bestDiff) {
                bestDiff = d;
                bestCold = c[k].seconds;
                bestWarm = h[k].seconds;
                bestAt = k - i;
            }
        }
        char loadText[64] = "-";
        if (loadCold > 0)
            std::snprintf(loadText, sizeof loadText, "%.1f / %.1f ms", loadCold * 1e3, loadWarm * 1e3);
        std::printf("%-18s %22s   frame %3zu: %6.1f ms, %6.1f ms, %6.1f ms\n", c[i].phase.c_str(), loadText,
                    bestAt, bestCold * 1e3, bestWarm * 1e3, bestDiff * 1e3);
        if (loadCold - loadWarm > worstLoad) {
            worstLoad = loadCold - loadWarm;
            worstLoadAt = c[i].phase;
        }
        if (bestDiff > worstPictures) {
            worstPictures = bestDiff;
            worstAt = c[i].phase;
        }
        i = end;
    }
    std::printf("\n%-52s %10.1f %-14s goal %-14s %s\n",
                "worst frame's picture making, cold cache (not loads)", worstPictures * 1e3, "ms", "<= 16",
                worstPictures <= 0.016 ? "MET" : "NOT MET");
    std::printf("  (in \"%s\"; %d walks a cache state, medians)\n", worstAt.c_str(), walks);
    std::printf("%-52s %10.1f %-14s (in \"%s\")\n", "worst scene load's picture making, cold cache",
                worstLoad * 1e3, "ms", worstLoadAt.c_str());
    return 0;
}
