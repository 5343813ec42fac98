// Particles and trails over scaled time; camera projections; image files.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Runs particles and trails through simulated frames, checks that camera projection and picking
// rays agree, and writes images to disk to read them back. The fixture advances the shared clock
// and then ticks its scene, so lifetimes can be counted in steps. It resets that clock before and
// after each test, which also undoes a changed time scale. The camera and image tests stand apart
// from the fixture and build what they need themselves.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock has to move before the tick, since components read the delta it sets; the
            // other way round, each tick would use the previous frame's delta.
            Time::BeginFrame(dt);
            scene.Tick();
        }
    }
    ParticleSystem* MakeBurst(int count, float lifetime) {
        GameObject* g = scene.CreateObject("Splash");
        auto* ps = g->AddComponent<ParticleSystem>();
        // Emission must wait for the test's own Play call, so this is switched off before the
        // first tick.
        ps->playOnAwake = false;
        ps->bursts = {{0.0f, count}};
        // Equal bounds take the random spread out of the lifetime, which makes the frame of death
        // predictable.
        ps->startLifetimeMin = ps->startLifetimeMax = lifetime;
        ps->duration = 0.5f;
        return ps;
    }
    Scene scene;
};

TEST_F(EffectsTest, BurstPlaysStopsAndClears) {
    ParticleSystem* ps = MakeBurst(20, 1.0f);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 20);
    // Stop ends emission but lets the live particles run out.
    ps->Stop();
    Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 20);
    EXPECT_TRUE(ps->IsAlive());
    // That is eleven steps of 0.1 s in all, 1.1 s against a lifetime of 1 s.
    Step(0.1f, 9);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // Clear empties at once.
    ps->Play();
    Step(0.1f);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(EffectsTest, LifetimesRunOnScaledTime) {
    ParticleSystem* ps = MakeBurst(5, 0.5f);
    ps->Play();
    Step(0.05f);
    Time::SetTimeScale(0.0f);
    Step(0.1f, 20);  // two real seconds frozen
    EXPECT_EQ(ps->ParticleCount(), 5);
    Time::SetTimeScale(1.0f);
    // The burst had used at most 0.05 s of its 0.5 s before the freeze, so five more steps of 0.1
    // s finish it.
    Step(0.1f, 5);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(EffectsTest, EmissionRateMultiplierScalesRateAndBursts) {
    struct Case {
        float multiplier;
        int expected;
    };
    // Ten frames of 0.1 s at 20 per second give 20 particles on top of the burst of 10. At half
    // the multiplier both parts halve, to 10 and 5.
    for (const Case& c : {Case{1.0f, 10 + 20}, Case{0.5f, 5 + 10}, Case{0.0f, 0}}) {
        Scene local;
        GameObject* g = local.CreateObject("Rain");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = true;
        ps->rateOverTime = 20.0f;
        ps->bursts = {{0.0f, 10}};
        // Particles live for 5 s and the run lasts 1 s, so none dies and the live count equals the
        // number emitted.
        ps->startLifetimeMin = ps->startLifetimeMax = 5.0f;
        ps->duration = 5.0f;
        ps->maxParticles = 1000;
        ps->emissionRateMultiplier = c.multiplier;
        ps->Play();
        for (int i = 0; i < 10; ++i) {
            Time::BeginFrame(0.1f);
            local.Tick();
        }
        // The rate may leave a fraction of a particle pending at the end, hence the margin of one.
        EXPECT_NEAR(ps->ParticleCount(), c.expected, 1) << "multiplier " << c.multiplier;
    }
}

TEST_F(EffectsTest, MaxParticlesCapsEmissionAndStartValuesApply) {
    ParticleSystem* ps = MakeBurst(500, 1.0f);
    ps->maxParticles = 50;
    // Equal colours, and the constant alpha below, leave no random mix or fade, so the vertex
    // colour can be compared exactly.
    ps->startColor = ps->startColor2 = {0, 1, 0, 1};
    ps->startSizeMin = ps->startSizeMax = 2.0f;
    ps->alphaAtStart = ps->alphaAtEnd = 1.0f;
    ps->Play();
    Step(0.01f);
    EXPECT_EQ(ps->ParticleCount(), 50);
    std::vector<ColorVertex> verts;
    ps->BuildGeometry(ViewBasis{}, verts);
    // The cap leaves 50 of the 500 requested particles, each a quad of two triangles: 50 * 6 = 300
    // vertices.
    ASSERT_EQ(verts.size(), 300u);
    EXPECT_EQ(verts[0].color, glm::vec4(0, 1, 0, 1));
    // Quad half size is start size / 2 along the camera's right and up.
    EXPECT_NEAR(glm::distance(verts[0].position, verts[1].position), 2.0f, 1e-3f);
}

TEST_F(EffectsTest, TrailRecordsMovementExpiresAndClears) {
    GameObject* g = scene.CreateObject("Bolt");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->minVertexDistance = 0.1f;
    // Each frame moves one unit, well over the minimum distance of 0.1, so each adds a point. The
    // five frames take 0.25 s, less than the 0.3 s a point lasts.
    for (int i = 0; i < 5; ++i) {
        g->transform().SetPosition({static_cast<float>(i), 0, 0});
        Step(0.05f);
    }
    EXPECT_EQ(trail->PositionCount(), 5);
    // Standing still, points expire after `time`.
    Step(0.05f, 8);
    // Eight frames are 0.4 s, long enough for the recorded points to expire. One point may remain
    // where the object stands.
    EXPECT_LE(trail->PositionCount(), 1);
    g->transform().SetPosition({10, 0, 0});
    Step(0.05f);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(CameraTest, WorldToScreenAndBackAgree) {
    // The camera tests share this screen size; it fixes both the aspect ratio and the pixel
    // coordinates expected below.
    Input::SetScreenSize({640, 360});
    Scene scene;
    GameObject* g = scene.CreateObject("Cam");
    Camera* cam = g->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    g->transform().SetPositionAndRotation({2, 8, -12}, Euler(30, 15, 0));
    struct Case {
        glm::vec3 world;
        bool behind;
    };
    // The last point lies 8 units behind the camera along Z, which gives a negative depth even
    // with the camera tilted.
    const Case cases[] = {{{0, 0, 0}, false}, {{5, 1, 3}, false}, {{-3, 0, 6}, false}, {{2, 8, -20}, true}};
    for (const Case& c : cases) {
        bool behind = false;
        glm::vec3 s = cam->WorldToScreenPoint(c.world, &behind);
        EXPECT_EQ(behind, c.behind);
        if (c.behind) {
            EXPECT_LT(s.z, 0.0f);
            continue;
        }
        // The depth is measured along the camera's forward axis, not as the straight distance to
        // the point.
        EXPECT_NEAR(s.z, glm::dot(c.world - g->transform().Position(), g->transform().Forward()), 1e-3f);
        Ray r = cam->ScreenPointToRay(glm::vec2(s));
        // This is the point of the ray nearest to the target, found by projecting onto a unit
        // direction. If picking undoes projection, the two coincide.
        glm::vec3 closest = r.origin + r.direction * glm::dot(c.world - r.origin, r.direction);
        EXPECT_LT(glm::distance(closest, c.world), 1e-3f);
    }
    // The screen centre is straight ahead; +X world is on the right for a camera facing +Z.
    g->transform().SetPositionAndRotation({0, 0, -10}, glm::quat(1, 0, 0, 0));
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 180.0f, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 320.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 180.0f);
    Ray mid = cam->ScreenPointToRay({320, 180});
    EXPECT_NEAR(mid.direction.z, 1.0f, 1e-5f);
}

TEST(CameraTest, MainPrefersTheTaggedCamera) {
    Scene scene;
    Camera* a = scene.CreateObject("A")->AddComponent<Camera>();
    GameObject* bo = scene.CreateObject("B");
    bo->SetTag("MainCamera");
    Camera* b = bo->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), b);
    // An inactive camera no longer counts, tag or not, so the choice falls back to the untagged
    // one.
    bo->SetActive(false);
    EXPECT_EQ(Camera::Main(), a);
}

