#pragma once
#include <memory>

namespace fb {

class Window;

/// The browser's frame loop: hands an open window to the page's animation frames
/// (emscripten_set_main_loop_arg), one display frame of Window::frame() each, and keeps the window the size
/// of the page's canvas. It never returns to its caller: the page runs the game from here on, and the
/// engine the window drives must outlive the page (it lives in main's frame, which the browser keeps).
/// The page's Module.onGameStarted() is called once the first frame is drawn. Only in an emscripten build.
[[noreturn]] void runInBrowser(std::unique_ptr<Window> window);

} // namespace fb
