#include "engine/platform/Window.h"

#include "engine/platform/WebLoop.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace fb {

namespace {
constexpr float LayoutAspect = 1080.0f / 1920.0f;
constexpr int MaxCatchUpFrames = 4;

// Goes by keycode, so letters follow the user's keyboard layout. A key outside this list returns
// false and leaves out unset.
bool mapKey(SDL_Keycode k, Key& out) {
    switch (k) {
    case SDLK_ESCAPE:
        out = Key::Escape;
        return true;
    case SDLK_p:
        out = Key::P;
        return true;
    case SDLK_r:
        out = Key::R;
        return true;
    case SDLK_TAB:
        out = Key::Tab;
        return true;
    case SDLK_w:
        out = Key::W;
        return true;
    case SDLK_l:
        out = Key::L;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = Key::Return;
        return true;
    case SDLK_BACKSPACE:
        out = Key::Backspace;
        return true;
    case SDLK_SPACE:
        out = Key::Space;
        return true;
    case SDLK_s:
        out = Key::S;
        return true;
    case SDLK_f:
        out = Key::F;
        return true;
    default:
        return false;
    }
}
} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    RenderSystem* renderer = nullptr;
    WindowOptions options;
    bool videoStarted = false;
    bool closed = false;
    bool vsyncOn = false;
    int pw = 0, ph = 0, vx = 0, vy = 0, vw = 0, vh = 0;
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    uint64_t lastCounter = 0;
    double owed = 0; ///< real seconds not yet run as game frames
    int frames = 0;
    Input* target = nullptr;
    uint64_t swappedAt = 0; ///< the renderer's frames drawn when the window last showed one

    /// Shows the frame the renderer drew last, if it drew one since the last swap: a swap with
    /// nothing new drawn would show a back buffer of another time.
    bool swapIfDrawn() {
        const uint64_t drawn = renderer ? renderer->framesDrawn() : 0;
        if (drawn == swappedAt) return false;
        swappedAt = drawn;
        SDL_GL_SwapWindow(window);
        return true;
    }
};

