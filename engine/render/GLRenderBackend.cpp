/*
 * Draws a collected scene and the 2D interface with OpenGL 3.3. RenderScene collects a list and
 * has Render draw shadows, opaque meshes, sea, sky, transparent meshes and dynamic geometry,
 * leaving the post pass pending. Interface lists submitted after that are copied, and FinishFrame
 * runs the post pass, draws them on top and copies the picture to the output unless it was drawn
 * there directly. Captures repeat the same path into an own target. Init must succeed first, and
 * the GL context must be current for the calls that draw or touch textures.
 */
#include "engine/render/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GLShaderSources.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCollector.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {
namespace {

// A program with a small cache of uniform locations keyed by the (string
// literal) name's address: no lookups or allocations once warmed up.
struct Program {
    // 0 means there is no usable program; Variants::Get chooses its fallback by it.
    GLuint id = 0;
    std::vector<std::pair<const char*, GLint>> cache;
    // Compares addresses, not text, so a name must stay in place for the program's lifetime. The
    // same text at another address only adds a second entry. A uniform the linker dropped is
    // cached as -1, which glUniform calls ignore. The cache belongs to this id and would be stale
    // after linking a new one.
    GLint Loc(const char* name) {
        for (const auto& [k, v] : cache)
            if (k == name) return v;
        GLint l = glGetUniformLocation(id, name);
        cache.emplace_back(name, l);
        return l;
    }
    // The setters write to the program in use, not to this one by itself: glUseProgram(id) must
    // come before them.
    void F(const char* n, float v) { glUniform1f(Loc(n), v); }
    void I(const char* n, int v) { glUniform1i(Loc(n), v); }
    void V2(const char* n, const glm::vec2& v) { glUniform2f(Loc(n), v.x, v.y); }
    void V3(const char* n, const glm::vec3& v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
    void V4(const char* n, const glm::vec4& v) { glUniform4f(Loc(n), v.x, v.y, v.z, v.w); }
    // glm stores matrices by column as GL expects, so nothing is transposed.
    void M4(const char* n, const glm::mat4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, glm::value_ptr(m)); }
};

// Returns 0 on failure with the driver's message in log, and deletes the shader object itself, so
// the caller has nothing to clean up for that stage.
GLuint CompileStage(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        log.assign(buf, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& prog, const GLShaderSource& src, const char* name, std::string* error) {
    std::string log;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, log);
    // The fragment stage is compiled only after the vertex stage succeeded, so log holds the
    // message of the stage that failed.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, src.fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string("shader '") + name + "' does not compile: " + log;
        return false;
    }
    prog.id = glCreateProgram();
    glAttachShader(prog.id, vs);
    glAttachShader(prog.id, fs);
    glLinkProgram(prog.id);
    // Detached, the shader objects go now rather than with the program.
    glDetachShader(prog.id, vs);
    glDetachShader(prog.id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
    // A failed link leaves prog.id set; Variants::Get deletes that program and zeroes the id
    // before it falls back.
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetProgramInfoLog(prog.id, sizeof buf, &n, buf);
        if (error) *error = std::string("shader '") + name + "' does not link: " + std::string(buf, static_cast<size_t>(n));
        return false;
    }
    return true;
}

// The variants of one program by feature bits, compiled on first use. A
// variant that fails falls back to the plain one (bits 0), which Init
// has compiled, so a driver quirk costs an effect, not the frame.
struct Variants {
    const char* name = "";
    GLShaderSource (*source)(unsigned) = nullptr;
    // One slot for each combination of five feature bits, 2^5 = 32. The array never moves, so
    // references handed out by Get stay valid.
    Program programs[32];
    bool tried[32] = {};
    // The mask keeps the index inside the 32 slots. Suppose bits 3 fails to link: the error is
    // logged, slot 3 gets id 0, and this call and later ones with bits 3 return slot 0.
    Program& Get(unsigned bits) {
        bits &= 31u;
        if (!tried[bits]) {
            // Marked before compiling, so a variant that fails is tried and logged once, not again
            // in each frame.
            tried[bits] = true;
            std::string why;
            if (!Link(programs[bits], source(bits), name, &why)) {
                Log::Error(why);
                if (programs[bits].id) glDeleteProgram(programs[bits].id);
                programs[bits].id = 0;
            }
        }
        return programs[bits].id ? programs[bits] : programs[0];
    }
    // Slot 0 counts as tried from here on, so Get does not build it again. Its failure is passed
    // up instead of being covered by a fallback, as there is nothing plainer to fall back to.
    bool Init(const char* n, GLShaderSource (*src)(unsigned), std::string* error) {
        name = n;
        source = src;
        tried[0] = true;
        return Link(programs[0], source(0), name, error);
    }
    void Release() {
        for (Program& p : programs)
            if (p.id) glDeleteProgram(p.id);
    }
};

// The GL copy of one Mesh. vao 0 means the objects do not exist yet; version is the mesh version
// last uploaded, which Upload compares to decide whether to send the data again.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
};

// Copied byte for byte into the instance buffer: 16 + 4 + 4 floats make 96 bytes, with the model
// at 0, the tint at 64 and the params at 80. PointInstanceAttribs spells out the same offsets, so
// the two must change together.
struct Instance {
    float model[16];
    float tint[4];
    float params[4];
};
constexpr GLsizei kInstanceStride = sizeof(Instance);
constexpr int kWeakDeviceShadowMap = 2048;

// Render target: colour + depth, either textures or multisampled buffers.
struct Target {
    // samples also tells what kind of object color and depth are: renderbuffers above 1, textures
    // otherwise. Release picks the matching delete call by it, so it must not change while the ids
    // are held.
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0, samples = 1;
    bool hasDepth = true;
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (samples > 1) {
            if (color) glDeleteRenderbuffers(1, &color);
            if (depth) glDeleteRenderbuffers(1, &depth);
        } else {
            if (color) glDeleteTextures(1, &color);
            if (depth) glDeleteTextures(1, &depth);
        }
        *this = Target{};
    }
};

