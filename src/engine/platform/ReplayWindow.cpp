#include "engine/platform/ReplayWindow.h"

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/replay/ReplayControls.h"
#include "engine/replay/ReplayPlayer.h"

#include <SDL.h>

#include <cmath>
#include <iostream>

namespace fb {

namespace {

/// How long a replay that stands still waits for the viewer between two draws of the same frame.
constexpr int IdleWaitMs = 100;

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
    while (window.isOpen() && !engine.device().quitRequested()) {
        if (!window.pumpEvents()) break;
        viewer.beginFrame();
        int vw = 0, vh = 0;
        window.viewportSize(vw, vh);
        const Vec2 scale{
            vw > 0 ? static_cast<float>(engine.device().screenWidth()) / static_cast<float>(vw) : 1,
            vh > 0 ? static_cast<float>(engine.device().screenHeight()) / static_cast<float>(vh) : 1};
        if (strip.read(viewer, scale) == ReplayControls::Choice::Leave) break;
        strip.setStatus(player.finished() ? "THE END" : strip.speed() == 0 ? "PAUSED" : "REPLAY");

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
        if (!drew) {
            // Paused, slowed between frames, or over: draw the same moment again with the strip as it is.
            if (RenderSystem* r = window.renderer()) r->drawFrame();
        }
        window.present();
        if (drew) continue;
        // Standing still (paused or at the end) waits for the viewer instead of drawing the same frame
        // over and over; slow motion only waits for its next frame.
        const bool still = player.finished() || strip.speed() == 0;
        SDL_WaitEventTimeout(nullptr, still ? IdleWaitMs : 8);
    }
    player.end();
    return 0;
}

} // namespace fb
