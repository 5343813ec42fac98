// Real frames under SDL's offscreen driver (llvmpipe), checked by pixels.
// Skipped with a message when no GL 3.3 context can be made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/OceanWaveTable.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 90;

struct Rgb {
    int r, g, b;
};

class GLRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        gl_ = OffscreenGL::Create(kW, kH, &why).release();
        if (!gl_) {
            skipReason_ = "no GL 3.3 context: " + why;
            return;
        }
        backend_ = new GLRenderBackend();
        if (!backend_->Init(&why)) {
            skipReason_ = "renderer set-up failed: " + why;
            delete backend_;
            backend_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
        delete gl_;
        gl_ = nullptr;
    }
    void SetUp() override {
        if (!backend_) GTEST_SKIP() << skipReason_;
        RenderQuality::Reset();
        RenderQuality::I().postProcessing = false;
        RenderSettings::Reset();
        RenderSettings::I().fog = false;
        for (const char* n : {"_RaftAmbientSky", "_RaftAmbientGround", "_StormDarken", "_CausticStrength"})
            ShaderGlobals::SetVector(n, glm::vec4(0.0f));
        Input::SetScreenSize({kW, kH});
        scene = std::make_unique<Scene>();
        camObj = scene->CreateObject("Cam");
        cam = camObj->AddComponent<Camera>();
        cam->drawSky = false;
        cam->backgroundColor = {0, 0, 1, 1};
        camObj->transform().SetPosition({0, 0, -10});
    }
    void TearDown() override {
        scene.reset();
        if (backend_) backend_->SetDebugWaterHeight(false);
    }
    GameObject* Box(const glm::vec3& pos, const glm::vec4& color, bool unlit = true, float size = 1.0f) {
        auto mat = Material::Create(color);
        mat->shading = unlit ? ShadingModel::Unlit : ShadingModel::Lit;
        GameObject* g = scene->CreateObject("Box");
        g->transform().SetPosition(pos);
        g->AddComponent<MeshRenderer>(MeshBuilder::Box(glm::vec3(size)), mat);
        return g;
    }
    void Render() {
        backend_->RenderScene(*scene, kW, kH);
        backend_->FinishFrame();
    }
    // Pixel with y from the bottom (screen convention).
    Rgb At(int x, int yUp) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(backend_->ReadPixels(x, kH - 1 - yUp, 1, 1, px));
        if (px.size() < 4) return {-1, -1, -1};
        return {px[0], px[1], px[2]};
    }
    static void ExpectNear(Rgb got, const glm::vec4& want, int tol, const char* what) {
        EXPECT_NEAR(got.r, want.x * 255.0f, tol) << what;
        EXPECT_NEAR(got.g, want.y * 255.0f, tol) << what;
        EXPECT_NEAR(got.b, want.z * 255.0f, tol) << what;
    }

    static inline OffscreenGL* gl_ = nullptr;
    static inline GLRenderBackend* backend_ = nullptr;
    static inline std::string skipReason_;
    std::unique_ptr<Scene> scene;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
};

TEST_F(GLRenderTest, SkyMeetsTheFogColourAtTheHorizon) {
    RenderSettings& rs = RenderSettings::I();
    rs.fog = true;
    rs.fogColor = {0.68f, 0.85f, 0.96f, 1.0f};
    rs.skyTop = {0.1f, 0.3f, 0.8f, 1};
    rs.skyBottom = {0.0f, 0.2f, 0.3f, 1};
    cam->drawSky = true;
    cam->backgroundColor = rs.fogColor;
    camObj->transform().SetRotation(Euler(0, 90, 0));  // level, looking away from the sun
    Render();
    ExpectNear(At(kW / 2, kH / 2), rs.fogColor, 3, "horizon");
    Rgb top = At(kW / 2, kH - 1);
    EXPECT_LT(top.r, 0.6f * 255) << top.r << " " << top.g << " " << top.b;  // above the horizon the gradient shows
    // A box far beyond the fog's end is the fog colour too.
    Box({0, 0, 5000}, {1, 0, 0, 1}, false, 400.0f);
    camObj->transform().SetRotation(glm::quat(1, 0, 0, 0));
    cam->farClip = 10000.0f;
    rs.fogEnd = 1000.0f;
    Render();
    ExpectNear(At(kW / 2, kH / 2), rs.fogColor, 3, "fogged box");
    // Without the sky the camera's background shows.
    cam->drawSky = false;
    scene->Clear();
    camObj = scene->CreateObject("Cam");
    cam = camObj->AddComponent<Camera>();
    cam->drawSky = false;
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    Render();
    ExpectNear(At(3, 3), cam->backgroundColor, 2, "background");
}

