#include "engine/platform/WebLoop.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/Window.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>

extern "C" void fb_web_keep_sdl_helpers(); // web/library.js

namespace fb {

namespace {

struct Page {
    std::unique_ptr<Window> window;
    int cssWidth = 0, cssHeight = 0;
    bool started = false;
};

/// The canvas's page size decides the window's: the page stretches the canvas over the whole screen.
void fitCanvas(Page& page) {
    double cw = 0, ch = 0;
    if (emscripten_get_element_css_size("#canvas", &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int w = static_cast<int>(std::lround(cw)), h = static_cast<int>(std::lround(ch));
    if (w <= 0 || h <= 0 || (w == page.cssWidth && h == page.cssHeight)) return;
    page.cssWidth = w;
    page.cssHeight = h;
    if (SDL_Window* sdl = SDL_GL_GetCurrentWindow()) SDL_SetWindowSize(sdl, w, h);
}

void frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    fitCanvas(page);
    if (!page.window->frame()) {
        // The game asked to quit: a page cannot close itself, so it stops drawing.
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onGameEnded) Module.onGameEnded();
        });
        return;
    }
    if (!page.started) {
        page.started = true;
        EM_ASM({
            if (Module.onGameStarted) Module.onGameStarted();
        });
    }
}

} // namespace

void runInBrowser(std::unique_ptr<Window> window) {
    fb_web_keep_sdl_helpers();
    // The page keeps it for as long as it is open.
    auto* page = new Page{std::move(window)};
    // 0 frames a second: the browser's animation frames; true: this call does not return.
    emscripten_set_main_loop_arg(frame, page, 0, true);
    std::abort(); // not reached
}

} // namespace fb
#endif