TEST(ImageRGBATest, PngAndJpegRoundTrip) {
    ImageRGBA img;
    img.width = 8;
    img.height = 4;
    img.rgba.assign(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &img.rgba[static_cast<size_t>((y * 8 + x) * 4)];
            // Red follows the column and green the row, so a flipped or swapped image would not
            // match. The largest values, 210 and 180, fit in a byte.
            p[0] = static_cast<uint8_t>(x * 30);
            p[1] = static_cast<uint8_t>(y * 60);
            p[2] = 200;
            p[3] = 255;
        }
    std::string png = Files::DataPath("shot.png"), jpg = Files::DataPath("shot.jpg");
    std::string err;
    ASSERT_TRUE(img.WritePng(png, &err)) << err;
    ASSERT_TRUE(img.WriteJpeg(jpg, 93, &err)) << err;
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(0, std::memcmp(back, img.rgba.data(), img.rgba.size()));  // lossless, top row first
    stbi_image_free(back);
    back = stbi_load(jpg.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    // JPEG is lossy, so only the constant blue channel is checked, with some room.
    EXPECT_NEAR(back[2], 200, 12);
    stbi_image_free(back);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(png + ".tmp"));
}

TEST(ImageRGBATest, FailuresReportAndWriteNothing) {
    ImageRGBA empty;
    std::string err;
    EXPECT_FALSE(empty.WritePng(Files::DataPath("empty.png"), &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(Files::Exists(Files::DataPath("empty.png")));
    ImageRGBA one;
    // The image itself is valid here, so only the path can make the write fail.
    one.width = one.height = 1;
    one.rgba = {1, 2, 3, 255};
    err.clear();
    EXPECT_FALSE(one.WritePng("/nonexistent-dir/sub/x.png", &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