TEST_F(GLRenderTest, RedBoxAtTheCentreReadsRed) {
    struct Case {
        const char* name;
        float scale;
        int msaa;
        bool post;
        bool lit;
    };
    const Case cases[] = {
        {"plain", 1.0f, 1, false, false},
        {"half render scale", 0.5f, 1, false, false},
        {"4x multisampling", 1.0f, 4, false, false},
        {"post pass with occlusion and depth of field", 1.0f, 2, true, false},
        {"lit by the sun", 1.0f, 1, false, true},
    };
    GameObject* sunObj = scene->CreateObject("Sun");
    sunObj->AddComponent<Light>()->intensity = 1.0f;
    sunObj->transform().SetRotation(Euler(30, 0, 0));  // shining onto the box's front
    Box({0, 0, 0}, {1, 0, 0, 1}, true);
    auto* mr = scene->Find("Box")->GetComponent<MeshRenderer>();
    for (const Case& c : cases) {
        RenderQuality& q = RenderQuality::I();
        q.renderScale = c.scale;
        q.msaa = c.msaa;
        q.postProcessing = c.post;
        q.ambientOcclusion = c.post;
        q.depthOfField = c.post;
        q.dofFocusDistance = 10.0f;
        mr->material()->shading = c.lit ? ShadingModel::Lit : ShadingModel::Unlit;
        Render();
        Rgb p = At(kW / 2, kH / 2);
        if (c.lit) {
            EXPECT_GT(p.r, 120) << c.name;
            EXPECT_LT(p.g, 60) << c.name;
            EXPECT_LT(p.b, 60) << c.name;
        } else {
            ExpectNear(p, {1, 0, 0, 1}, 2, c.name);
        }
        ExpectNear(At(2, 2), {0, 0, 1, 1}, 2, c.name);  // background around it
    }
}

// The opaque pass sets up a textured and a plain program; whichever the
// first batch needs must be the one it draws with.
TEST_F(GLRenderTest, TheFirstBatchDrawsWithItsOwnProgram) {
    const uint8_t red[4] = {255, 0, 0, 255};
    const TextureId tex = backend_->CreateTexture(1, 1, PixelFormat::RGBA8, red);
    GameObject* textured = Box({0, 0, 0}, {1, 1, 1, 1});
    textured->GetComponent<MeshRenderer>()->material()->texture = tex;
    Box({3, 0, 4}, {0, 1, 0, 1});  // plain and farther: its batch comes second
    Render();
    ExpectNear(At(kW / 2, kH / 2), {1, 0, 0, 1}, 2, "textured box, drawn first");
    backend_->DestroyTexture(tex);
}

TEST_F(GLRenderTest, BoxBehindTheCameraIsNotDrawn) {
    Box({0, 0, -20}, {1, 0, 0, 1});
    Render();
    ExpectNear(At(kW / 2, kH / 2), {0, 0, 1, 1}, 2, "centre");
    EXPECT_EQ(backend_->Stats().meshItems, 0);
}

TEST_F(GLRenderTest, WorldToScreenPointMatchesWhereAMarkerIsDrawn) {
    camObj->transform().SetPositionAndRotation({1, 4, -8}, Euler(20, 10, 0));
    const glm::vec3 spots[] = {{0, 0, 0}, {3, 1, 2}, {-2, 2, 1}};
    for (const glm::vec3& spot : spots) {
        scene->Clear();
        camObj = scene->CreateObject("Cam");
        cam = camObj->AddComponent<Camera>();
        cam->drawSky = false;
        cam->backgroundColor = {0, 0, 1, 1};
        camObj->transform().SetPositionAndRotation({1, 4, -8}, Euler(20, 10, 0));
        Box(spot, {0, 1, 0, 1}, true, 0.3f);
        Render();
        glm::vec3 s = cam->WorldToScreenPoint(spot);
        // Centroid of the green pixels.
        std::vector<uint8_t> px;
        ASSERT_TRUE(backend_->ReadPixels(0, 0, kW, kH, px));
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* p = &px[static_cast<size_t>((y * kW + x) * 4)];
                if (p[1] > 200 && p[2] < 60) {
                    sx += x + 0.5;
                    sy += (kH - y) - 0.5;  // rows come top first
                    ++n;
                }
            }
        ASSERT_GT(n, 0) << "marker not drawn";
        EXPECT_NEAR(sx / n, s.x, 1.0) << spot.x << "," << spot.y << "," << spot.z;
        EXPECT_NEAR(sy / n, s.y, 1.0) << spot.x << "," << spot.y << "," << spot.z;
    }
}

