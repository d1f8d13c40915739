#pragma once
/// The OpenGL API the renderer and the window draw with: libepoxy's loader on the desktop (OpenGL ES 3.0
/// or desktop GL 3.3 core, whichever context the window got), WebGL 2 through emscripten's GLES3 headers
/// in the browser. Include this instead of a GL header of its own.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace fb::gl {

/// The current context's GL version times ten (30 for ES 3.0); 0 with no current context.
inline int version() {
#ifdef __EMSCRIPTEN__
    return 30; // a WebGL 2 context is OpenGL ES 3.0
#else
    return epoxy_gl_version();
#endif
}

/// Whether the current context is desktop GL (GLSL 330 core) rather than OpenGL ES (GLSL 300 es).
inline bool isDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

} // namespace fb::gl
