#pragma once
#include "engine/image/Image.h"

#include <memory>
#include <string>

namespace fb {

class Engine;
class Input;
class RenderSystem;

/// Options of the desktop window.
struct WindowOptions {
    std::string title = "Flickboard";
    /// Initial size in screen points; the 1080 x 1920 portrait layout is letterboxed into any size.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    /// A hidden window (offscreen rendering for screenshots under Xvfb).
    bool hidden = false;
    /// Stop after this many frames (0: run until quit); for tests and smoke runs.
    int maxFrames = 0;
};

/// The desktop window: SDL2 with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is not
/// available), the renderer and the UI wired to it, and SDL input fed to the engine's Input: the mouse
/// is the primary pointer and so is the first touch; keys Escape, P, R, Tab, W, L, Return, Backspace;
/// text input for text fields. Screen positions are converted to the letterboxed game viewport with
/// the origin at its bottom-left, and the device's screen size is the viewport's pixel size.
///
/// Opening fails cleanly (false with a message naming the cause) when there is no display, no GL or no
/// font file; nothing crashes. One window per process.
class Window {
public:
    Window(Engine& engine);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(const WindowOptions& options, std::string& error);
    bool isOpen() const;

    /// Reads pending SDL events into the engine's Input. Returns false once the window was closed.
    bool pumpEvents();
    /// One display frame: pump events, run the engine, swap. A frame in which the renderer drew nothing
    /// new (an idle screen) leaves the window showing the last one and only waits. With `seconds` >= 0
    /// the engine runs one
    /// frame of that length; otherwise it runs as many 1/60 s frames as the real time since the last
    /// display frame calls for (usually one, none on a faster display, at most four after a stall).
    bool frame(double seconds = -1);
    /// Sends the window's input to `target` instead of the engine's (nullptr: the engine's again). A
    /// replay keeps the viewer's taps and keys out of the match it plays this way.
    void setInputTarget(Input* target);
    /// Shows what the renderer drew last (a frame run by hand, not through frame()), when it drew
    /// anything since the window last showed a frame.
    void present();
    /// Runs frames until the window closes, the game asks to quit, or maxFrames frames ran.
    void run();

    /// The current size of the window in screen points and its drawable size in pixels.
    void size(int& w, int& h) const;
    /// Converts window points (origin top-left) to game screen pixels (origin bottom-left of the viewport).
    bool windowToScreen(int wx, int wy, float& sx, float& sy) const;
    /// The inverse, for tests that push SDL events at a UI element.
    void screenToWindow(float sx, float sy, int& wx, int& wy) const;

    RenderSystem* renderer() const;
    /// The game viewport's size in pixels (the letterboxed portrait area).
    void viewportSize(int& w, int& h) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
};

/// Opens a window and runs the game in it until it closes. Returns the process exit status: 0 after a
/// normal close, 1 when the window cannot be opened (the reason is printed to stderr).
int runWindowed(Engine& engine, const WindowOptions& options = {});

/// For headless runs: sets the engine's screenshot handler so that {"screenshot": path} opens a hidden
/// window on first use (under Xvfb or any display) and draws the current state of the scene into the PNG.
/// With no display the step fails with a clear error. Frames are never drawn otherwise.
void installOffscreenScreenshots(Engine& engine);

} // namespace fb