// The CPU wave model, written out from the formula.
float CpuHeight(float x, float z, float t, float scale, float calm, glm::vec2 centre) {
    float h = 0.0f;
    for (const OceanWave& w : kOceanWaves) h += w.amplitude * std::sin((x * w.dx + z * w.dz) * w.k + t * w.speed);
    float f = std::clamp(1.0f - (std::hypot(x - centre.x, z - centre.y) - kOceanFadeStart) / (kOceanFadeEnd - kOceanFadeStart), 0.0f, 1.0f);
    float b = std::clamp((std::hypot(x, z) - calm) / kOceanCalmBand, 0.0f, 1.0f);
    float c = b * b * (3.0f - 2.0f * b);
    return (kOceanCalmFloor + (1.0f - kOceanCalmFloor) * c) * f * std::max(scale, 0.0f) * h;
}

TEST_F(GLRenderTest, DrawnSeaHeightMatchesTheCpuWaveModel) {
    struct Case {
        float x, z, time, scale, calm;
        glm::vec2 centre;
    };
    const Case cases[] = {
        {6.0f, 3.5f, 1.3f, 1.0f, 3.0f, {0, 0}},      // open water
        {1.0f, 0.5f, 7.25f, 1.0f, 3.0f, {0, 0}},     // inside the calm circle
        {-12.5f, 20.0f, 42.0f, 2.1f, 5.0f, {0, 0}},  // stormy
        {60.0f, 10.0f, 3.0f, 1.0f, 3.0f, {0, 0}},    // in the far fade
        {5.0f, -4.0f, 2.0f, -1.0f, 3.0f, {0, 0}},    // negative scale: flat
        {198.0f, 3.0f, 5.5f, 1.0f, 3.0f, {200, 0}},  // around a distant stage
    };
    backend_->SetDebugWaterHeight(true);
    for (const Case& c : cases) {
        scene->Clear();
        GameObject* sea = scene->CreateObject("Sea");
        OceanSurface* ocean = sea->AddComponent<OceanSurface>();
        ocean->levels = 3;
        ocean->quadsPerPatch = 16;  // vertices every 0.25 units: the probes sit on vertices
        camObj = scene->CreateObject("Cam");
        cam = camObj->AddComponent<Camera>();
        cam->drawSky = false;
        cam->fieldOfView = 20.0f;
        // Straight down from above the probe point, which sits on a grid vertex.
        camObj->transform().SetPositionAndRotation({c.x, 12.0f, c.z}, Euler(90, 0, 0));
        ShaderGlobals::SetFloat("_OceanTime", c.time);
        ShaderGlobals::SetFloat("_WaveScale", c.scale);
        ShaderGlobals::SetFloat("_CalmRadius", c.calm);
        ShaderGlobals::SetVector("_WaveCenter", glm::vec4(c.centre.x, 0, c.centre.y, 0));
        Render();
        ASSERT_GT(backend_->Stats().oceanPatches, 0);
        // The pixel whose centre sees (x, z): the frame centre, between the
        // middle four pixels; average them.
        double v = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                Rgb p = At(kW / 2 - 1 + dx, kH / 2 - 1 + dy);
                v += (p.r + p.g / 255.0) / 255.0;
            }
        float drawn = static_cast<float>((v / 4.0 - 0.5) * 4.0);
        float cpu = CpuHeight(c.x, c.z, c.time, c.scale, c.calm, c.centre);
        EXPECT_NEAR(drawn, cpu, 0.01f) << "at " << c.x << "," << c.z << " t=" << c.time;
    }
}

