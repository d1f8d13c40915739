#include "engine/platform/ReplayWindow.h"

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/replay/ReplayControls.h"
#include "engine/replay/ReplayPlayer.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <string>

namespace fb {

namespace {

/// How long a replay that stands still waits for the viewer at a time, and how often it draws the same
/// frame again unasked.
constexpr int IdleWaitMs = 100;
constexpr double IdleRedrawSeconds = 1;

double seconds(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

int runReplayWindowed(Engine& engine, ReplayFile file) {
    Window window(engine);
    std::string error;
    if (!window.open({}, error)) {
        std::cerr << "flickboard: cannot open the window: " << error << "\n";
        return 1;
    }
    Input viewer;
    window.setInputTarget(&viewer);
    ReplayPlayer player;
    if (!player.begin(engine, std::move(file), error)) {
        std::cerr << "flickboard: cannot replay: " << error << "\n";
        return 2;
    }
    ReplayControls strip;
    strip.build(engine, 1, false);
    double owed = 0;
    uint64_t last = SDL_GetPerformanceCounter();
    std::string shown; ///< the strip and window as last drawn while standing still
    uint64_t drawnAt = 0;
    while (window.isOpen() && !engine.device().quitRequested()) {
        if (!window.pumpEvents()) break;
        viewer.beginFrame();
        int vw = 0, vh = 0;
        window.viewportSize(vw, vh);
        const Vec2 scale{
            vw > 0 ? static_cast<float>(engine.device().screenWidth()) / static_cast<float>(vw) : 1,
            vh > 0 ? static_cast<float>(engine.device().screenHeight()) / static_cast<float>(vh) : 1};
        if (strip.read(viewer, scale) == ReplayControls::Choice::Leave) break;
        const char* status = player.finished() ? "THE END" : strip.speed() == 0 ? "PAUSED" : "REPLAY";
        strip.setStatus(status);

        const uint64_t now = SDL_GetPerformanceCounter();
        owed += std::min(seconds(last, now), 0.25) * strip.speed();
        last = now;
        int n = static_cast<int>(std::floor(owed / Engine::HeadlessFrame));
        owed -= n * Engine::HeadlessFrame;
        bool drew = false;
        for (int i = 0; i < n && !player.finished(); ++i) {
            player.step();
            drew = true;
        }
        if (drew) {
            window.present();
            continue;
        }
        // Standing still (paused or at the end), the same frame is drawn again only when the strip
        // changes, the window's size does, or now and then (a window uncovered), and the loop waits
        // for the viewer meanwhile; slow motion draws each wait and waits only for its next frame.
        const bool still = player.finished() || strip.speed() == 0;
        const std::string look = std::string(status) + " " + std::to_string(strip.speed()) + " " +
                                 std::to_string(vw) + "x" + std::to_string(vh);
        if (!still || look != shown || seconds(drawnAt, now) >= IdleRedrawSeconds) {
            if (RenderSystem* r = window.renderer()) {
                r->askRedraw();
                r->drawFrame();
            }
            window.present();
            shown = look;
            drawnAt = now;
        }
        SDL_WaitEventTimeout(nullptr, still ? IdleWaitMs : 8);
    }
    player.end();
    return 0;
}

} // namespace fb