Window::Window(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {}

// Works after a failed open() too, since each part is undone only if it was started. The context
// is made current before the renderer shuts down, and the handler is cleared because its lambda
// holds this window's pointer.
Window::~Window() {
    Impl& w = *impl_;
    if (w.gl) {
        SDL_GL_MakeCurrent(w.window, w.gl);
        if (w.renderer) w.renderer->shutdown();
        engine_.screenshotHandler = nullptr;
        SDL_GL_DeleteContext(w.gl);
    }
    if (w.window) SDL_DestroyWindow(w.window);
    if (w.videoStarted) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool Window::isOpen() const {
    return impl_->window && !impl_->closed;
}

RenderSystem* Window::renderer() const {
    return impl_->renderer;
}

// On failure the reason is in error and both window and context are null; SDL video, if started,
// is stopped by the destructor.
bool Window::open(const WindowOptions& o, std::string& error) {
    Impl& w = *impl_;
    FB_ASSERT(!w.window, "Window::open called twice; make one Window per engine");
    w.options = o;
    if (!Fonts::available(&error)) return false;
    // A real display only: without one SDL would fall back to its offscreen driver and "open" a window
    // nobody sees. A driver chosen in SDL_VIDEODRIVER is respected.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: SDL cannot start video (") + SDL_GetError() +
                "); run with --headless, or under a display (xvfb-run for a virtual one)";
        return false;
    }
    w.videoStarted = true;
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (o.resizable && !o.hidden) flags |= SDL_WINDOW_RESIZABLE;
    int width = std::max(64, o.width), height = std::max(64, o.height);
    // OpenGL ES 3.0 first (the phone API); desktop GL 3.3 core where ES is not offered.
    struct Attempt {
        int profile, major, minor;
        const char* name;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
                                {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"}};
    std::string why;
    // SDL applies these attributes when it creates a window, so each attempt needs a new window,
    // and one whose context failed is destroyed first. The reasons add up in why, so the final
    // error covers both attempts.
    for (const Attempt& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
        if (!w.window) {
            why += std::string(a.name) + ": no window (" + SDL_GetError() + "); ";
            continue;
        }
        w.gl = SDL_GL_CreateContext(w.window);
        if (w.gl) break;
        why += std::string(a.name) + ": " + SDL_GetError() + "; ";
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    if (!w.gl) {
        error = "cannot create an OpenGL context: " + why;
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.gl);
    // True only if vertical sync was asked for and SDL could set it; otherwise frame() holds the
    // pace with a delay.
    w.vsyncOn = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);

    w.renderer = &engine_.system<RenderSystem>();
    auto& ui = engine_.system<ui::UiSystem>();
    w.renderer->setOverlay([&ui](DrawList2D& list) { ui.buildDrawList(list); });
    Log::info("window: " + w.renderer->glVersion());
    if (o.hidden) {
        // Offscreen: draw on demand at the device's screen size; the game's input and screen stay as they
        // are.
        w.renderer->setDrawEachFrame(false);
        engine_.screenshotHandler = [this](const std::string& path, std::string& err) {
            Impl& s = *impl_;
            SDL_GL_MakeCurrent(s.window, s.gl);
            int dw = engine_.device().screenWidth(), dh = engine_.device().screenHeight();
            s.renderer->setSurface(dw, dh, 0, 0, dw, dh);
            return s.renderer->screenshot(path, err);
        };
    } else {
        SDL_StartTextInput();
        // Called for its side effects: the stored size is still zero, so this computes the first
        // viewport and gives it to the device and the renderer. It needs w.renderer, set above.
        size(width, height);
        engine_.screenshotHandler = [this](const std::string& path, std::string& err) {
            SDL_GL_MakeCurrent(impl_->window, impl_->gl);
            return impl_->renderer->screenshot(path, err);
        };
    }
    w.lastCounter = SDL_GetPerformanceCounter();
    return true;
}

// Reports the window's size in window units and, when the drawable size has changed, works out the
// viewport anew. An empty drawable keeps the last viewport.
void Window::size(int& ww, int& wh) const {
    Impl& w = *impl_;
    if (!w.window) {
        ww = wh = 0;
        return;
    }
    SDL_GetWindowSize(w.window, &ww, &wh);
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(w.window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    if (pw == w.pw && ph == w.ph) return;
    // Letterbox the portrait layout: the largest 9:16 viewport that fits, centred.
    w.pw = pw;
    w.ph = ph;
    // Wider than 9:16 gives bars at the sides: 1920x1080 has ratio 1.78, so vh = 1080, vw = 607.5
    // rounded to 608 and vx = 656. Taller gives bars above and below: 1080x2400 has ratio 0.45, so
    // vh = 1920 and vy = 240.
    if (static_cast<float>(pw) / static_cast<float>(ph) > LayoutAspect) {
        w.vh = ph;
        w.vw = std::max(1, static_cast<int>(std::lround(ph * LayoutAspect)));
    } else {
        w.vw = pw;
        w.vh = std::max(1, static_cast<int>(std::lround(pw / LayoutAspect)));
    }
    w.vx = (pw - w.vw) / 2;
    w.vy = (ph - w.vh) / 2;
    if (!w.options.hidden) {
        engine_.device().setScreenSize(w.vw, w.vh);
        w.renderer->setSurface(pw, ph, w.vx, w.vy, w.vw, w.vh);
    }
}

// Turns a window point (y down) into screen pixels (y up from the viewport's bottom left). k is
// drawable pixels per window unit, above 1 on high-density displays, and the added half aims at
// the centre. With a 1920x1080 window at k = 1, (656, 1079) becomes (0.5, 0.5). Returns false over
// the bars, with the coordinates still filled in.
bool Window::windowToScreen(int wx, int wy, float& sx, float& sy) const {
    Impl& w = *impl_;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    float k = ww > 0 ? static_cast<float>(w.pw) / static_cast<float>(ww) : 1;
    float px = (static_cast<float>(wx) + 0.5f) * k, py = (static_cast<float>(wy) + 0.5f) * k;
    sx = px - static_cast<float>(w.vx);
    sy = (static_cast<float>(w.ph) - py) - static_cast<float>(w.vy);
    return sx >= 0 && sy >= 0 && sx < w.vw && sy < w.vh;
}

// Inverse of windowToScreen; the floor drops the added half, so (0.5, 0.5) in that example returns
// to (656, 1079).
void Window::screenToWindow(float sx, float sy, int& wx, int& wy) const {
    Impl& w = *impl_;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    float k = ww > 0 ? static_cast<float>(w.pw) / static_cast<float>(ww) : 1;
    float px = sx + static_cast<float>(w.vx), py = static_cast<float>(w.ph) - (sy + static_cast<float>(w.vy));
    wx = static_cast<int>(std::floor(px / k));
    wy = static_cast<int>(std::floor(py / k));
}

bool Window::pumpEvents() {
    Impl& w = *impl_;
    Input& in = w.target ? *w.target : engine_.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        float sx = 0, sy = 0;
        switch (e.type) {
        case SDL_QUIT:
            w.closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) w.closed = true;
            // The system may have dropped what the window showed: the next frame draws it again.
            if (w.renderer && e.window.event != SDL_WINDOWEVENT_CLOSE &&
                e.window.event != SDL_WINDOWEVENT_MOVED)
                w.renderer->askRedraw();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                int a, b;
                size(a, b);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events below handle them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            windowToScreen(e.button.x, e.button.y, sx, sy);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.pointerDown({sx, sy});
            else
                in.pointerUp({sx, sy});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            windowToScreen(e.motion.x, e.motion.y, sx, sy);
            in.pointerMove({sx, sy});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w.window, &ww, &wh);
            windowToScreen(static_cast<int>(e.tfinger.x * ww), static_cast<int>(e.tfinger.y * wh), sx, sy);
            if (e.type == SDL_FINGERDOWN && !w.fingerDown) {
                w.fingerDown = true;
                w.primaryFinger = e.tfinger.fingerId;
                in.pointerDown({sx, sy});
            } else if (w.fingerDown && e.tfinger.fingerId == w.primaryFinger) {
                if (e.type == SDL_FINGERMOTION) in.pointerMove({sx, sy});
                if (e.type == SDL_FINGERUP) {
                    w.fingerDown = false;
                    in.pointerUp({sx, sy});
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (e.key.repeat || !mapKey(e.key.keysym.sym, k)) break;
            in.keyEvent(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            in.typeText(e.text.text);
            break;
        default:
            break;
        }
    }
    return !w.closed;
}

bool Window::frame(double seconds) {
    Impl& w = *impl_;
    if (!isOpen()) return false;
    if (!pumpEvents()) return false;
    uint64_t now = SDL_GetPerformanceCounter();
    double real =
        static_cast<double>(now - w.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    w.lastCounter = now;
    SDL_GL_MakeCurrent(w.window, w.gl);
    if (engine_.device().sleepTimeout() == DeviceServices::NeverSleep) SDL_DisableScreenSaver();
    if (seconds >= 0) {
        engine_.tick(seconds);
    } else {
        // The game runs in frames of exactly 1/60 s, as many as the real time calls for, so that play
        // is repeatable frame for frame (a recorded match replays the same) whatever the display's rate.
        // Rounding keeps one game frame a display frame at 60 Hz despite the jitter; after a stall the
        // game catches up by at most four frames instead of running a burst.
        w.owed += std::clamp(real, 0.0, 0.25);
        int n = static_cast<int>(std::lround(w.owed / Engine::HeadlessFrame));
        w.owed -= n * Engine::HeadlessFrame;
        if (n > MaxCatchUpFrames) {
            n = MaxCatchUpFrames;
            w.owed = 0;
        }
        if (n == 0) {
            // Nothing to run yet (a display faster than 60 Hz): the picture on screen stays.
            SDL_Delay(1);
            ++w.frames;
            return !engine_.device().quitRequested();
        }
        for (int i = 0; i < n; ++i)
            engine_.tick(Engine::HeadlessFrame);
    }
    const bool shown = w.swapIfDrawn();
    if ((!w.vsyncOn || !shown) && seconds < 0) {
        // No vertical sync, or nothing new to show (an idle screen draws nothing): hold about 60
        // frames a second.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
    ++w.frames;
    return !engine_.device().quitRequested();
}

void Window::viewportSize(int& w, int& h) const {
    w = impl_->vw;
    h = impl_->vh;
}

void Window::setInputTarget(Input* target) {
    impl_->target = target;
}

void Window::present() {
    Impl& w = *impl_;
    if (!w.window) return;
    SDL_GL_MakeCurrent(w.window, w.gl);
    w.swapIfDrawn();
}

void Window::run() {
    Impl& w = *impl_;
    while (isOpen() && !engine_.device().quitRequested()) {
        if (w.options.maxFrames > 0 && w.frames >= w.options.maxFrames) break;
        if (!frame()) break;
    }
}

int runWindowed(Engine& engine, const WindowOptions& options) {
    auto window = std::make_unique<Window>(engine);
    std::string error;
    if (!window->open(options, error)) {
        std::cerr << "flickboard: cannot open the window: " << error << "\n";
        return 1;
    }
    // Scenes open after the window, so they see the real screen size from their first frame.
    if (engine.activeScene() && engine.activeScene()->buildIndex() < 0 && engine.sceneCount() > 0)
        engine.openScene(0);
#ifdef __EMSCRIPTEN__
    runInBrowser(std::move(window)); // the page's animation frames run the game from here on
#else
    window->run();
    return 0;
#endif
}

// Opens no window until the first screenshot is asked for, then keeps it for later ones.
void installOffscreenScreenshots(Engine& engine) {
    // std::function needs a copyable lambda, which a plain unique_ptr capture would prevent. The
    // copies share one holder, so a window opened through one is seen by the others.
    auto holder = std::make_shared<std::unique_ptr<Window>>();
    engine.screenshotHandler = [&engine, holder](const std::string& path, std::string& error) {
        // Opening the window replaces the engine's handler, which destroys this very lambda while it runs:
        // work only with locals from here on.
        std::shared_ptr<std::unique_ptr<Window>> state = holder;
        Engine& eng = engine;
        if (!*state) {
            const char* x = std::getenv("DISPLAY");
            const char* wl = std::getenv("WAYLAND_DISPLAY");
            if ((!x || !*x) && (!wl || !*wl)) {
                error = "screenshots need a display and none is set (DISPLAY is empty); run under xvfb-run";
                return false;
            }
            auto win = std::make_unique<Window>(eng);
            WindowOptions o;
            o.hidden = true;
            o.width = o.height = 64;
            // open() puts its own handler on the engine, so this one is saved and put back. After
            // a failed open there is no context, so win's destructor leaves the handler alone and
            // the next request tries again.
            auto mine = eng.screenshotHandler;
            bool opened = win->open(o, error);
            eng.screenshotHandler = mine;
            if (!opened) return false;
            *state = std::move(win);
        }
        Window& w = **state;
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
        RenderSystem* r = w.renderer();
        int dw = eng.device().screenWidth(), dh = eng.device().screenHeight();
        r->setSurface(dw, dh, 0, 0, dw, dh);
        return r->screenshot(path, error);
    };
}

} // namespace fb