TEST_F(GLRenderTest, OverlayDrawsInOrderWithClippingAndGlyphCoverage) {
    Render();
    // A red quad over the left half, clipped to x < 40; then a coverage
    // texture (R8 = 128) tinted green over the right part.
    DrawList2D list;
    auto quad = [&](float x0, float y0, float x1, float y1, glm::vec4 c, TextureId tex, float clipW) {
        auto base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({x0, y0, 0, 1, c.x, c.y, c.z, c.w});
        list.vertices.push_back({x1, y0, 1, 1, c.x, c.y, c.z, c.w});
        list.vertices.push_back({x1, y1, 1, 0, c.x, c.y, c.z, c.w});
        list.vertices.push_back({x0, y1, 0, 0, c.x, c.y, c.z, c.w});
        DrawCmd2D cmd;
        cmd.texture = tex;
        cmd.firstIndex = static_cast<uint32_t>(list.indices.size());
        cmd.indexCount = 6;
        if (clipW >= 0) {
            cmd.clipX = 0;
            cmd.clipY = 0;
            cmd.clipW = clipW;
            cmd.clipH = kH;
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
        list.commands.push_back(cmd);
    };
    std::vector<uint8_t> coverage(4 * 4, 128);
    TextureId glyph = backend_->CreateTexture(4, 4, PixelFormat::R8, coverage.data());
    ASSERT_NE(glyph, 0u);
    quad(0, 0, 80, kH, {1, 0, 0, 1}, 0, 40);
    quad(100, 0, 160, kH, {0, 1, 0, 1}, glyph, -1);
    backend_->RenderScene(*scene, kW, kH);
    backend_->SubmitDrawList(list);
    backend_->FinishFrame();
    ExpectNear(At(20, 45), {1, 0, 0, 1}, 2, "inside the clip");
    ExpectNear(At(60, 45), {0, 0, 1, 1}, 2, "clipped away");
    ExpectNear(At(130, 45), {0, 128 / 255.0f, 127 / 255.0f, 1}, 3, "half coverage over blue");
    const float blended = backend_->Stats().overlayScreens2D;
    EXPECT_NEAR(blended, (80.0f + 60.0f) * kH / (kW * kH), 0.01f) << "both quads' areas (before clipping)";
    // An overlay belongs to one frame only.
    Render();
    ExpectNear(At(20, 45), {0, 0, 1, 1}, 2, "next frame");

    // A panel too faint to move an 8-bit pixel (it only catches taps) is
    // not blended at all; a faint one that shows still is.
    for (float alpha : {0.001f, 0.004f}) {
        list.Clear();
        quad(0, 0, kW, kH, {1, 1, 1, alpha}, 0, -1);
        backend_->RenderScene(*scene, kW, kH);
        backend_->SubmitDrawList(list);
        backend_->FinishFrame();
        EXPECT_NEAR(backend_->Stats().overlayScreens2D, alpha < 0.5f / 255 ? 0.0f : 1.0f, 1e-3f) << alpha;
    }
    backend_->DestroyTexture(glyph);
}

TEST_F(GLRenderTest, APartialTextureDrawsItsRowsLikeTheWholeTextureBeforeAndAfterGrowing) {
    // A 64 x 64 image of which only the top rows are stored: the same
    // coordinates sample the same texels as from a texture holding it all.
    constexpr int kSide = 64;
    std::vector<uint8_t> image(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &image[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            p[3] = 255;
        }
    TextureId whole = backend_->CreateTexture(kSide, kSide, PixelFormat::RGBA8, image.data());
    TextureId part = backend_->CreatePartialTexture(kSide, kSide, 16, PixelFormat::RGBA8);
    ASSERT_NE(whole, 0u);
    ASSERT_NE(part, 0u);
    EXPECT_EQ(backend_->CreatePartialTexture(kSide, kSide, kSide + 1, PixelFormat::RGBA8), 0u) << "more rows than the height";
    backend_->UpdateTexture(part, 0, 0, kSide, 16, image.data());
    // Rows 2..12 stretched over a 60 x 60 square, so filtering blends texels.
    auto draw = [&](TextureId tex, float v1) {
        DrawList2D list;
        const float v0 = 2.0f / kSide;
        list.vertices = {{0, 0, 0, v1, 1, 1, 1, 1}, {60, 0, 1, v1, 1, 1, 1, 1}, {60, 60, 1, v0, 1, 1, 1, 1}, {0, 60, 0, v0, 1, 1, 1, 1}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands.push_back({tex, 0, 6});
        backend_->RenderScene(*scene, kW, kH);
        backend_->SubmitDrawList(list);
        backend_->FinishFrame();
        std::vector<uint8_t> px;
        EXPECT_TRUE(backend_->ReadPixels(0, kH - 60, 60, 60, px));
        return px;
    };
    const std::vector<uint8_t> want = draw(whole, 12.0f / kSide);
    EXPECT_EQ(draw(part, 12.0f / kSide), want) << "16 of 64 rows stored";
    // Grown to 32 rows: clear until the rows are sent again.
    ASSERT_TRUE(backend_->ResizePartialTexture(part, 32));
    EXPECT_FALSE(backend_->ResizePartialTexture(part, kSide * 2)) << "taller than the image";
    backend_->UpdateTexture(part, 0, 0, kSide, 32, image.data());
    EXPECT_EQ(draw(part, 12.0f / kSide), want) << "32 of 64 rows stored";
    const std::vector<uint8_t> deeper = draw(whole, 30.0f / kSide);
    EXPECT_EQ(draw(part, 30.0f / kSide), deeper) << "rows that came with growing";
    backend_->DestroyTexture(whole);
    backend_->DestroyTexture(part);
}

TEST_F(GLRenderTest, CaptureAtSuperSizeDoublesTheFrame) {
    Box({0, 0, 0}, {1, 0, 0, 1});
    Render();
    ImageRGBA one, two;
    std::string err;
    ASSERT_TRUE(backend_->CaptureFrame(one, 1, &err)) << err;
    ASSERT_TRUE(backend_->CaptureFrame(two, 2, &err)) << err;
    EXPECT_EQ(one.width, kW);
    EXPECT_EQ(two.width, kW * 2);
    EXPECT_EQ(two.height, kH * 2);
    uint8_t p[4];
    two.Pixel(kW, kH, p);
    EXPECT_GT(p[0], 240);
    EXPECT_LT(p[2], 20);
    // The next frame is back at the normal size.
    Render();
    ASSERT_TRUE(backend_->CaptureFrame(one, 1, &err));
    EXPECT_EQ(one.width, kW);
}

// A frame drawn straight into the output (its size declared) is the same
// picture as one drawn into the own target and copied, overlay included;
// other sizes still go through the own target.
TEST_F(GLRenderTest, FrameDrawnStraightIntoTheOutputIsTheSamePicture) {
    struct OutputBack {
        ~OutputBack() { backend_->SetOutputFramebuffer(0); }
    } back;
    Box({0, 0, 0}, {0.8f, 0.3f, 0.1f, 1}, false);
    scene->CreateObject("Sun")->AddComponent<Light>();
    RenderQuality::I().postProcessing = true;
    RenderQuality::I().renderScale = 0.67f;  // the post pass scales up
    DrawList2D list;
    for (int i = 0; i < 4; ++i) {
        Vertex2D v{};
        v.x = (i == 1 || i == 2) ? 60.0f : 10.0f;
        v.y = i >= 2 ? 40.0f : 10.0f;
        v.r = 1.0f;
        v.a = 0.5f;
        list.vertices.push_back(v);
    }
    list.indices = {0, 1, 2, 0, 2, 3};
    DrawCmd2D cmd{};
    cmd.indexCount = 6;
    cmd.clipW = -1;
    list.commands.push_back(cmd);
    auto frame = [&](int w, int h) {
        backend_->RenderScene(*scene, w, h);
        backend_->SubmitDrawList(list);
        backend_->FinishFrame();
        std::vector<uint8_t> px;
        EXPECT_TRUE(backend_->ReadPixels(0, 0, w, h, px));
        return px;
    };
    const std::vector<uint8_t> copied = frame(kW, kH);
    backend_->SetOutputFramebuffer(0, kW, kH);
    const std::vector<uint8_t> direct = frame(kW, kH);
    ASSERT_EQ(copied.size(), direct.size());
    int worst = 0;
    for (size_t i = 0; i < copied.size(); ++i) worst = std::max(worst, std::abs(copied[i] - direct[i]));
    EXPECT_LE(worst, 1);
    // The capture draws the frame again into the own target: the same picture.
    ImageRGBA shot;
    std::string err;
    ASSERT_TRUE(backend_->CaptureFrame(shot, 1, &err)) << err;
    ASSERT_EQ(shot.rgba.size(), copied.size());
    worst = 0;
    for (size_t i = 0; i < copied.size(); ++i) worst = std::max(worst, std::abs(copied[i] - shot.rgba[i]));
    EXPECT_LE(worst, 1);
    // A capture between drawing the scene and finishing the frame leaves the
    // window's frame to be finished there, its overlay drawn once.
    backend_->RenderScene(*scene, kW, kH);
    backend_->SubmitDrawList(list);
    ASSERT_TRUE(backend_->CaptureFrame(shot, 1, &err)) << err;
    backend_->FinishFrame();
    std::vector<uint8_t> finished;
    ASSERT_TRUE(backend_->ReadPixels(0, 0, kW, kH, finished));
    worst = 0;
    for (size_t i = 0; i < copied.size(); ++i) worst = std::max(worst, std::abs(copied[i] - finished[i]));
    EXPECT_LE(worst, 1);
    // A frame of another size than the output's goes through the own target.
    EXPECT_EQ(frame(kW / 2, kH / 2).size(), static_cast<size_t>(kW / 2 * kH / 2 * 4));
}

// The sea's depth tint and contact foam read the opaque scene's distances
// from the frame before, through that frame's view. After the camera moves,
// the frame matches one drawn from this frame's own distances (read through
// this frame's view instead, the shallows land where the camera was: about
// 0.14 here), and water that the last view saw only behind a post reads deep
// rather than as foam (about 0.8 as foam). Both differ from the sea alone:
// the read matters.
TEST_F(GLRenderTest, SeaReadsLastFramesDistancesThroughLastFramesView) {
    struct Case {
        const char* name;
        glm::vec3 at, scale;
        glm::vec3 from, fromAngles, to, toAngles;
        double most, least;  // moved vs own at most, own vs the sea alone at least
    };
    const Case cases[] = {
        {"a shoal under the surface", {-1.0f, -0.7f, 1.0f}, {3.0f, 0.6f, 3.0f},
         {0, 5, -7}, {35, 0, 0}, {1.5f, 4.5f, -6.5f}, {33, -5, 0}, 0.07, 0.12},
        {"a post through it, looked round", {0, 0, 0}, {1.5f, 4.5f, 1.5f},
         {0, 5, -7}, {35, 0, 0}, {2.5f, 4, -6}, {32, -18, 0}, 0.2, 2.0},
    };
    auto frame = [&](int w, int h) {
        backend_->RenderScene(*scene, w, h);
        backend_->FinishFrame();
    };
    auto picture = [&] {
        std::vector<uint8_t> px;
        EXPECT_TRUE(backend_->ReadPixels(0, 0, kW, kH, px));
        return px;
    };
    // Mean difference over the colour channels, in 0..255.
    auto diff = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size() || a.empty()) return 255.0;
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        return sum / (static_cast<double>(a.size()) * 0.75);
    };
    const float waveScale = ShaderGlobals::GetFloat("_WaveScale");
    ShaderGlobals::SetFloat("_WaveScale", 0.0f);  // a flat sea: nothing moves but the camera
    GameObject* sunObj = scene->CreateObject("Sun");
    sunObj->AddComponent<Light>()->shadows = false;
    sunObj->transform().SetRotation(Euler(60, 30, 0));
    scene->CreateObject("Sea")->AddComponent<OceanSurface>()->levels = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* thing = Box(c.at, {0.9f, 0.6f, 0.4f, 1}, false, 1.0f);
        thing->transform().SetLocalScale(c.scale);
        camObj->transform().SetPositionAndRotation(c.from, Euler(c.fromAngles.x, c.fromAngles.y, c.fromAngles.z));
        frame(kW, kH);
        camObj->transform().SetPositionAndRotation(c.to, Euler(c.toAngles.x, c.toAngles.y, c.toAngles.z));
        frame(kW, kH);  // reads the distances drawn from `from`
        const std::vector<uint8_t> moved = picture();
        frame(kW / 2, kH / 2);  // new targets: the next frame has no frame before
        frame(kW, kH);          // reads its own distances
        const std::vector<uint8_t> own = picture();
        thing->SetActive(false);
        frame(kW, kH);
        frame(kW, kH);
        const std::vector<uint8_t> alone = picture();
        EXPECT_LT(diff(moved, own), c.most);
        EXPECT_GT(diff(own, alone), c.least);
    }
    ShaderGlobals::SetFloat("_WaveScale", waveScale);
}

