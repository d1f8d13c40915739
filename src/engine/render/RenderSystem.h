#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/DrawList2D.h"

#include <functional>
#include <memory>
#include <string>

namespace fb {

class Engine;

/// The OpenGL renderer (OpenGL ES 3.0, or desktop GL 3.3 core, through libepoxy). It exists only where a
/// window or an offscreen surface has made a GL context current (the platform module does that);
/// headless runs have none, and nothing in the game may depend on it.
///
/// Each frame (endFrame, when drawing is on) it draws every active camera in depth order: the camera's
/// clear, opaque meshes, then sprites, lines, trails, transparent meshes and 3D text by sorting order and
/// distance; then the overlay (the UI) over everything in screen space. A frame that would show the same
/// picture as the last one drawn is not drawn (the window keeps showing it), and cameras whose picture
/// is wholly hidden (by a later camera's clear, or by an opaque overlay over the whole screen) are left
/// out: the pixels come out the same.
class RenderSystem : public EngineSystem {
public:
    /// Needs a current GL context (asserts otherwise: make the window first).
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Drawing runs after every other system.
    int order() const override { return 1000; }
    void endFrame() override;

    /// The surface drawn into: the default framebuffer of the window, `pixelsW` x `pixelsH` pixels,
    /// with the game's letterboxed viewport at (vx, vy, vw, vh) pixels inside it (bars are cleared black).
    void setSurface(int pixelsW, int pixelsH, int vx, int vy, int vw, int vh);
    /// Whether endFrame draws (off for offscreen use, which draws on demand).
    void setDrawEachFrame(bool on) { drawEachFrame_ = on; }
    bool drawsEachFrame() const { return drawEachFrame_; }

    /// Draws the current state of the scene into the surface, unless it would draw the very picture
    /// the surface shows already (see setSkipUnchanged).
    void drawFrame();
    /// When on (the default), a frame whose picture equals the last one drawn is not drawn at all: an
    /// idle screen costs its logic only. Whatever changes what the screen shows (a moved or changed
    /// object, a tween or animator, a new scene, a changed screen size) draws again.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    /// The next frame is drawn whatever it shows (the window lost its picture: exposed, resized).
    void askRedraw() { redrawAsked_ = true; }
    /// Frames drawn into the surface so far; a frame left out because nothing changed does not count.
    uint64_t framesDrawn() const { return framesDrawn_; }
    /// How many cameras the last drawn frame drew: a camera whose picture a later camera's clear or an
    /// opaque overlay over the whole screen hides is left out.
    size_t camerasDrawn() const;
    /// Draws the scene into an offscreen target of the game viewport's size and reads it back
    /// (top row first). False with `error` set when GL fails.
    bool capture(Image& out, std::string& error);
    /// capture() written as a PNG file.
    bool screenshot(const std::string& path, std::string& error);

    /// The UI (or any screen overlay) fills this list each drawn frame.
    using OverlayFn = std::function<void(DrawList2D&)>;
    void setOverlay(OverlayFn fn) { overlay_ = std::move(fn); }

    /// Scene light for lit materials: a directional light (direction it shines along) and ambient.
    Vec3 lightDirection{-0.35f, -0.5f, 0.8f};
    Color lightColor{1, 0.97f, 0.92f, 1};
    Color ambientColor{0.42f, 0.44f, 0.5f, 1};

    /// Frees every GL object while the context is still current and stops drawing for good (the window
    /// calls it before it destroys the context; the system itself lives on with the engine).
    void shutdown();
    bool live() const { return impl_ != nullptr; }

    /// "OpenGL ES 3.0 Mesa ..." or similar, for the log.
    std::string glVersion() const;

private:
    struct Impl;
    /// Builds the frame on the CPU (cameras, world geometry, the overlay), leaving out what is wholly
    /// hidden, and returns the digest of what it draws.
    uint64_t prepare(int vw, int vh, bool clearBars, int fullW, int fullH);
    /// Draws the frame prepare() built.
    void render(unsigned framebuffer, int vx, int vy, int vw, int vh, bool clearBars, int fullW, int fullH);
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    OverlayFn overlay_;
    bool drawEachFrame_ = true;
    bool skipUnchanged_ = true;
    bool redrawAsked_ = false;
    uint64_t framesDrawn_ = 0;
    uint64_t lastDigest_ = 0;
    int surfW_ = 0, surfH_ = 0, vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
};

} // namespace fb
