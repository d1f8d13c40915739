/*
 * Draws the scene's cameras and a 2D overlay with OpenGL in two steps. prepare() gathers the
 * cameras, their world geometry and the overlay into lists held by Impl and hashes them into a
 * digest; render() then turns those lists into GL calls, so it must follow a prepare() for the
 * same target size. drawFrame() uses the digest to leave out a repeated picture, while capture()
 * runs the same pair on an offscreen framebuffer. Mesh and generated geometry share one vertex
 * layout and one shader program, and GPU copies of textures and meshes are cached by id and
 * re-uploaded when their version changes. The constructor, drawing and shutdown() need the GL
 * context to be current.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/image/Png.h"
#include "engine/log/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlApi.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace fb {

namespace {

// The attribute locations 0 to 3 must match the indices set in Impl::attribs(). Normals are
// transformed with w = 0, so the translation part of a matrix has no effect on them.
const char* VertexSrc = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uNormalMat;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vNormal = (uNormalMat * vec4(aNormal, 0.0)).xyz;
    vUv = aUv;
    vColor = aColor;
}
)";

const char* FragmentSrc = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    // Material scale and offset work with v up from the bottom row; vertex uvs have v down.
    vec2 up = vec2(vUv.x, 1.0 - vUv.y) * uUvScale + uUvOffset;
    vec4 c = texture(uTex, vec2(up.x, 1.0 - up.y)) * vColor * uColor;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -normalize(uLightDir)), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Returns 0 on failure, which is never a valid shader name, and puts the driver's log in `err`,
// cut to fit the buffer. The caller owns a returned shader and must delete it.
GLuint compile(GLenum kind, const std::string& src, std::string& err) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// A 64-bit digest of what a frame draws: equal digests mean the same picture (the odds of two
/// different frames meeting are far below anything a player could see).
class Digest {
public:
    // Takes whole 8-byte words first, then one last word for the 0 to 7 bytes left, with their
    // count xored into the top byte. A 12-byte value thus mixes one full word and one tail word
    // marked with 4. The tail word is mixed even when nothing is left over. memcpy lets the input
    // have any alignment.
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            mix(w);
        }
        uint64_t w = n;
        std::memcpy(&w, b, n);
        mix(w ^ (uint64_t{n} << 56));
    }
    template <class T> void add(const T& v) {
        // The hash reads raw object bytes, which makes sense only for plain data; a type owning
        // memory would be hashed by its pointers instead of its contents.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    template <class T> void addAll(const std::vector<T>& v) {
        // The length goes in first so that elements cannot shift between neighbouring lists
        // unnoticed: {1, 2} then {3} hashes differently from {1} then {2, 3}.
        add(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
    // Hashes the identity and version of a texture in place of its pixels, so a pixel change shows
    // in the digest only through a new version. The sampling settings are packed into one int:
    // wrap in the low four bits, filter from bit 4, mipmaps in bit 8.
    void texture(const std::shared_ptr<Texture>& t) {
        if (!t) return add(uint64_t{0});
        add(t->id());
        add(t->version());
        add(static_cast<int>(t->wrap) | static_cast<int>(t->filter) << 4 | (t->mipmaps ? 256 : 0));
    }
    uint64_t value() const { return h_; }

private:
    // Xor, a rotation by 29 (29 + 35 = 64) and a multiplication by an odd number can each be
    // undone, so two streams that differ in a single word never end on the same value. The
    // rotation brings high bits down, since a multiplication carries changes only upwards. Order
    // matters: the same words in another order give another digest.
    void mix(uint64_t w) {
        h_ ^= w;
        h_ = (h_ << 29 | h_ >> 35) * 0x9E3779B97F4A7C15ull;
    }
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// The inverse transpose keeps normals perpendicular to their surface when a model is scaled
// unevenly. A scale of (2, 1, 1) gives (0.5, 1, 1) here; the changed length does no harm because
// the fragment shader normalizes.
Mat4 normalMatrix(const Mat4& model) {
    Mat4 inv = model.inverse();
    Mat4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.at(r, c) = inv.at(c, r);
    return t;
}

} // namespace

struct RenderSystem::Impl {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    // A location of -1 means the program has no such uniform, and GL silently ignores writes to
    // it.
    GLint uMVP = -1, uNormalMat = -1, uTex = -1, uColor = -1, uUvScale = -1, uUvOffset = -1, uLit = -1,
          uLightDir = -1, uLightColor = -1, uAmbient = -1;
    // GPU copy of a texture, keyed by the texture's id. The weak pointer lets the game drop the
    // texture while the entry exists; purge() then sees it expired and frees the GL object.
    // `version`, `wrap` and `filter` record what GL was last given, so unchanged state is not sent
    // again.
    struct TexEntry {
        std::weak_ptr<Texture> tex;
        GLuint id = 0;
        uint64_t version = 0;
        Texture::Wrap wrap;
        Texture::Filter filter;
    };
    std::unordered_map<uint64_t, TexEntry> textures;
    // GPU copy of a mesh, kept by the same rules as TexEntry. `count` is the index count at the
    // last upload, so a draw matches the buffers and not a mesh edited without a new version.
    struct MeshEntry {
        std::weak_ptr<Mesh> mesh;
        GLuint vbo = 0, ibo = 0;
        uint64_t version = 0;
        GLsizei count = 0;
    };
    std::unordered_map<uint64_t, MeshEntry> meshes;
    int frame = 0;

    /// The frame to draw, built on the CPU before any GL call; kept between frames so that building
    /// it again reuses the lists' room.
    std::vector<Camera*> cams;
    size_t firstCam = 0; ///< cameras before it are wholly hidden (by a later camera's clear or the UI)
    std::vector<WorldGeometry> geos;
    // What render() needs from a camera, copied by prepare() so that render() does not read the
    // Camera again. views[k] belongs to geos[k], and the length of `views` says how many are in
    // use; `geos` may be longer and hold leftovers from earlier frames.
    struct CamView {
        Mat4 vp;
        Color background;
        bool clearColor;
    };
    std::vector<CamView> views;
    DrawList2D overlay;
    float overlayW = 0, overlayH = 0;
    std::vector<GeoVertex> overlayVerts;

    // Returns the GL texture for `t`, uploading it first if its version changed. A missing or
    // zero-width texture becomes the 1x1 white one, which leaves the vertex and material colours
    // unchanged in the shader's product.
    GLuint textureFor(const std::shared_ptr<Texture>& t) {
        if (!t || t->width() == 0) return white;
        TexEntry& e = textures[t->id()];
        if (!e.id) glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        if (e.version != t->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->image().data());
            if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
            e.version = t->version();
            e.tex = t;
            // Storing the opposite wrap mode makes the comparison below fail, so wrap and filter
            // are both written after an upload. A Repeat texture, for example, is recorded as
            // Clamp here and set back to Repeat below.
            e.wrap =
                t->wrap == Texture::Wrap::Repeat ? Texture::Wrap::Clamp : Texture::Wrap::Repeat; // force set
        }
        if (e.wrap != t->wrap || e.filter != t->filter) {
            GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            bool lin = t->filter == Texture::Filter::Linear;
            // A mipmap filter is chosen only for textures with mipmaps; without the smaller levels
            // such a filter makes a texture incomplete and it would not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            t->mipmaps ? (lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                       : (lin ? GL_LINEAR : GL_NEAREST));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, lin ? GL_LINEAR : GL_NEAREST);
            e.wrap = t->wrap;
            e.filter = t->filter;
        }
        return e.id;
    }

    // Called once per render(), captures included, and before anything is drawn; frames that
    // drawFrame() skips do not count towards the 300.
    void purge() {
        // Every few hundred frames, free GPU copies of textures and meshes nobody holds any more.
        if (++frame % 300) return;
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.tex.expired()) {
                glDeleteTextures(1, &it->second.id);
                // erase() returns the next valid iterator, so the loop advances only when it keeps
                // an entry.
                it = textures.erase(it);
            } else
                ++it;
        }
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else
                ++it;
        }
    }

    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the moment of the call,
    // so this must run after the wanted vertex buffer is bound and again whenever another one
    // takes its place.
    static void attribs() {
        const GLsizei stride = sizeof(GeoVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GeoVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GeoVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GeoVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GeoVertex, color)));
    }

    // Sets what changes from draw to draw; the light uniforms and the sampler unit are set once
    // per render(). `tex` is bound to unit 0, the unit uTex reads. The program must already be in
    // use.
    void setMaterial(const Mat4& mvp, const Mat4& normalMat, GLuint tex, Color color, Vec2 scale, Vec2 offset,
                     bool lit) {
        glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(uNormalMat, 1, GL_FALSE, normalMat.m.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform4f(uColor, color.r, color.g, color.b, color.a);
        glUniform2f(uUvScale, scale.x, scale.y);
        glUniform2f(uUvOffset, offset.x, offset.y);
        glUniform1f(uLit, lit ? 1.0f : 0.0f);
    }

    // Draws geometry rebuilt each frame through the shared stream buffers. Each call replaces
    // their whole contents, so nothing uploaded there earlier can be drawn afterwards.
    void drawImmediate(const std::vector<GeoVertex>& v, const std::vector<uint32_t>& idx) {
        if (idx.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GeoVertex)), v.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STREAM_DRAW);
        attribs();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    }

    // Uploads the mesh only when its version differs from the cached one; otherwise it draws
    // straight from the existing buffers. Code that edits vertices or indices must therefore also
    // change the version to see the edit on screen.
    void drawMesh(const std::shared_ptr<Mesh>& m) {
        MeshEntry& e = meshes[m->id()];
        if (!e.vbo) {
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ibo);
        }
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        if (e.version != m->version()) {
            // Mesh vertices are widened to GeoVertex with a white colour, so the same attributes
            // and shader serve meshes and generated geometry, and the tint comes from the material
            // colour alone.
            std::vector<GeoVertex> v;
            v.reserve(m->vertices.size());
            for (auto& mv : m->vertices)
                v.push_back({mv.position, mv.normal, mv.uv, Color::white()});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GeoVertex)), v.data(),
                         GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                         GL_STATIC_DRAW);
            e.version = m->version();
            e.count = static_cast<GLsizei>(m->indices.size());
            e.mesh = m;
        }
        attribs();
        glDrawElements(GL_TRIANGLES, e.count, GL_UNSIGNED_INT, nullptr);
    }
};

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    FB_ASSERT(gl::version() > 0, "RenderSystem needs a current GL context; open a Window first");
    // GLSL requires #version before anything else, so the header goes in front of both sources.
    // The ES variant also sets a float precision, because ES fragment shaders have no default one.
    std::string header =
        gl::isDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
    std::string err;
    GLuint vs = compile(GL_VERTEX_SHADER, header + VertexSrc, err);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, header + FragmentSrc, err) : 0;
    FB_ASSERT(vs && fs, "RenderSystem: built-in shader does not compile (see the GL driver log)");
    Impl& g = *impl_;
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    // An attached shader is only marked for deletion here; GL frees it when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    g.uMVP = glGetUniformLocation(g.program, "uMVP");
    g.uNormalMat = glGetUniformLocation(g.program, "uNormalMat");
    g.uTex = glGetUniformLocation(g.program, "uTex");
    g.uColor = glGetUniformLocation(g.program, "uColor");
    g.uUvScale = glGetUniformLocation(g.program, "uUvScale");
    g.uUvOffset = glGetUniformLocation(g.program, "uUvOffset");
    g.uLit = glGetUniformLocation(g.program, "uLit");
    g.uLightDir = glGetUniformLocation(g.program, "uLightDir");
    g.uLightColor = glGetUniformLocation(g.program, "uLightColor");
    g.uAmbient = glGetUniformLocation(g.program, "uAmbient");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Log::info("renderer: " + glVersion());
}

RenderSystem::~RenderSystem() {
    shutdown();
}

// May be called repeatedly: the first call resets impl_ and later ones, such as the destructor's,
// return at once. A null impl_ is also what makes drawFrame() and capture() stop working
// afterwards. Dropping the overlay callback releases whatever it holds.
void RenderSystem::shutdown() {
    if (!impl_) return;
    Impl& g = *impl_;
    for (auto& [id, e] : g.textures)
        glDeleteTextures(1, &e.id);
    for (auto& [id, e] : g.meshes) {
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    glDeleteTextures(1, &g.white);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteProgram(g.program);
    impl_.reset();
    overlay_ = nullptr;
}

std::string RenderSystem::glVersion() const {
    if (!impl_) return "no renderer";
    // glGetString can return null, for example with no usable context, and building a std::string
    // from null is undefined, hence the "?" fallback.
    const auto* v = glGetString(GL_VERSION);
    const auto* r = glGetString(GL_RENDERER);
    return std::string(v ? reinterpret_cast<const char*>(v) : "?") + " / " +
           (r ? reinterpret_cast<const char*>(r) : "?");
}

// Only stores the numbers. Until a positive viewport size has been set, drawFrame() does nothing
// and capture() reports an error.
void RenderSystem::setSurface(int pw, int ph, int vx, int vy, int vw, int vh) {
    surfW_ = pw;
    surfH_ = ph;
    vx_ = vx;
    vy_ = vy;
    vw_ = vw;
    vh_ = vh;
}

size_t RenderSystem::camerasDrawn() const {
    return impl_ ? impl_->views.size() : 0;
}

void RenderSystem::endFrame() {
    if (drawEachFrame_) drawFrame();
}

// prepare() runs even when the frame turns out to be a repeat, so a skipped frame saves the GL
// work but not the gathering. The framesDrawn_ test keeps the initial lastDigest_ from being taken
// for a real frame. A requested redraw stays pending until a frame is really drawn.
void RenderSystem::drawFrame() {
    if (vw_ <= 0 || vh_ <= 0 || !impl_) return;
    const uint64_t digest = prepare(vw_, vh_, true, surfW_, surfH_);
    // The window keeps showing the last frame: a frame that would draw the same picture is not drawn.
    if (skipUnchanged_ && !redrawAsked_ && framesDrawn_ > 0 && digest == lastDigest_) return;
    redrawAsked_ = false;
    lastDigest_ = digest;
    render(0, vx_, vy_, vw_, vh_, true, surfW_, surfH_);
    ++framesDrawn_;
}

// Replaces the lists in Impl with the current scene. Anything new that render() reads and that
// affects the picture should be added to the digest as well, or a change in it alone would be
// skipped as a repeat.
uint64_t RenderSystem::prepare(int vw, int vh, bool clearBars, int fullW, int fullH) {
    Impl& g = *impl_;
    Digest d;
    d.add(vw), d.add(vh), d.add(clearBars), d.add(fullW), d.add(fullH);
    d.add(lightDirection), d.add(lightColor), d.add(ambientColor);

    // The overlay (the UI) first: an opaque cover over the whole screen hides every camera.
    g.overlay.clear();
    if (overlay_) overlay_(g.overlay);
    // Falls back to the viewport size while the device reports no screen size, which also keeps
    // render() from dividing by zero when it scales the overlay.
    g.overlayW = engine_.device().screenWidth() > 0 ? static_cast<float>(engine_.device().screenWidth())
                                                    : static_cast<float>(vw);
    g.overlayH = engine_.device().screenHeight() > 0 ? static_cast<float>(engine_.device().screenHeight())
                                                     : static_cast<float>(vh);
    const bool uiCoversAll = g.overlay.coversWholly({0, 0, g.overlayW, g.overlayH});

    g.cams.clear();
    for (Component* c : engine_.componentsOfClass(Camera::staticClassName()))
        if (c->alive() && c->gameObject().alive() && c->isActiveAndEnabled())
            g.cams.push_back(static_cast<Camera*>(c));
    // A stable sort keeps cameras of equal depth in the engine's order, so they do not swap places
    // from frame to frame.
    std::stable_sort(g.cams.begin(), g.cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // A camera that clears the colour hides what every camera before it drew.
    g.firstCam = 0;
    // Searches from the last camera down to index 1 for one that clears colour; index 0 needs no
    // test because firstCam already starts there. With four cameras of which 0 and 2 clear, it
    // checks 3, then 2, and stops, so cameras 0 and 1 are left out. An empty list ends the loop at
    // once.
    for (size_t ci = g.cams.size(); ci-- > 1;)
        if (g.cams[ci]->clearColor) {
            g.firstCam = ci;
            break;
        }
    // Setting firstCam past the end makes `shown` zero, so no geometry is collected, while `cams`
    // stays filled and render() does not take the scene for one without cameras.
    if (uiCoversAll) g.firstCam = g.cams.size();
    d.add(g.cams.size()), d.add(g.firstCam), d.add(uiCoversAll);
    const size_t shown = g.cams.size() - g.firstCam;
    // Grown but never shrunk, so the geometry lists keep their memory when fewer cameras are
    // shown.
    if (g.geos.size() < shown) g.geos.resize(shown);
    g.views.resize(shown);
    for (size_t k = 0; k < shown; ++k) {
        Camera& cam = *g.cams[g.firstCam + k];
        Impl::CamView& v = g.views[k];
        v.vp = cam.viewProjection();
        v.background = cam.backgroundColor;
        // The very first camera clears colour whatever its setting, since no camera lies beneath
        // it to show through.
        v.clearColor = cam.clearColor || g.firstCam + k == 0;
        d.add(v.vp), d.add(v.background), d.add(v.clearColor);
        WorldGeometry& geo = g.geos[k];
        geo.collect(engine_, cam);
        for (auto* pass : {&geo.opaque, &geo.transparent}) {
            d.add(pass->size());
            for (const WorldGeometry::Item& it : *pass) {
                d.texture(it.texture);
                d.add(it.color), d.add(it.uvScale), d.add(it.uvOffset), d.add(it.lit), d.add(it.blend);
                // A mesh is represented by id, version and model matrix, which is far cheaper than
                // hashing its vertices. Generated geometry has no version, so its vertices and
                // indices are hashed in full.
                if (it.mesh) {
                    d.add(it.mesh->id()), d.add(it.mesh->version()), d.add(it.model);
                } else {
                    d.addAll(it.vertices);
                    d.addAll(it.indices);
                }
            }
        }
    }
    d.add(g.overlayW), d.add(g.overlayH);
    d.addAll(g.overlay.vertices());
    d.addAll(g.overlay.indices());
    for (const DrawList2D::Batch& b : g.overlay.batches()) {
        d.texture(b.texture);
        d.add(b.clipped), d.add(b.clip), d.add(b.firstIndex), d.add(b.indexCount);
    }
    return d.value();
}

// Draws the lists prepare() left in Impl into `fbo`, where 0 is the window's framebuffer. The
// viewport rectangle is in framebuffer pixels counted from the bottom left, as GL does.
void RenderSystem::render(unsigned fbo, int vx, int vy, int vw, int vh, bool clearBars, int fullW,
                          int fullH) {
    Impl& g = *impl_;
    g.purge();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (clearBars) {
        // glClear obeys the scissor box, so the test must be off for the black clear to reach the
        // bars.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, fullW, fullH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(vx, vy, vw, vh);
    // Clears obey the masks; the overlay leaves depth writes off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear ignores the viewport, so without this box each camera's clear would paint over the
    // bars. For a 1440x1080 viewport at x = 240 in a 1920x1080 surface, it protects 240 pixels on
    // each side.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glUseProgram(g.program);
    glBindVertexArray(g.vao);
    glUniform1i(g.uTex, 0);
    Vec3 ld = lightDirection.normalized();
    glUniform3f(g.uLightDir, ld.x, ld.y, ld.z);
    glUniform3f(g.uLightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(g.uAmbient, ambientColor.r, ambientColor.g, ambientColor.b);
    glDisable(GL_CULL_FACE);

    if (g.cams.empty()) {
        glClearColor(0.1f, 0.14f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t k = 0; k < g.views.size(); ++k) {
        const Impl::CamView& cam = g.views[k];
        // The previous camera's transparent pass turned depth writes off, and a depth clear does
        // nothing while they are off.
        glDepthMask(GL_TRUE);
        if (cam.clearColor) {
            Color bg = cam.background;
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // A camera that keeps the colour still starts with fresh depth, so its objects cover
            // earlier cameras' pictures however near those were.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Mat4& vp = cam.vp;
        WorldGeometry& geo = g.geos[k];
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        for (auto* pass : {&geo.opaque, &geo.transparent}) {
            bool opaque = pass == &geo.opaque;
            // Transparent items are tested against opaque depth but write none, so they never hide
            // one another by depth; the order of the list decides how they blend.
            glDepthMask(opaque ? GL_TRUE : GL_FALSE);
            for (auto& item : *pass) {
                if (opaque)
                    glDisable(GL_BLEND);
                else {
                    glEnable(GL_BLEND);
                    // For red 0.5 at alpha 0.4 over red 0.3, additive blending gives 0.2 + 0.3 =
                    // 0.5, while normal blending gives 0.2 + 0.6 x 0.3 = 0.38.
                    if (item.blend == Material::Blend::Additive)
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
                    else
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                            GL_ONE_MINUS_SRC_ALPHA);
                }
                GLuint tex = g.textureFor(item.texture);
                if (item.mesh) {
                    g.setMaterial(vp * item.model, normalMatrix(item.model), tex, item.color, item.uvScale,
                                  item.uvOffset, item.lit);
                    g.drawMesh(item.mesh);
                } else {
                    // These vertices are already in world space, so the view-projection matrix is
                    // applied alone. They are drawn unlit, which leaves the normal matrix without
                    // effect.
                    g.setMaterial(vp, Mat4::identity(), tex, item.color, item.uvScale, item.uvOffset, false);
                    g.drawImmediate(item.vertices, item.indices);
                }
            }
        }
    }

    // The overlay (UI) in viewport pixels, over everything.
    const DrawList2D& list = g.overlay;
    if (!list.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The UI is laid out in the device's screen pixels; a viewport of another size (a replay
        // shown at its recorded screen size in a smaller window) shows it scaled.
        const float sw = g.overlayW, sh = g.overlayH;
        const float kx = static_cast<float>(vw) / sw, ky = static_cast<float>(vh) / sh;
        Mat4 proj = Mat4::ortho(0, sw, 0, sh, -1, 1);
        std::vector<GeoVertex>& verts = g.overlayVerts;
        verts.clear();
        verts.reserve(list.vertices().size());
        for (auto& v : list.vertices())
            verts.push_back({{v.pos.x, v.pos.y, 0}, {0, 0, -1}, v.uv, v.color});
        // The whole overlay is uploaded once and each batch draws its own range of indices. This
        // reuses the stream buffers of drawImmediate(), which is fine because the world has been
        // drawn by now.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GeoVertex)), verts.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)), list.indices().data(),
                     GL_STREAM_DRAW);
        for (auto& b : list.batches()) {
            if (!b.indexCount) continue;
            GLuint tex = g.textureFor(b.texture);
            g.setMaterial(proj, Mat4::identity(), tex, Color::white(), {1, 1}, {0, 0}, false);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            Impl::attribs();
            if (b.clipped) {
                // Clip rectangles are in overlay units and the scissor box in framebuffer pixels,
                // so they are scaled and shifted by the viewport origin. With kx = 0.5, a clip at
                // x = 101 of width 51 gives vx + 50 and width 26. Sizes are held at zero or more
                // because glScissor rejects negative ones.
                int x0 = vx + static_cast<int>(std::floor(b.clip.x * kx)),
                    y0 = vy + static_cast<int>(std::floor(b.clip.y * ky));
                glScissor(x0, y0, std::max(0, static_cast<int>(std::ceil(b.clip.w * kx))),
                          std::max(0, static_cast<int>(std::ceil(b.clip.h * ky))));
            } else {
                // An earlier batch may have narrowed the box, so an unclipped one has to restore
                // the full viewport.
                glScissor(vx, vy, vw, vh);
            }
            // With an index buffer bound, the last argument is a byte offset: firstIndex 6 becomes
            // 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Works at the viewport's size without bars. It rebuilds the frame lists in Impl but leaves
// lastDigest_ and framesDrawn_ alone, so the window's skip test still refers to what the window
// shows. Use `out` only when this returns true.
bool RenderSystem::capture(Image& out, std::string& error) {
    int w = vw_, h = vh_;
    if (!impl_) {
        error = "the renderer was shut down";
        return false;
    }
    if (w <= 0 || h <= 0) {
        error = "the renderer has no surface size yet";
        return false;
    }
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        prepare(w, h, false, w, h);
        render(fbo, 0, 0, w, h, false, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        Image img(w, h);
        // Makes GL pack the rows without padding, as the image buffer expects.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
        // glReadPixels returns the bottom row first, whereas Image is wanted top row first.
        out = img.flippedVertically();
        ok = glGetError() == GL_NO_ERROR;
        if (!ok) error = "reading the frame back failed";
    } else {
        error = "cannot make an offscreen framebuffer";
    }
    // Reached on success and failure alike, so the window's framebuffer is bound again and the
    // temporary objects are freed either way.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

// `error` is filled by whichever step fails, the capture or the PNG write; no file is written if
// the capture fails.
bool RenderSystem::screenshot(const std::string& path, std::string& error) {
    Image img;
    if (!capture(img, error)) return false;
    return Png::write(img, path, &error);
}

} // namespace fb