TEST_F(GLRenderTest, ShadowDarkensTheGroundUnderABox) {
    GameObject* sunObj = scene->CreateObject("Sun");
    Light* sun = sunObj->AddComponent<Light>();
    sun->shadowStrength = 0.8f;
    sunObj->transform().SetRotation(Euler(90, 0, 0));  // straight down
    auto ground = Material::Create({0.8f, 0.8f, 0.8f, 1});
    GameObject* plane = scene->CreateObject("Ground");
    plane->AddComponent<MeshRenderer>(MeshBuilder::PlaneGrid(40, 40), ground);
    Box({0, 2, 0}, {1, 1, 1, 1}, false, 1.0f);
    camObj->transform().SetPositionAndRotation({0, 12, -6}, Euler(70, 0, 0));
    RenderQuality::I().shadowMapSize = 1024;
    Render();
    glm::vec3 open = cam->WorldToScreenPoint({4, 0, 0.8f});
    Rgb lit = At(static_cast<int>(open.x), static_cast<int>(open.y));
    // The sun straight down puts the shadow right below the box: probe its footprint.
    glm::vec3 foot = cam->WorldToScreenPoint({0.3f, 0, -0.3f});
    Rgb shadowed = At(static_cast<int>(foot.x), static_cast<int>(foot.y));
    EXPECT_LT(shadowed.r, lit.r - 40) << "shadowed " << shadowed.r << " lit " << lit.r;
    RenderQuality::I().shadowDistance = 0.0f;
    Render();
    Rgb noShadow = At(static_cast<int>(foot.x), static_cast<int>(foot.y));
    EXPECT_NEAR(noShadow.r, lit.r, 6);
}

}  // namespace

