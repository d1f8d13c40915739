// The frames that make pictures: the game's own scenes walked as a player walks them (the splash, the main
// menu, the REWARDS tab with its house ads, a carrom match, then every soccer menu and the soccer match),
// headless at 60 frames a second, each frame timed on the wall clock.
//
// The walk runs in three states of the pictures: on an empty cache folder with nothing shipped (every
// picture is drawn), on an empty cache folder with the pictures baked as the build bakes them (an
// installed game's first start), and on a filled cache folder (pictures are read back). A frame's time
// in the first two states minus the same frame's in the third is what making pictures cost in it; the
// goal is that no frame spends more than 16 ms on it. Usage: picture_frames [walks per state, default
// 3]; the figure of a frame is its median over the walks.
#include "app/BuildList.h"
#include "app/PictureBake.h"
#include "engine/ads/AdsSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceServices.h"
#include "engine/image/PictureCache.h"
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
    if (argc > 2 && std::string(argv[1]) == "--bake") return bakePictures(argv[2]);
    if (argc > 1 && std::string(argv[1]) == "--walk") {
        if (const char* shipped = std::getenv("FLICKBOARD_PICTURES"))
            fb::PictureCache::setShippedFolder(shipped);
        Walk w;
        w.run();
        for (const auto& f : w.frames)
            std::printf("%s\t%d\t%.9f\n", f.phase.c_str(), f.load ? 1 : 0, f.seconds);
        return 0;
    }
    int walks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("flickboard-picture-frames-" + std::to_string(::getpid()));
    const std::filesystem::path cache = base / "cache", shipped = base / "shipped";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (std::system(("'" + self + "' --bake '" + shipped.string() + "'").c_str()) != 0) {
        std::fprintf(stderr, "picture_frames: the bake failed\n");
        return 1;
    }

    // Each walk in the first two states starts on an emptied cache folder: with nothing shipped (every
    // picture is drawn) and with the baked pictures shipped (an installed game's first start). Warm walks
    // read what the last walk before them wrote.
    std::vector<std::vector<Frame>> drawn, first, warm;
    for (int i = 0; i < walks; ++i) {
        std::filesystem::remove_all(cache);
        setenv("FLICKBOARD_PICTURES", "", 1);
        drawn.push_back(walkInChild(self));
        std::filesystem::remove_all(cache);
        setenv("FLICKBOARD_PICTURES", shipped.c_str(), 1);
        first.push_back(walkInChild(self));
    }
    setenv("FLICKBOARD_PICTURES", "", 1);
    std::filesystem::remove_all(cache);
    walkInChild(self);
    for (int i = 0; i < walks; ++i)
        warm.push_back(walkInChild(self));
    std::filesystem::remove_all(base);
    for (const auto& w : {drawn, first, warm})
        for (const auto& f : w)
            if (f.empty() || f.size() != drawn.front().size()) {
                std::fprintf(stderr, "picture_frames: a walk failed or differs in length\n");
                return 1;
            }
    const std::vector<Frame> d = medianWalk(drawn), f = medianWalk(first), h = medianWalk(warm);
    // Per phase: its load frame in the three states, and its worst other frame by picture time (a state's
    // time minus the warm walk's).
    std::printf("%-18s %-30s %s\n", "phase", "load frame drawn/first/warm",
                "worst other frame's pictures: drawn, first start");
    struct Worst {
        double seconds = 0;
        std::string at;
        void see(double s, const std::string& phase) {
            if (s > seconds) {
                seconds = s;
                at = phase;
            }
        }
    } worstDrawnFrame, worstDrawnLoad, worstFirst;
    for (size_t i = 0; i < d.size();) {
        size_t end = i;
        while (end < d.size() && d[end].phase == d[i].phase)
            ++end;
        double load[3] = {0, 0, 0}, frameDrawn = 0, frameFirst = 0;
        for (size_t k = i; k < end; ++k) {
            if (d[k].load) {
                load[0] = d[k].seconds;
                load[1] = f[k].seconds;
                load[2] = h[k].seconds;
                continue;
            }
            frameDrawn = std::max(frameDrawn, d[k].seconds - h[k].seconds);
            frameFirst = std::max(frameFirst, f[k].seconds - h[k].seconds);
        }
        char loadText[64] = "-";
        if (load[0] > 0)
            std::snprintf(loadText, sizeof loadText, "%.1f / %.1f / %.1f ms", load[0] * 1e3, load[1] * 1e3,
                          load[2] * 1e3);
        std::printf("%-18s %-30s %6.1f ms, %6.1f ms\n", d[i].phase.c_str(), loadText, frameDrawn * 1e3,
                    frameFirst * 1e3);
        worstDrawnFrame.see(frameDrawn, d[i].phase);
        worstDrawnLoad.see(load[0] - load[2], d[i].phase);
        worstFirst.see(std::max(frameFirst, load[1] - load[2]), d[i].phase);
        i = end;
    }
    auto goal = [](const char* what, const Worst& w) {
        std::printf("%-56s %8.1f ms   goal <= 16   %-8s (in \"%s\")\n", what, w.seconds * 1e3,
                    w.seconds <= 0.016 ? "MET" : "NOT MET", w.at.c_str());
    };
    std::printf("\n");
    goal("first start on the shipped pictures: worst frame, loads in", worstFirst);
    goal("nothing shipped, empty cache: worst frame, loads apart", worstDrawnFrame);
    std::printf("%-56s %8.1f ms   (in \"%s\")\n", "nothing shipped, empty cache: worst scene load's pictures",
                worstDrawnLoad.seconds * 1e3, worstDrawnLoad.at.c_str());
    std::printf("(%d walks a state, medians; pictures = a frame's time minus the same frame's with a filled "
                "cache)\n",
                walks);
    return 0;
}