// Allocates storage without filling it, so the contents are undefined until drawn or cleared. The
// new texture stays bound to the active unit.
GLuint MakeTex(GLenum internal, int w, int h, GLenum format, GLenum type, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Frees the old objects before making new ones, then leaves the new framebuffer bound; callers
// bind what they need afterwards. The parameters are passed by value, so releasing t first does
// not disturb them.
void MakeTarget(Target& t, int w, int h, int samples, bool color, bool depth) {
    t.Release();
    t.w = w;
    t.h = h;
    t.samples = samples;
    t.hasDepth = depth;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 1) {
        if (color) {
            glGenRenderbuffers(1, &t.color);
            glBindRenderbuffer(GL_RENDERBUFFER, t.color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        }
        if (depth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
    } else {
        if (color) {
            t.color = MakeTex(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        }
        if (depth) {
            t.depth = MakeTex(GL_DEPTH_COMPONENT24, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
        }
    }
    // With no colour attachment the draw and read buffers must be switched off, or OpenGL 3.3
    // reports the framebuffer as incomplete.
    if (!color) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    // An incomplete target is only logged. It keeps its size, so the same request does not rebuild
    // it and log again in the next frame.
    GLenum st = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (st != GL_FRAMEBUFFER_COMPLETE) Log::Error("render target " + std::to_string(w) + "x" + std::to_string(h) + " incomplete");
}

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

}  // namespace

struct GLRenderBackend::Impl {
    // Set at the end of a successful Init. Rendering, reading and texture calls return early
    // without it.
    bool ready = false;
    Variants lit, water, post;
    Program shadow, sky, color, overlayProg;
    GLuint noiseTex = 0;  // the sea's ripple noise
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    // In bytes, not instances. Render grows the buffer when a frame needs more and never shrinks
    // it.
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::vector<uint64_t> released;

    // Sea: a patch mesh per grid density, drawn instanced per visible patch.
    struct WaterMesh {
        int quads = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // Grows as new densities are met, so a reference from WaterMeshFor holds only until a later
    // call adds a mesh.
    std::vector<WaterMesh> waterMeshes;
    GLuint waterInstVbo = 0;
    std::vector<OceanPatch> patchOrder;
    std::vector<glm::vec4> patchData;
    const WaterMesh& WaterMeshFor(int quads);

    // Lines, trails, particles.
    GLuint dynVao = 0, dynVbo = 0;
    size_t dynCapacity = 0;

    // Overlay.
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::vector<DrawList2D> overlay;  // copies, capacity kept
    // How many entries of overlay belong to this frame. Those past it are leftovers whose memory
    // the next lists reuse.
    size_t overlayCount = 0;
    double overlayArea = 0;  // pixels the kept overlay triangles cover

    // A 0 at an index above 0 marks a free slot, which AddTexture reuses. The formats and rows
    // below are parallel arrays and must grow together with this one.
    std::vector<GLuint> textures;  // index = TextureId; 0 = white
    std::vector<PixelFormat> textureFormats;
    // Height a texture's coordinates span and the rows it stores (the same
    // unless made partial): the overlay scales v by their ratio.
    struct TextureRows {
        int height = 1, rows = 1;
        // Converts v from the full height to the stored rows. With height 2048 and 512 rows the
        // factor is 4, so v = 0.1 (row 204.8) is looked up at 0.4 of the stored image, the same
        // row.
        float VScale() const { return static_cast<float>(height) / static_cast<float>(rows); }
    };
    std::vector<TextureRows> textureRows;
    GLuint whiteTex = 0;

    // scene is the multisampled target and exists only with more than one sample. resolve holds
    // the single-sample colour and depth the post pass reads; without multisampling it is drawn
    // into directly.
    Target scene, resolve, depthCopy, frameTex, shadowMap;
    // Without multisampling the opaque pass also writes its distances into
    // one of two half-float textures (the lit program's second output),
    // taking turns: the sea reads last frame's through last frame's view
    // (WaterPrevDepth) instead of a copy of this frame's depth, which waits
    // for the opaque pass to be drawn to the end (on a software rasteriser
    // the main thread stands idle meanwhile). With no last frame to read
    // (the first, or new targets) it reads this frame's and waits.
    // opaqueFbo[i] is resolve's colour and depth plus opaqueDepth[i].
    GLuint opaqueDepth[2] = {}, opaqueFbo[2] = {};
    int lastOpaqueDepth = -1;  // the one last frame wrote, -1: none
    bool opaqueDepthRefused = false;  // the driver cannot draw into them: copies from then on
    // The view and planes lastOpaqueDepth was drawn with. They mean something only while that
    // index is not -1.
    glm::mat4 lastViewProj{1.0f};
    glm::vec2 lastNearFar{0.0f};
    void ReleaseOpaqueDepth();
    void MakeOpaqueDepth(int w, int h);
    // Where this frame's picture goes: the window's framebuffer itself when
    // its size is known to match (no copy at the end of the frame), else
    // frameTex. A view: never released.
    Target frame;
    // FinishFrame skips its copy when this is set.
    bool frameOnOutput = false;
    bool drawToOutput = false;  // the next Render is the window's frame
    GLuint outputFbo = 0;
    // 0 means the size is unknown. Render's sizes are positive, so a zero never matches and the
    // frame goes through frameTex.
    int outputW = 0, outputH = 0;
    int maxSamples = 1;
    int maxTexture = 4096;
    // A software rasteriser shades every sample and every shadow texel on
    // the CPU: multisampling is left out there, the shadow map capped, and
    // shadows and occlusion take fewer taps (the Lean variants).
    bool weakDevice = false;
    // With base instances every mesh's array object points at the instance
    // buffer once and each draw only names its first instance; without,
    // the instance attributes are re-pointed before every draw.
    bool baseInstance = false;
    int maxShadowMap = 8192;

    // Not owned. CaptureFrame collects from it again, so the scene must still exist at that point.
    const Scene* lastScene = nullptr;
    int frameW = 0, frameH = 0;
    bool haveFrame = false;
    // What the post pass of the last Render needs.
    struct PostState {
        // w and h are the size of the finished picture, sw and sh that of the scene targets after
        // the render scale.
        int w = 0, h = 0, sw = 1, sh = 1;
        glm::vec2 nearFar{0.1f, 100.0f};
        bool occlusion = false, depthOfField = false;
        float underwater = 0, focus = 0, range = 0, time = 0, vignette = 0;
        glm::vec3 vignetteColor{0.0f};
    } postState;
    // Set by Render and cleared by Compose, so the post pass runs once per rendered frame
    // whichever caller gets there first.
    bool postPending = false;
    bool debugWaterHeight = false;

    // Global shader value ids.
    int idTime, idScale, idCalm, idCenter, idAmbSky, idAmbGround, idStorm, idCaustic, idCausticTex, idVignette, idVignetteColor;

    GpuMesh* Upload(const Mesh& m);
    // Points the bound array object's instance attributes at `firstInstance`.
    void PointInstanceAttribs(size_t firstInstance);
    // Draws `count` instances of g from `first` (g's array object bound).
    void DrawInstances(const GpuMesh& g, size_t first, size_t count);
    void Render(const RenderList& list, int w, int h);
    // matte, when given, draws the batches whose material has no texture
    // and no gloss.
    void DrawBatches(Program& p, const std::vector<DrawItem>& items, const std::vector<DrawBatch>& batches,
                     size_t instanceBase, bool withMaterial, Program* matte = nullptr);
    void SetMaterial(Program& p, const Material& m, bool receiveShadows);
    void SetLighting(Program& p, const RenderList& list);
    void EnsureTargets(int sw, int sh, int samples, int w, int h, int shadowSize, bool shadows);
    // The post pass of the last Render, when it has not been drawn yet
    // (DrawOverlay and ReadPixels draw it first).
    void Compose();
    void DrawOverlay(int w, int h, float scale);
    // An id of 0, one out of range and one whose texture was destroyed all give the white texel,
    // so a draw has a valid texture to sample.
    GLuint Tex(TextureId id) const { return id < textures.size() && textures[id] ? textures[id] : whiteTex; }
    // Guards the id in the same way as Tex: the white texel must be sampled unscaled, and a
    // destroyed slot still holds its old rows.
    float TexVScale(TextureId id) const { return id < textures.size() && textures[id] ? textureRows[id].VScale() : 1.0f; }
    // A 2D texture of width x rows, its storage filled from pixels (or clear).
    GLuint MakeTexture2D(int width, int rows, PixelFormat format, const void* pixels) const;
    TextureId AddTexture(GLuint t, PixelFormat format, TextureRows rows);
};

GLRenderBackend::GLRenderBackend() : impl_(std::make_unique<Impl>()) {}

// Deletes GL objects, so the context must still exist and be current. A backend whose Init never
// succeeded skips this.
GLRenderBackend::~GLRenderBackend() {
    Impl& d = *impl_;
    if (!d.ready) return;
    for (auto& [uid, g] : d.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (GLuint t : d.textures)
        if (t) glDeleteTextures(1, &t);
    for (Target* t : {&d.scene, &d.resolve, &d.depthCopy, &d.frameTex, &d.shadowMap})
        if (t->fbo) t->Release();
    d.ReleaseOpaqueDepth();
    for (Variants* v : {&d.lit, &d.water, &d.post}) v->Release();
    for (Program* p : {&d.shadow, &d.sky, &d.color, &d.overlayProg})
        if (p->id) glDeleteProgram(p->id);
    if (d.noiseTex) glDeleteTextures(1, &d.noiseTex);
    for (const auto& m : d.waterMeshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (d.waterInstVbo) glDeleteBuffers(1, &d.waterInstVbo);
}

std::string GLRenderBackend::DeviceName() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

// A false return leaves ready unset, so later drawing and texture calls do nothing. The plain
// variant of each program family is built here; the other variants wait for the frame that first
// needs them.
bool GLRenderBackend::Init(std::string* error) {
    Impl& d = *impl_;
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is required (the context offers " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    if (!d.lit.Init("lit", GLShaderSources::Lit, error) || !Link(d.shadow, GLShaderSources::Shadow(), "shadow", error) ||
        !d.water.Init("water", GLShaderSources::Water, error) || !Link(d.sky, GLShaderSources::Sky(), "sky", error) ||
        !Link(d.color, GLShaderSources::Color(), "color", error) || !d.post.Init("post", GLShaderSources::Post, error) ||
        !Link(d.overlayProg, GLShaderSources::Overlay(), "overlay", error))
        return false;
    glGetIntegerv(GL_MAX_SAMPLES, &d.maxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d.maxTexture);
    // Decided after the driver's limits are read, since the block below replaces maxSamples with
    // 1.
    d.weakDevice = IsWeakDevice(DeviceName());
    // Base instances are core from OpenGL 4.2 and an extension before. Upload and DrawInstances
    // both follow this flag, so it must be settled before the first mesh is uploaded.
    d.baseInstance = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
    if (d.weakDevice) {
        d.maxSamples = 1;
        d.maxShadowMap = kWeakDeviceShadowMap;
        Log::Info("renderer: " + DeviceName() + " shades on the CPU; no multisampling, shadow map at most " +
                  std::to_string(kWeakDeviceShadowMap));
    }
    // The sky and post passes draw three vertices with no vertex data, yet a core profile refuses
    // to draw unless some array object is bound.
    glGenVertexArrays(1, &d.emptyVao);
    glGenBuffers(1, &d.instanceVbo);

    // White texel for untextured draws (TextureId 0).
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.whiteTex);
    glBindTexture(GL_TEXTURE_2D, d.whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Slot 0 stays 0, so Tex(0) falls through to the white texel and CreateTexture can use 0 to
    // signal failure.
    d.textures.assign(1, 0);

    // Ripple noise: 64 x 64 random values that tile, filtered and repeated,
    // so the sea's fine detail is a texture lookup per octave. Green holds
    // the same values 17 texels further on in both directions: the ripple
    // pair noise(p) and noise(p + 17) is then a single lookup.
    {
        std::vector<uint8_t> noise(64 * 64);
        // A fixed seed gives the same noise on each run. It must not be 0, because this xorshift
        // generator would then return 0 forever.
        uint32_t state = 0x2545F491u;
        for (uint8_t& v : noise) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            v = static_cast<uint8_t>(state >> 24);
        }
        std::vector<uint8_t> rg(64 * 64 * 2);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                rg[static_cast<size_t>(y * 64 + x) * 2] = noise[static_cast<size_t>(y * 64 + x)];
                // The mask wraps around the 64 texel tile: x = 60 reads column 77 & 63 = 13. The
                // shifted copy therefore tiles like the original.
                rg[static_cast<size_t>(y * 64 + x) * 2 + 1] = noise[static_cast<size_t>(((y + 17) & 63) * 64 + ((x + 17) & 63))];
            }
        glGenTextures(1, &d.noiseTex);
        glBindTexture(GL_TEXTURE_2D, d.noiseTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, 64, 64, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    d.textureFormats.assign(1, PixelFormat::RGBA8);
    d.textureRows.assign(1, {});

    // Dynamic geometry.
    glGenVertexArrays(1, &d.dynVao);
    glGenBuffers(1, &d.dynVbo);
    glBindVertexArray(d.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, uv)));

    // Overlay.
    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiVbo);
    glGenBuffers(1, &d.uiIbo);
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    // The index buffer binding is stored in the array object, so DrawOverlay gets it back by
    // binding uiVao. The vertex buffer binding is not stored and has to be bound again before each
    // upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, r)));
    // Unbound so that a later index buffer binding cannot land in the overlay's array object.
    glBindVertexArray(0);

    // Resolved once, so each frame reads the shared values by id and not by name.
    d.idTime = ShaderGlobals::PropertyToID("_OceanTime");
    d.idScale = ShaderGlobals::PropertyToID("_WaveScale");
    d.idCalm = ShaderGlobals::PropertyToID("_CalmRadius");
    d.idCenter = ShaderGlobals::PropertyToID("_WaveCenter");
    d.idAmbSky = ShaderGlobals::PropertyToID("_RaftAmbientSky");
    d.idAmbGround = ShaderGlobals::PropertyToID("_RaftAmbientGround");
    d.idStorm = ShaderGlobals::PropertyToID("_StormDarken");
    d.idCaustic = ShaderGlobals::PropertyToID("_CausticStrength");
    d.idCausticTex = ShaderGlobals::PropertyToID("_CausticsTex");
    d.idVignette = ShaderGlobals::PropertyToID("_EdgeVignette");
    d.idVignetteColor = ShaderGlobals::PropertyToID("_EdgeVignetteColor");
    d.ready = true;
    // An error left over from set-up is worth a warning but does not fail it; reading it also
    // clears the flag.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warning("GL error " + std::to_string(err) + " during renderer set-up");
    return true;
}

// Cheap to call for each draw: a mesh whose version has not changed returns at once. Otherwise it
// changes the bound array object and vertex buffer, so callers bind g.vao after this call. The
// pointer stays valid until Render erases the mesh, since unordered_map does not move its
// elements.
GpuMesh* GLRenderBackend::Impl::Upload(const Mesh& m) {
    GpuMesh& g = meshes[m.Uid()];
    if (g.vao && g.version == m.Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // Interleaved floats: position at 0, normal at 3, colour at 6, texture coordinates at 10.
        // The fill loop below writes the same order.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
        // Locations 4 to 7 carry the model matrix, 8 the tint and 9 the params. A divisor of 1
        // makes them advance once per instance and not once per vertex.
        for (GLuint loc = 4; loc <= 9; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        if (baseInstance) {
            PointInstanceAttribs(0);
            // PointInstanceAttribs left the instance buffer bound. Without this line the vertex
            // upload below would replace the instance data.
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
    } else {
        glBindVertexArray(g.vao);
        // The array object restores the index buffer but not this binding, which glBufferData
        // below writes through.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    size_t n = m.positions.size();
    std::vector<float> v(n * 12);
    for (size_t i = 0; i < n; ++i) {
        float* p = &v[i * 12];
        // Shorter attribute arrays are allowed: missing normals point up, missing colours are
        // white and missing coordinates are 0.
        glm::vec3 nr = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
        glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
        glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
        const float vals[12] = {m.positions[i].x, m.positions[i].y, m.positions[i].z, nr.x, nr.y, nr.z, c.x, c.y, c.z, c.w, uv.x, uv.y};
        std::memcpy(p, vals, sizeof vals);
    }
    // Indices pointing past the vertices would read out of bounds on the GPU.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    // The bound also drops an unfinished triangle. Eight indices give triangles at 0 and 3, and
    // the last two indices are ignored.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
            idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    // Counts only the indices kept. A mesh with none left gets 0, which the draw loops test so
    // they can skip it.
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = m.Version();
    return &g;
}

void GLRenderBackend::Impl::DrawInstances(const GpuMesh& g, size_t first, size_t count) {
    if (baseInstance) {
        // The last argument offsets the fetch of the per-instance attributes, so the array object
        // needs no change between draws.
        glDrawElementsInstancedBaseInstance(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count),
                                            static_cast<GLuint>(first));
    } else {
        PointInstanceAttribs(first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    }
}

void GLRenderBackend::Impl::PointInstanceAttribs(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Offsets are in bytes: first = 10 starts at 10 * 96 = 960. A matrix takes four locations, one
    // column of 16 bytes each. glVertexAttribPointer remembers the buffer bound at the time, which
    // is why instanceVbo is bound first.
    size_t base = first * kInstanceStride;
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + c * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 64));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 80));
}

// Needs p in use and SetLighting to have run on it, which points uTex at unit 0. Leaves unit 0
// active.
void GLRenderBackend::Impl::SetMaterial(Program& p, const Material& m, bool receiveShadows) {
    p.V4("uMatColor", m.color);
    p.V3("uEmission", m.emission);
    p.F("uGloss", m.glossiness);
    p.I("uUnlit", m.shading == ShadingModel::Unlit ? 1 : 0);
    p.I("uReceiveShadows", receiveShadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Tex(m.texture));
    // Untextured materials have the white texel bound, and the shader is told separately that
    // there is no texture.
    p.I("uUseTex", m.texture ? 1 : 0);
}

// Must be called with p in use. It takes texture units 1 and 2 and leaves unit 0 active for
// SetMaterial; the sea adds units 3 and 4 on top, so new textures here must avoid those.
void GLRenderBackend::Impl::SetLighting(Program& p, const RenderList& list) {
    const RenderSettings& rs = RenderSettings::I();
    p.V3("uCamPos", list.basis.position);
    // Without a light the direction only has to be a valid vector to normalise; the zero colour
    // removes its contribution.
    glm::vec3 dir(0.3f, -0.8f, 0.5f);
    glm::vec3 lc(0.0f);
    float strength = 0.0f;
    if (list.light) {
        dir = list.light->Direction();
        lc = Rgb(list.light->color) * list.light->intensity;
        strength = list.light->shadowStrength;
    }
    p.V3("uLightDir", glm::normalize(dir));
    p.V3("uLightColor", lc);
    // The game's raft ambient globals win once set; otherwise the scene's.
    glm::vec4 sky = ShaderGlobals::GetVector(idAmbSky), ground = ShaderGlobals::GetVector(idAmbGround);
    // The w components serve as a flag for having been set. The pair switches together: one
    // positive w takes both colours from the globals.
    bool useGlobals = sky.w > 0.0f || ground.w > 0.0f;
    p.V3("uAmbSky", useGlobals ? Rgb(sky) : Rgb(rs.ambientSky));
    p.V3("uAmbGround", useGlobals ? Rgb(ground) : Rgb(rs.ambientGround));
    p.V4("uFog", glm::vec4(rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f, 0.0f));
    p.V3("uFogColor", Rgb(rs.fogColor));
    p.F("uStormDarken", ShaderGlobals::GetFloat(idStorm));
    p.F("uCausticStrength", ShaderGlobals::GetFloat(idCaustic));
    p.F("uOceanTime", ShaderGlobals::GetFloat(idTime));
    TextureId ct = ShaderGlobals::GetTexture(idCausticTex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, Tex(ct));
    // Sent whether or not there is a caustics texture. Without one the unit holds the white texel
    // and the flag below is 0.
    p.I("uCausticsTex", 2);
    p.I("uUseCausticsTex", ct ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    // Without shadows the unit is emptied, and Render picks program variants built without the
    // shadow feature.
    glBindTexture(GL_TEXTURE_2D, list.shadows ? shadowMap.depth : 0);
    p.I("uShadowMap", 1);
    p.F("uShadowStrength", strength);
    p.M4("uShadowVP", list.shadowViewProjection);
    p.I("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
}

// instanceBase is where Render placed the first of these items in the instance buffer. Items must
// keep the order they were pushed in, because b.first indexes both the list and, after adding the
// base, the buffer.
void GLRenderBackend::Impl::DrawBatches(Program& p, const std::vector<DrawItem>& items, const std::vector<DrawBatch>& batches,
                                        size_t instanceBase, bool withMaterial, Program* matte) {
    const Material* lastMaterial = nullptr;
    bool lastReceive = false;
    // With materials the first batch picks its program: the caller may
    // have left another one bound (the lit pass sets up two).
    Program* current = withMaterial ? nullptr : &p;
    for (const DrawBatch& b : batches) {
        // One item stands for the whole batch: its mesh, material and shadow flag are used for
        // b.count instances, so a batch must share all three.
        const DrawItem& first = items[b.first];
        GpuMesh* g = Upload(*first.mesh);
        if (!g->indexCount) continue;
        // Neighbouring batches often share a material (one per kind of look).
        if (withMaterial && (first.material != lastMaterial || first.renderer->receiveShadows != lastReceive)) {
            const Material& m = *first.material;
            Program* want = matte && m.texture == 0 && m.glossiness <= 0.0f ? matte : &p;
            // Uniform values belong to a program, so a switch needs the material sent again. That
            // holds because the program changes only inside this branch, just before SetMaterial.
            if (want != current) {
                glUseProgram(want->id);
                current = want;
            }
            // The comparison above is by pointer, so two equal materials at different addresses
            // are sent twice, at no harm to the picture.
            SetMaterial(*current, m, first.renderer->receiveShadows);
            lastMaterial = first.material;
            lastReceive = first.renderer->receiveShadows;
        }
        // Bound after Upload, which may have bound another array object or none.
        glBindVertexArray(g->vao);
        DrawInstances(*g, instanceBase + b.first, b.count);
    }
}

// Patch mesh of n x n quads: (n+1)^2 grid vertices plus a skirt ring,
// patch-local (x, z in 0..1; the third value flags the lowered skirt).
const GLRenderBackend::Impl::WaterMesh& GLRenderBackend::Impl::WaterMeshFor(int quads) {
    // The clamped value is also the cache key, so a request for 200 quads finds the mesh made for
    // 128 instead of building another.
    const int n = std::clamp(quads, 1, 128);
    for (const WaterMesh& m : waterMeshes)
        if (m.quads == n) return m;
    std::vector<glm::vec3> verts;
    std::vector<uint32_t> idx;
    // Row by row with n + 1 vertices each: for n = 4, at(2, 3) is 3 * 5 + 2 = 17.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            verts.push_back({static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n), 0.0f});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), dd = at(i + 1, j);
            // Each quad is split along the diagonal from a to c. Both halves go round the same
            // way.
            idx.insert(idx.end(), {a, b, c, a, c, dd});
        }
    // Skirt: each border edge gets a lowered copy.
    auto skirt = [&](uint32_t a, uint32_t b) {
        // Taken before the pushes, so it is the index of the first new vertex. Neighbouring edges
        // do not share skirt vertices: n quads per side add 4n edges and 8n vertices.
        auto sa = static_cast<uint32_t>(verts.size());
        verts.push_back({verts[a].x, verts[a].y, 1.0f});
        verts.push_back({verts[b].x, verts[b].y, 1.0f});
        idx.insert(idx.end(), {a, b, sa + 1, a, sa + 1, sa});
    };
    // The endpoints run one way round the border: along j = 0, up i = n, back along j = n and down
    // i = 0. The skirt triangles therefore wind alike.
    for (int i = 0; i < n; ++i) {
        skirt(at(i, 0), at(i + 1, 0));
        skirt(at(i + 1, n), at(i, n));
        skirt(at(0, i + 1), at(0, i));
        skirt(at(n, i), at(n, i + 1));
    }
    WaterMesh m;
    m.quads = n;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // Must exist before the array object below records it as the source of attribute 1. Render
    // creates it under the same test, so whichever comes first wins.
    if (!waterInstVbo) glGenBuffers(1, &waterInstVbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(glm::vec3)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, waterInstVbo);
    glEnableVertexAttribArray(1);
    // A starting pointer only. Render moves it to the first patch of the group before each draw.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    // One vec4 of patch data per instance, so the whole patch mesh shares it.
    glVertexAttribDivisor(1, 1);
    m.indexCount = static_cast<GLsizei>(idx.size());
    waterMeshes.push_back(m);
    return waterMeshes.back();
}

void GLRenderBackend::Impl::ReleaseOpaqueDepth() {
    for (int i = 0; i < 2; ++i) {
        if (opaqueFbo[i]) glDeleteFramebuffers(1, &opaqueFbo[i]);
        if (opaqueDepth[i]) glDeleteTextures(1, &opaqueDepth[i]);
        opaqueFbo[i] = opaqueDepth[i] = 0;
    }
    // The textures are gone, so the next frame must not try to read a previous one.
    lastOpaqueDepth = -1;
}

// Both framebuffers borrow resolve's colour and depth. They have to be made after resolve and
// remade whenever it is, which EnsureTargets sees to.
void GLRenderBackend::Impl::MakeOpaqueDepth(int w, int h) {
    ReleaseOpaqueDepth();
    for (int i = 0; i < 2; ++i) {
        // Nearest filtering keeps distances exact; a blend across an edge would give a distance
        // where nothing stands.
        opaqueDepth[i] = MakeTex(GL_R16F, w, h, GL_RED, GL_HALF_FLOAT, GL_NEAREST);
        glGenFramebuffers(1, &opaqueFbo[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, opaqueFbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve.color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, opaqueDepth[i], 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, resolve.depth, 0);
        const GLenum bufs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        // The list of draw buffers is stored in the framebuffer object, so binding it later is
        // enough to send the second shader output to the distance texture.
        glDrawBuffers(2, bufs);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // The sea then copies this frame's depth as it would with multisampling.
            Log::Warning("render target with the opaque depth incomplete; the sea copies the depth instead");
            ReleaseOpaqueDepth();
            // Remembered for the life of the backend. Otherwise EnsureTargets would try and warn
            // again in each frame.
            opaqueDepthRefused = true;
            return;
        }
    }
}

// Rebuilds a target only when its size or sample count changed, so a steady frame allocates
// nothing. Render relies on frame, resolve and, with shadows, shadowMap being ready after this
// call.
void GLRenderBackend::Impl::EnsureTargets(int sw, int sh, int samples, int w, int h, int shadowSize, bool shadows) {
    if (samples > 1) {
        if (scene.w != sw || scene.h != sh || scene.samples != samples) MakeTarget(scene, sw, sh, samples, true, true);
    } else if (scene.fbo) {
        scene.Release();
    }
    if (resolve.w != sw || resolve.h != sh) {
        MakeTarget(resolve, sw, sh, 1, true, true);
        // The old pair still refers to the replaced textures of resolve. Releasing it here makes
        // the test below build a new one.
        ReleaseOpaqueDepth();
    }
    if (samples > 1) {
        ReleaseOpaqueDepth();
    } else if (!opaqueFbo[0] && !opaqueDepthRefused) {
        MakeOpaqueDepth(sw, sh);
    }
    // Direct drawing needs both the permission from RenderScene and an exact size. With an output
    // of 1280 x 720 a frame of that size goes straight in, while an enlarged capture of 2560 x
    // 1440 uses frameTex.
    frameOnOutput = drawToOutput && outputW == w && outputH == h;
    if (frameOnOutput) {
        // Only the framebuffer id and size are filled in. That framebuffer belongs to the caller,
        // so nothing may release it through this object.
        frame = Target{};
        frame.fbo = outputFbo;
        frame.w = w;
        frame.h = h;
    } else {
        if (frameTex.w != w || frameTex.h != h) MakeTarget(frameTex, w, h, 1, true, false);
        // Copies the handles, so it has to follow MakeTarget, which replaces them.
        frame = frameTex;
    }
    // The map is kept while shadows are off, so switching them on again at the same size costs no
    // allocation.
    if (shadows && shadowMap.w != shadowSize) {
        MakeTarget(shadowMap, shadowSize, shadowSize, 1, false, true);
        glBindTexture(GL_TEXTURE_2D, shadowMap.depth);
        // With depth comparison on, linear filtering blends the results of the comparisons, not
        // the depths, which softens shadow edges. A lookup passes where the reference is less than
        // or equal to the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
}

void GLRenderBackend::RenderScene(const Scene& scene, int width, int height) {
    Impl& d = *impl_;
    // Reset before the early return, so the previous frame's interface lists are dropped even when
    // nothing is drawn. Lists for this frame must therefore be submitted after this call and
    // before FinishFrame.
    d.overlayCount = 0;
    d.overlayArea = 0;
    if (!d.ready || width <= 0 || height <= 0) return;
    d.lastScene = &scene;
    RenderCollector::Collect(scene, width, height, list_);
    // Raised only around this one call, so the renders CaptureFrame makes go to the own target and
    // not into the window.
    d.drawToOutput = true;
    d.Render(list_, width, height);
    d.drawToOutput = false;
}

void GLRenderBackend::Impl::Render(const RenderList& list, int w, int h) {
    // GPU copies of released meshes are deleted here, at a point where GL calls are allowed. A uid
    // that was never drawn has no entry and is skipped.
    released.clear();
    Mesh::TakeReleased(released);
    for (uint64_t uid : released) {
        auto it = meshes.find(uid);
        if (it == meshes.end()) continue;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
    }
    const RenderQuality& q = RenderQuality::I();
    const RenderSettings& rs = RenderSettings::I();
    float scale = Clamp(q.renderScale, 0.25f, 2.0f);
    // A 1280 x 720 frame at scale 0.75 gives scene targets of 960 x 540. The lower bound keeps a
    // tiny frame from rounding to a side of 0.
    int sw = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) * scale)), 1, maxTexture);
    int sh = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * scale)), 1, maxTexture);
    // Rounds down to a supported step: a setting of 6 becomes 4, and the device limit can lower it
    // further.
    int samples = q.msaa >= 8 ? 8 : q.msaa >= 4 ? 4 : q.msaa >= 2 ? 2 : 1;
    samples = std::min(samples, std::max(maxSamples, 1));
    // The smaller of the two device limits wins. On a software rasteriser a request for 4096
    // therefore ends at 2048.
    int shadowSize = std::clamp(q.shadowMapSize, 64, std::min(maxTexture, maxShadowMap));
    EnsureTargets(sw, sh, samples, w, h, shadowSize, list.shadows);
    frameW = w;
    frameH = h;

    // With no camera the picture is plain black, but it still counts as a frame, so the interface
    // is drawn over it.
    if (!list.camera) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Otherwise Compose would cover the black with the colour left in resolve by an earlier
        // frame.
        postPending = false;
        haveFrame = true;
        // This frame writes no distances, so the next one must not treat older ones as its
        // predecessor.
        lastOpaqueDepth = -1;
        return;
    }
    const Camera& cam = *list.camera;

    // Instance data: opaque, transparent, casters, in that order.
    instances.clear();
    auto push = [&](const DrawItem& it) {
        Instance in;
        std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
        in.tint[0] = it.tint.x;
        in.tint[1] = it.tint.y;
        in.tint[2] = it.tint.z;
        in.tint[3] = it.tint.w;
        in.params[0] = it.flash;
        in.params[1] = in.params[2] = in.params[3] = 0.0f;
        instances.push_back(in);
    };
    for (const auto& it : list.opaque) push(it);
    for (const auto& it : list.transparent) push(it);
    for (const auto& it : list.casters) push(it);
    // With 10 opaque and 4 transparent items, transparent instances start at 10 and casters at 14.
    // These bases must match the push order above.
    size_t transparentBase = list.opaque.size();
    size_t casterBase = transparentBase + list.transparent.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // At least one instance is counted, so the buffer has storage from the first frame on even if
    // the list is empty.
    size_t bytes = std::max<size_t>(instances.size(), 1) * sizeof(Instance);
    if (bytes > instanceCapacity) {
        // Twice the need, so a slowly growing scene does not reallocate in each frame. The buffer
        // keeps its name, so array objects already pointing at it stay valid.
        instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data());

    // Set in full because the previous frame's post and overlay passes leave some of it changed,
    // such as culling switched off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward faces wind clockwise on screen in our left-handed world
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Clearing depth obeys this mask, so it has to be on before the clears below.
    glDepthMask(GL_TRUE);

    // Shadow pass.
    if (list.shadows && !list.casterBatches.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
        glViewport(0, 0, shadowMap.w, shadowMap.h);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Moves the stored depths slightly away from the light, more on steep faces, so that a lit
        // surface does not shadow itself through rounding.
        glPolygonOffset(1.5f, 3.0f);
        // Only the faces towards the sun: a closed caster's far side lies
        // behind its near side in the map anyway, and on a software
        // rasteriser the culled half never reaches binning (about a third
        // of the pass's time).
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glUseProgram(shadow.id);
        shadow.M4("uViewProj", list.shadowViewProjection);
        // Without materials the one program stays bound for the whole pass, and only the model
        // matrices differ between casters.
        DrawBatches(shadow, list.casters, list.casterBatches, casterBase, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else if (list.shadows) {
        // No casters this frame: the map is still cleared, or the shadows of the last casters
        // would stay on the ground.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
        glViewport(0, 0, shadowMap.w, shadowMap.h);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Scene pass.
    Target& target = samples > 1 ? scene : resolve;
    const glm::vec2 nearFar(cam.nearClip, cam.farClip);
    // Takes turns between the two textures: after 0 comes 1, after 1 or none comes 0. The texture
    // being written is thus never the one last frame wrote, which the sea may read.
    const int writeDepth = opaqueFbo[0] ? (lastOpaqueDepth == 0 ? 1 : 0) : -1;
    // Last frame's distances are used only if the near and far planes are unchanged; otherwise the
    // sea falls back to this frame's texture.
    const int readDepth = opaqueFbo[0] && nearFar == lastNearFar ? lastOpaqueDepth : -1;
    // The matrix has to belong to the texture that is read, so both are chosen by the same test.
    const glm::mat4 readViewProj = readDepth >= 0 ? lastViewProj : list.viewProjection;
    glBindFramebuffer(GL_FRAMEBUFFER, writeDepth >= 0 ? opaqueFbo[writeDepth] : target.fbo);
    glViewport(0, 0, sw, sh);
    glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (writeDepth >= 0) {
        // As far as the view sees (within what a half float holds).
        const float nothing[4] = {std::min(cam.farClip, 65504.0f), 0.0f, 0.0f, 0.0f};
        // Must follow glClear, which filled both colour outputs with the background colour. 65504
        // is the largest finite half float, so a far plane of 100000 is stored as 65504.
        glClearBufferfv(GL_COLOR, 1, nothing);
    }

    const bool causticsOn = ShaderGlobals::GetFloat(idCaustic) > 0.001f;
    const bool shadowsOn = list.shadows && shadowMap.depth;
    // Features that are off this frame are left out of the program instead of being skipped at run
    // time.
    const unsigned litBits = (shadowsOn ? GLShaderSources::LitShadows : 0u) | (causticsOn ? GLShaderSources::LitCaustics : 0u) |
                             (weakDevice ? GLShaderSources::LitLean : 0u);
    Program& lit = this->lit.Get(litBits);
    Program& matte = this->lit.Get(litBits | GLShaderSources::LitMatte);
    // Uniforms are kept per program, so both need the frame's values. If both variants fell back
    // to the plain program, the same one is simply set twice.
    for (Program* p : {&lit, &matte}) {
        glUseProgram(p->id);
        p->M4("uViewProj", list.viewProjection);
        p->V2("uNearFar", nearFar);
        SetLighting(*p, list);
    }
    // Opaque instances sit at the start of the buffer, hence the base of 0.
    DrawBatches(lit, list.opaque, list.opaqueBatches, 0, true, &matte);
    glUseProgram(lit.id);
    if (writeDepth >= 0) {
        // The rest draws without the depth output (the sea and what is
        // drawn after it are not the opaque scene). The switch hands the
        // opaque pass to the rasteriser, which draws it while the sea is
        // set up.
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        // Stored only now, since readDepth and readViewProj above had to take last frame's values
        // first.
        lastOpaqueDepth = writeDepth;
        lastViewProj = list.viewProjection;
        lastNearFar = nearFar;
    }

    // The sea reads the opaque depth for its depth tint and contact foam.
    if (list.ocean && !list.oceanPatches.empty()) {
        const OceanSurface& oc = *list.ocean;
        // The opaque distances: last frame's when there are (the same
        // targets), else this frame's; with multisampling a copy of the depth.
        const bool distances = writeDepth >= 0;
        // Reading this frame's own texture is allowed because the framebuffer bound since the
        // opaque pass no longer has it attached. Sampling a texture while drawing into it is
        // undefined.
        const int depthFrom = readDepth >= 0 ? readDepth : writeDepth;
        if (!distances) {
            if (depthCopy.w != sw || depthCopy.h != sh) MakeTarget(depthCopy, sw, sh, 1, false, true);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopy.fbo);
            // Also turns the multisampled depth into one value per pixel that a shader can sample.
            // Depth copies accept nearest filtering only.
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            // The copy used separate read and draw bindings; this sets both back to the scene.
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        }
        // The underside only when the eye can be below the highest crest.
        const float crest = 0.5f * std::max(ShaderGlobals::GetFloat(idScale), 1.0f) + 0.5f;
        // A wave scale of 3 gives a crest of 0.5 * 3 + 0.5 = 2. With the surface at 0, an eye at
        // 1.8 needs the underside and one at 2.5 does not.
        const bool underside = list.basis.position.y < oc.SurfaceHeight() + crest;
        Program& water = this->water.Get((shadowsOn ? GLShaderSources::WaterShadows : 0u) |
                                         (underside ? GLShaderSources::WaterUnderside : 0u) |
                                         (debugWaterHeight ? GLShaderSources::WaterDebugHeight : 0u) |
                                         (distances ? GLShaderSources::WaterPrevDepth : 0u) |
                                         (weakDevice ? GLShaderSources::WaterLean : 0u));
        // Patches grouped by grid density, one instanced draw per group.
        patchOrder.assign(list.oceanPatches.begin(), list.oceanPatches.end());
        // Equal densities become neighbours, which the draw loop needs. The stable sort keeps the
        // collected order inside each group.
        std::stable_sort(patchOrder.begin(), patchOrder.end(), [](const OceanPatch& a, const OceanPatch& b) { return a.quads > b.quads; });
        patchData.clear();
        // Four floats per patch in the layout of attribute 1, in patchOrder's order, so one index
        // serves both arrays.
        for (const auto& p : patchOrder) patchData.push_back({p.origin.x, p.origin.y, p.size, static_cast<float>(p.level)});
        if (!waterInstVbo) glGenBuffers(1, &waterInstVbo);
        glBindBuffer(GL_ARRAY_BUFFER, waterInstVbo);
        // Allocates anew for each frame, so the driver need not wait for a draw that still reads
        // the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(patchData.size() * sizeof(glm::vec4)), patchData.data(), GL_STREAM_DRAW);
        glUseProgram(water.id);
        water.M4("uViewProj", list.viewProjection);
        SetLighting(water, list);
        water.F("uSurfaceY", oc.SurfaceHeight());
        water.F("uWaveScale", ShaderGlobals::GetFloat(idScale));
        water.F("uCalmRadius", ShaderGlobals::GetFloat(idCalm));
        water.V4("uWaveCenter", ShaderGlobals::GetVector(idCenter));
        water.V4("uDeep", oc.deepColor);
        water.V4("uShallow", oc.shallowColor);
        water.V4("uFoam", oc.foamColor);
        water.V4("uUnder", oc.underColor);
        water.F("uFoamAmount", oc.foamAmount);
        water.F("uTintRange", oc.depthTintRange);
        water.V3("uSkyTop", Rgb(rs.skyTop));
        water.V3("uSkyHorizon", Rgb(rs.skyHorizon));
        water.V3("uSunColor", Rgb(rs.skySun));
        // The size of the scene target being drawn into, after the render scale, not that of the
        // window.
        water.V2("uViewport", glm::vec2(static_cast<float>(sw), static_cast<float>(sh)));
        water.V2("uNearFar", nearFar);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, distances ? opaqueDepth[depthFrom] : depthCopy.depth);
        water.I("uSceneDepth", 3);
        if (distances) water.M4("uPrevViewProj", readViewProj);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, noiseTex);
        water.I("uNoise", 4);
        glActiveTexture(GL_TEXTURE0);
        // The sea is seen from above and from below, so neither side is culled.
        glDisable(GL_CULL_FACE);
        // One pass of the loop is one group. Densities 32, 32, 16 give a draw of two patches and
        // then a draw of one.
        for (size_t first = 0; first < patchOrder.size();) {
            size_t end = first;
            while (end < patchOrder.size() && patchOrder[end].quads == patchOrder[first].quads) ++end;
            const WaterMesh& m = WaterMeshFor(patchOrder[first].quads);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, waterInstVbo);
            // The group's start is set through the pointer, so this needs no base instance
            // support. A group starting at patch 2 begins at byte 2 * 16 = 32.
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), reinterpret_cast<void*>(first * sizeof(glm::vec4)));
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
            first = end;
        }
        glEnable(GL_CULL_FACE);
    }

    // The sky behind everything opaque: at the far plane, depth-tested, so
    // only uncovered pixels pay for its shading. Not drawn at all when the
    // sea fills every pixel (looking down on the raft): even failing the
    // depth test costs a pass over the whole screen.
    const bool seaHidesSky = list.ocean && !list.oceanPatches.empty() &&
                             list.ocean->HidesSky(list.viewProjection, list.basis.position, list.basis.forward);
    // Has to come before the transparent passes: they write no depth, so a sky drawn later would
    // paint over them.
    if (cam.drawSky && !seaHidesSky) {
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(sky.id);
        sky.M4("uInvViewProj", glm::inverse(list.viewProjection));
        sky.V3("uCamPos", list.basis.position);
        sky.V3("uTop", Rgb(rs.skyTop));
        sky.V3("uHorizon", Rgb(rs.skyHorizon));
        sky.V3("uBottom", Rgb(rs.skyBottom));
        sky.V3("uSun", Rgb(rs.skySun));
        // The light's direction points away from the sun, so it is negated. Without a light the
        // sun stands straight overhead.
        sky.V3("uSunDir", list.light ? -list.light->Direction() : glm::vec3(0, 1, 0));
        sky.F("uSunSize", rs.sunSize);
        sky.V3("uFogColor", Rgb(rs.fogColor));
        sky.F("uFogOn", rs.fog ? 1.0f : 0.0f);
        sky.F("uStormDarken", ShaderGlobals::GetFloat(idStorm));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }


    // Transparent meshes, back to front, one draw each.
    if (!list.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha gets its own factors, so drawing over an opaque picture keeps it opaque: 0.5 over
        // 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Still tested against depth but not written, so one transparent surface does not hide
        // another drawn after it.
        glDepthMask(GL_FALSE);
        // The lighting uniforms set before the opaque pass are still stored in this program, so
        // only materials are sent below.
        glUseProgram(lit.id);
        for (size_t i = 0; i < list.transparent.size(); ++i) {
            const DrawItem& it = list.transparent[i];
            GpuMesh* g = Upload(*it.mesh);
            if (!g->indexCount) continue;
            SetMaterial(lit, *it.material, it.renderer->receiveShadows);
            glBindVertexArray(g->vao);
            // i counts skipped items too, because their instances were pushed as well.
            DrawInstances(*g, transparentBase + i, 1);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Lines, trails and particles.
    if (!list.dynamicVertices.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // These triangles are shown from either side.
        glDisable(GL_CULL_FACE);
        glUseProgram(color.id);
        color.M4("uViewProj", list.viewProjection);
        SetLighting(color, list);
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        size_t dbytes = list.dynamicVertices.size() * sizeof(ColorVertex);
        if (dbytes > dynCapacity) {
            // Grows like the instance buffer: to twice the need, keeping the buffer name that
            // dynVao refers to.
            dynCapacity = dbytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(dbytes), list.dynamicVertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.dynamicVertices.size()));
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }

    // Resolve the multisampled target.
    if (samples > 1) {
        // The post pass samples single-sample textures, so colour and depth are both brought over.
        // Without multisampling the scene is in resolve already.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }

    // The post pass reads what the rasteriser is still drawing: the frame
    // is handed over now and the pass waits for FinishFrame (Compose), so
    // the interface can be built on the CPU meanwhile. Its inputs are taken
    // here, as they are for this frame.
    const bool post = q.postProcessing && cam.postProcessing;
    // Copied by value because the settings, the camera or the shared values may change before
    // Compose runs.
    PostState& ps = postState;
    ps.w = w;
    ps.h = h;
    ps.sw = sw;
    ps.sh = sh;
    ps.nearFar = glm::vec2(cam.nearClip, cam.farClip);
    ps.occlusion = post && q.ambientOcclusion;
    ps.depthOfField = post && q.depthOfField;
    // Switched-off post-processing turns into a weight of 0 here, so Compose needs no separate
    // test for it.
    ps.underwater = post ? Clamp01(q.underwaterWeight) : 0.0f;
    ps.focus = q.dofFocusDistance;
    ps.range = q.dofRange;
    ps.time = static_cast<float>(Time::UnscaledTime());
    // The edge vignette is a signal (a storm), not an effect: it shows
    // whatever the preset, and costs nothing while it is off.
    ps.vignette = Clamp01(ShaderGlobals::GetFloat(idVignette));
    ps.vignetteColor = Rgb(ShaderGlobals::GetVector(idVignetteColor));
    postPending = true;
    glFlush();
    haveFrame = true;
}

void GLRenderBackend::Impl::Compose() {
    // Lets DrawOverlay, ReadPixels and CaptureFrame each call this without knowing whether another
    // has done so.
    if (!postPending) return;
    postPending = false;
    const PostState& ps = postState;
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    glViewport(0, 0, ps.w, ps.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Weights up to 0.001 select a program without the effect, so a value fading towards 0 stops
    // costing anything.
    const bool under = ps.underwater > 0.001f;
    Program& pp = this->post.Get((ps.occlusion ? GLShaderSources::PostOcclusion : 0u) |
                                 (ps.depthOfField ? GLShaderSources::PostDepthOfField : 0u) |
                                 (under ? GLShaderSources::PostUnderwater : 0u) | (weakDevice ? GLShaderSources::PostLean : 0u) |
                                 (ps.vignette > 0.001f ? GLShaderSources::PostVignette : 0u));
    glUseProgram(pp.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolve.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resolve.depth);
    glActiveTexture(GL_TEXTURE0);
    pp.I("uColor", 0);
    pp.I("uDepth", 1);
    pp.V2("uNearFar", ps.nearFar);
    // The step between neighbouring texels of the scene targets, so it follows the scaled size and
    // not the size of the picture.
    pp.V2("uTexel", glm::vec2(1.0f / static_cast<float>(ps.sw), 1.0f / static_cast<float>(ps.sh)));
    pp.F("uUnder", ps.underwater);
    pp.F("uFocus", ps.focus);
    pp.F("uRange", ps.range);
    pp.F("uTime", ps.time);
    pp.F("uVignette", ps.vignette);
    pp.V3("uVignetteColor", ps.vignetteColor);
    glBindVertexArray(emptyVao);
    // Covers the whole picture, which is why the target is not cleared first.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

// scale leads from the lists' pixels to the target's. It is 1 for the window; a capture 2560 wide
// of a 1280 wide frame passes 2.
void GLRenderBackend::Impl::DrawOverlay(int w, int h, float scale) {
    // Comes before the early return, so a frame without interface still gets its post pass.
    Compose();
    if (overlayCount == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProg.id);
    overlayProg.V2("uScreen", glm::vec2(static_cast<float>(w), static_cast<float>(h)));
    overlayProg.F("uScale", scale);
    overlayProg.I("uTex", 0);
    // The value last sent, so the uniform changes only when a partial texture takes over from a
    // full one or the reverse.
    float vScale = 1.0f;
    overlayProg.F("uVScale", vScale);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    for (size_t li = 0; li < overlayCount; ++li) {
        const DrawList2D& l = overlay[li];
        if (l.vertices.empty() || l.indices.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.vertices.size() * sizeof(Vertex2D)), l.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.indices.size() * sizeof(uint32_t)), l.indices.data(), GL_STREAM_DRAW);
        for (const DrawCmd2D& c : l.commands) {
            // Skips empty commands and those reaching past the list's indices. The sum is made in
            // size_t, so it cannot wrap at 32 bits.
            if (c.indexCount == 0 || static_cast<size_t>(c.firstIndex) + c.indexCount > l.indices.size()) continue;
            // A width of 0 is a real clip that hides the command; only a negative one means no
            // clipping. glScissor rejects negative sizes, hence the floor of 0 on both.
            if (c.clipW >= 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(c.clipX * scale)), static_cast<GLint>(std::floor(c.clipY * scale)),
                          static_cast<GLsizei>(std::ceil(std::max(c.clipW, 0.0f) * scale)),
                          static_cast<GLsizei>(std::ceil(std::max(c.clipH, 0.0f) * scale)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, Tex(c.texture));
            if (TexVScale(c.texture) != vScale) {
                vScale = TexVScale(c.texture);
                overlayProg.F("uVScale", vScale);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        }
    }
    // A scissor left on would also cut later clears and the copy to the output.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GLRenderBackend::FinishFrame() {
    Impl& d = *impl_;
    // haveFrame stays set afterwards, so the finished frame can still be captured.
    if (!d.ready || !d.haveFrame) return;
    d.DrawOverlay(d.frameW, d.frameH, 1.0f);
    list_.stats.drawLists2D = static_cast<int>(d.overlayCount);
    int commands = 0;
    for (size_t i = 0; i < d.overlayCount; ++i) commands += static_cast<int>(d.overlay[i].commands.size());
    list_.stats.drawCommands2D = commands;
    // Overlay area in units of whole screens: 1843200 covered pixels on a 1280 x 720 frame
    // (921600) give 2.0, two layers on average.
    list_.stats.overlayScreens2D =
        d.frameW > 0 && d.frameH > 0 ? static_cast<float>(d.overlayArea / (static_cast<double>(d.frameW) * d.frameH)) : 0.0f;
    if (!d.frameOnOutput) {
        // The sizes are equal on both sides, so nearest filtering copies pixels unchanged.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo_);
        glBlitFramebuffer(0, 0, d.frameW, d.frameH, 0, 0, d.frameW, d.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Leaves the output framebuffer bound for whatever the caller draws next.
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
}

void GLRenderBackend::SetDebugWaterHeight(bool on) { impl_->debugWaterHeight = on; }

// Takes part in the choice EnsureTargets makes, so it has to be called before RenderScene to
// affect that frame. Negative sizes become 0, which means unknown.
void GLRenderBackend::SetOutputFramebuffer(unsigned fbo, int width, int height) {
    outputFbo_ = fbo;
    impl_->outputFbo = fbo;
    impl_->outputW = std::max(width, 0);
    impl_->outputH = std::max(height, 0);
}

bool GLRenderBackend::ReadPixels(int x, int yFromTop, int w, int h, std::vector<uint8_t>& rgba) const {
    const Impl& d = *impl_;
    // The rectangle must lie wholly inside the frame. A request that does not fit is refused and
    // rgba is left as it was.
    if (!d.ready || !d.haveFrame || w <= 0 || h <= 0 || x < 0 || yFromTop < 0 || x + w > d.frameW || yFromTop + h > d.frameH)
        return false;
    impl_->Compose();  // a frame read before FinishFrame still gets its post pass
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::vector<uint8_t> tmp(rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a frame 720 high, 100 rows starting 10 from the top begin
    // at 720 - 10 - 100 = 610.
    glReadPixels(x, d.frameH - yFromTop - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, tmp.data());
    size_t row = static_cast<size_t>(w) * 4;
    // The rows arrive bottom first, so they are copied in reverse to put the top row first.
    for (int r = 0; r < h; ++r)
        std::memcpy(&rgba[static_cast<size_t>(r) * row], &tmp[static_cast<size_t>(h - 1 - r) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque
    return true;
}

// Leaves the window's frame usable: each path that renders again ends with a frame of the window's
// size as the current one. The scene is collected anew, so a capture shows its state at this
// moment.
bool GLRenderBackend::CaptureFrame(ImageRGBA& out, int superSize, std::string* error) {
    Impl& d = *impl_;
    if (!d.ready || !d.haveFrame) {
        if (error) *error = "no frame has been rendered yet";
        return false;
    }
    // The window's frame gets its post pass before a capture draws again.
    d.Compose();
    int f = std::clamp(superSize, 1, 8);
    if (f > 1) {
        if (!d.lastScene) {
            if (error) *error = "no scene to render at a larger size";
            return false;
        }
        int w = d.frameW, h = d.frameH;
        // Each side stops at the device's texture limit: 3840 * 8 = 30720 becomes 16384 on a
        // device with that limit.
        int bw = std::min(w * f, d.maxTexture), bh = std::min(h * f, d.maxTexture);
        RenderCollector::Collect(*d.lastScene, bw, bh, list_);
        d.Render(list_, bw, bh);
        // Draws from the copies SubmitDrawList kept, since the caller's lists may have changed by
        // now.
        d.DrawOverlay(bw, bh, static_cast<float>(bw) / static_cast<float>(w));
        out.width = bw;
        out.height = bh;
        // Render has set the frame size to bw x bh, so the full rectangle passes ReadPixels'
        // bounds test.
        bool ok = ReadPixels(0, 0, bw, bh, out.rgba);
        // Back to the window size so the next frame's targets are right.
        RenderCollector::Collect(*d.lastScene, w, h, list_);
        d.Render(list_, w, h);
        d.DrawOverlay(w, h, 1.0f);
        if (!ok && error) *error = "reading the enlarged frame failed";
        return ok;
    }
    out.width = d.frameW;
    out.height = d.frameH;
    // A frame drawn straight into the window may be gone once presented:
    // the picture is drawn again into the own target to be read. The
    // window's frame stays the current one, so a FinishFrame still to come
    // (a capture between RenderScene and FinishFrame) completes it there.
    if (d.frameOnOutput && d.lastScene) {
        // Kept because Render replaces frame with the own target; restoring it below sends later
        // drawing back into the window.
        const Target onOutput = d.frame;
        RenderCollector::Collect(*d.lastScene, d.frameW, d.frameH, list_);
        d.Render(list_, d.frameW, d.frameH);
        d.DrawOverlay(d.frameW, d.frameH, 1.0f);
        const bool ok = ReadPixels(0, 0, d.frameW, d.frameH, out.rgba);
        d.frame = onOutput;
        d.frameOnOutput = true;
        if (!ok && error) *error = "reading the frame failed";
        return ok;
    }
    if (!ReadPixels(0, 0, d.frameW, d.frameH, out.rgba)) {
        if (error) *error = "reading the frame failed";
        return false;
    }
    return true;
}

// Passing null pixels only reserves storage. The new texture stays bound, and AddTexture has to
// give it an id.
GLuint GLRenderBackend::Impl::MakeTexture2D(int width, int rows, PixelFormat format, const void* pixels) const {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With the default alignment of 4, a one-channel image 5 wide would
    // be read as if its rows took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == PixelFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, rows, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};  // glyph coverage as (1, 1, 1, r)
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// The first free slot is taken before the arrays grow, so an id can come back after
// DestroyTexture. Holders must forget an id once it is destroyed, or it will name another image.
TextureId GLRenderBackend::Impl::AddTexture(GLuint t, PixelFormat format, TextureRows rows) {
    for (size_t i = 1; i < textures.size(); ++i)
        if (!textures[i]) {
            textures[i] = t;
            textureFormats[i] = format;
            textureRows[i] = rows;
            return static_cast<TextureId>(i);
        }
    textures.push_back(t);
    textureFormats.push_back(format);
    textureRows.push_back(rows);
    return static_cast<TextureId>(textures.size() - 1);
}

TextureId GLRenderBackend::CreateTexture(int width, int height, PixelFormat format, const void* pixels) {
    Impl& d = *impl_;
    if (!d.ready || width <= 0 || height <= 0 || width > d.maxTexture || height > d.maxTexture) return 0;
    // Height and rows are equal, so VScale is 1 and texture coordinates pass unchanged.
    return d.AddTexture(d.MakeTexture2D(width, height, format, pixels), format, {height, height});
}

TextureId GLRenderBackend::CreatePartialTexture(int width, int height, int rows, PixelFormat format) {
    Impl& d = *impl_;
    // height is not held against the texture limit, because only rows of storage are allocated; it
    // can be larger than the device allows as long as rows is not.
    if (!d.ready || width <= 0 || height <= 0 || rows <= 0 || rows > height || width > d.maxTexture || rows > d.maxTexture)
        return 0;
    // The driver zero-fills (and so makes resident) all storage it is
    // given: only the stored rows get any.
    return d.AddTexture(d.MakeTexture2D(width, rows, format, nullptr), format, {height, rows});
}

bool GLRenderBackend::ResizePartialTexture(TextureId id, int rows) {
    Impl& d = *impl_;
    if (!d.ready || id == 0 || id >= d.textures.size() || !d.textures[id] || rows <= 0 || rows > d.textureRows[id].height ||
        rows > d.maxTexture)
        return false;
    // The width is not stored beside the rows, so it is asked from GL before the old texture goes.
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, d.textures[id]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    if (width <= 0) return false;
    // The old storage goes first, so the two are never held together.
    glDeleteTextures(1, &d.textures[id]);
    // The new texture takes the same slot, so the caller's id and draw lists that use it stay
    // valid.
    d.textures[id] = d.MakeTexture2D(width, rows, d.textureFormats[id], nullptr);
    d.textureRows[id].rows = rows;
    return true;
}

void GLRenderBackend::UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) {
    Impl& d = *impl_;
    if (!d.ready || id == 0 || id >= d.textures.size() || !d.textures[id] || !pixels || width <= 0 || height <= 0) return;
    // With 256 rows stored, an update of 64 rows at y = 200 would end at 264 and is ignored as a
    // whole, even if the full height is 1024.
    if (y < 0 || y + height > d.textureRows[id].rows) return;  // past the stored rows
    glBindTexture(GL_TEXTURE_2D, d.textures[id]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool r8 = d.textureFormats[id] == PixelFormat::R8;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GLRenderBackend::DestroyTexture(TextureId id) {
    Impl& d = *impl_;
    if (!d.ready || id == 0 || id >= d.textures.size() || !d.textures[id]) return;
    glDeleteTextures(1, &d.textures[id]);
    // Marks the slot free. Draws still using the id get the white texel until AddTexture gives the
    // slot away again.
    d.textures[id] = 0;
}

// Below half a step of an 8-bit channel, blending cannot change a pixel.
constexpr float kInvisibleAlpha = 0.5f / 255.0f;

void GLRenderBackend::SubmitDrawList(const DrawList2D& list) {
    Impl& d = *impl_;
    // Entries are reused from frame to frame, and assign and clear keep their memory, so a steady
    // interface stops allocating.
    if (d.overlay.size() <= d.overlayCount) d.overlay.emplace_back();
    DrawList2D& copy = d.overlay[d.overlayCount++];
    // Vertices are copied in full, including those of dropped triangles, so the remaining indices
    // need no renumbering.
    copy.vertices.assign(list.vertices.begin(), list.vertices.end());
    // Triangles whose three corners are too transparent to move an 8-bit
    // pixel (a faded-out layer, an idle overlay, a nearly invisible panel
    // that only catches taps) draw nothing but would still be blended over
    // every pixel they cover: they are left out here.
    copy.indices.clear();
    copy.commands.clear();
    const size_t nv = list.vertices.size();
    for (const DrawCmd2D& c : list.commands) {
        DrawCmd2D out = c;
        // Dropped triangles shift what follows. If the first command loses one of two triangles,
        // it keeps 3 indices and the second command starts at 3, not 6.
        out.firstIndex = static_cast<decltype(out.firstIndex)>(copy.indices.size());
        // A command reaching past the list is cut at its end; the loop then takes complete
        // triangles only.
        const size_t end = std::min(list.indices.size(), static_cast<size_t>(c.firstIndex) + c.indexCount);
        for (size_t i = c.firstIndex; i + 2 < end; i += 3) {
            const uint32_t a = list.indices[i], b = list.indices[i + 1], e = list.indices[i + 2];
            // Alpha between the corners cannot exceed the largest corner, so all three must be
            // below the limit of about 0.002. One visible corner keeps the triangle.
            if (a < nv && b < nv && e < nv && list.vertices[a].a < kInvisibleAlpha && list.vertices[b].a < kInvisibleAlpha &&
                list.vertices[e].a < kInvisibleAlpha)
                continue;
            copy.indices.insert(copy.indices.end(), {a, b, e});
            if (a < nv && b < nv && e < nv) {
                const Vertex2D &p = list.vertices[a], &q = list.vertices[b], &t = list.vertices[e];
                // Half the cross product of two edges: corners (0,0), (10,0), (0,10) add 50.
                // Clipping is not considered, and overlapping triangles each count.
                d.overlayArea += 0.5 * std::abs(static_cast<double>((q.x - p.x) * (t.y - p.y) - (t.x - p.x) * (q.y - p.y)));
            }
        }
        out.indexCount = static_cast<decltype(out.indexCount)>(copy.indices.size() - out.firstIndex);
        // A command left without triangles is still stored, so it counts in the statistics, but
        // DrawOverlay skips it.
        copy.commands.push_back(out);
    }
}

}  // namespace engine