namespace {

// The global shader values and the post grade change the picture the way
// the lighting code expects: storms darken, caustics brighten the seabed
// while under water, the underwater grade tints towards blue-green.
TEST_F(GLRenderTest, GlobalValuesAndGradeChangeThePicture) {
    struct Case {
        const char* name;
        std::function<void()> apply;
        std::function<void(Rgb before, Rgb after)> check;
    };
    GameObject* sunObj = scene->CreateObject("Sun");
    sunObj->AddComponent<Light>()->shadows = false;
    sunObj->transform().SetRotation(Euler(90, 0, 0));
    auto floorMat = Material::Create({0.6f, 0.6f, 0.6f, 1});
    GameObject* seabed = scene->CreateObject("Seabed");
    seabed->transform().SetPosition({0, -3, 0});
    seabed->AddComponent<MeshRenderer>(MeshBuilder::PlaneGrid(60, 60), floorMat);
    camObj->transform().SetPositionAndRotation({0, 5, 0}, Euler(90, 0, 0));
    ShaderGlobals::SetColor("_RaftAmbientSky", {0.3f, 0.3f, 0.3f, 1});
    ShaderGlobals::SetColor("_RaftAmbientGround", {0.3f, 0.3f, 0.3f, 1});
    const Case cases[] = {
        {"storm darkening", [] { ShaderGlobals::SetFloat("_StormDarken", 1.0f); },
         [](Rgb b, Rgb a) { EXPECT_LT(a.r, b.r - 30); }},
        {"caustics under water", [] {
             ShaderGlobals::SetFloat("_CausticStrength", 1.0f);
             ShaderGlobals::SetFloat("_OceanTime", 2.0f);
         },
         nullptr},
        {"underwater grade", [] {
             RenderQuality::I().postProcessing = true;
             RenderQuality::I().underwaterWeight = 1.0f;
         },
         [](Rgb b, Rgb a) {
             EXPECT_LT(a.r, b.r - 20);
             EXPECT_GT(a.b, a.r);
         }},
    };
    for (const Case& c : cases) {
        ShaderGlobals::SetFloat("_StormDarken", 0.0f);
        ShaderGlobals::SetFloat("_CausticStrength", 0.0f);
        RenderQuality::I().postProcessing = false;
        RenderQuality::I().underwaterWeight = 0.0f;
        Render();
        // Caustics vary over the floor: compare a few spots, not one.
        Rgb before = At(kW / 2, kH / 2), beforeSide = At(kW / 4, kH / 3);
        c.apply();
        Render();
        Rgb after = At(kW / 2, kH / 2), afterSide = At(kW / 4, kH / 3);
        SCOPED_TRACE(c.name);
        if (c.check) c.check(before, after);
        else EXPECT_TRUE(after.r != before.r || afterSide.r != beforeSide.r);
    }
    ShaderGlobals::SetFloat("_StormDarken", 0.0f);
    ShaderGlobals::SetFloat("_CausticStrength", 0.0f);
}

}  // namespace
