// A real frame of the sea seen through the game camera, under SDL's
// offscreen driver (llvmpipe): the raft sits where the camera looks and the
// drawn sea is calm around it. Skipped with a message when no GL 3.3
// context can be made here.
//
// Set BRINEVALE_SEA_SHOT to a .png path to keep the lit frame as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CameraScene.h"
#include "Ocean/OceanWaves.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OceanSurface.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace test {
namespace {

constexpr int kW = 640, kH = 360;
constexpr float kRaftRadius = 3.0f;

class SeaFrameTest : public CameraScene {
protected:
    static void SetUpTestSuite() {
        std::string why;
        gl_ = engine::OffscreenGL::Create(kW, kH, &why).release();
        if (!gl_) {
            skipReason_ = "no GL 3.3 context: " + why;
            return;
        }
        backend_ = new engine::GLRenderBackend();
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
        engine::RenderQuality::Reset();
        engine::RenderSettings::Reset();
    }
    void TearDown() override {
        game_.reset();
        if (backend_) backend_->SetDebugWaterHeight(false);
        engine::RenderQuality::Reset();
        engine::RenderSettings::Reset();
        game::OceanWaves::ResetDefaults();
    }

    // The game scene with a sun, the sea and a raft-sized wooden disc; the
    // camera in the normal view over it after a few seconds of waves.
    void BuildSea() {
        Begin(kRaftRadius);
        engine::Input::SetScreenSize({kW, kH});
        engine::Scene& s = game_->Scene();
        engine::GameObject* sun = s.CreateObject("Sun");
        sun->AddComponent<engine::Light>();
        sun->transform().SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));
        s.CreateObject("Sea")->AddComponent<engine::OceanSurface>();
        auto wood = engine::Material::Create({0.55f, 0.38f, 0.22f, 1.0f});
        raftDisc = s.CreateObject("RaftDisc");
        raftDisc->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Cylinder(kRaftRadius - 0.4f, 0.35f, 8),
                                                     wood);
        Play();
        StepSeconds(3.0f);
    }
    void Render() {
        backend_->RenderScene(game_->Scene(), kW, kH);
        backend_->FinishFrame();
    }
    // Drawn water height at a world point of the sea (debug height frame);
    // false when the point is off screen.
    bool DrawnHeight(float x, float z, float& h) {
        const glm::vec3 sp = cam->WorldToScreenPoint({x, game::OceanWaves::Height(x, z), z}, glm::vec2(kW, kH));
        const int px = static_cast<int>(sp.x), py = static_cast<int>(sp.y);
        if (sp.z <= 0.0f || px < 0 || py < 0 || px >= kW || py >= kH) return false;
        std::vector<uint8_t> rgba;
        if (!backend_->ReadPixels(px, kH - 1 - py, 1, 1, rgba) || rgba.size() < 4) return false;
        h = static_cast<float>(((rgba[0] + rgba[1] / 255.0) / 255.0 - 0.5) * 4.0);
        return true;
    }

    static inline engine::OffscreenGL* gl_ = nullptr;
    static inline engine::GLRenderBackend* backend_ = nullptr;
    static inline std::string skipReason_;
    engine::GameObject* raftDisc = nullptr;
};

TEST_F(SeaFrameTest, RaftSitsInTheMiddleOfACalmCircle) {
    BuildSea();
    ASSERT_FLOAT_EQ(game::OceanWaves::CalmRadius(), kRaftRadius) << "the hub sets the calm circle from the raft";
    // A storm-strength sea, so the calm circle stands out.
    game::OceanWaves::SetScale(1.6f);
    game::OceanWaves::PushToShaders();

    // Lit frame: the raft is drawn where the camera looks.
    Render();
    ASSERT_GT(backend_->Stats().oceanPatches, 0);
    engine::ImageRGBA shot;
    std::string err;
    ASSERT_TRUE(backend_->CaptureFrame(shot, 1, &err)) << err;
    const glm::vec3 raftOnScreen = cam->WorldToScreenPoint({0.0f, 0.35f, 0.0f}, glm::vec2(kW, kH));
    uint8_t p[4];
    shot.Pixel(static_cast<int>(raftOnScreen.x), kH - 1 - static_cast<int>(raftOnScreen.y), p);
    EXPECT_GT(p[0], p[2]) << "wood (reddish), not water (bluish), at the raft";
    if (const char* path = std::getenv("BRINEVALE_SEA_SHOT")) {
        EXPECT_TRUE(shot.WritePng(path, &err)) << err;
    }

    // Height frame without the raft: the drawn sea inside the calm circle
    // stays well below the open sea's swell, and matches the wave model.
    raftDisc->SetActive(false);
    engine::RenderQuality::I().postProcessing = false;
    backend_->SetDebugWaterHeight(true);
    Render();
    float calmMax = 0.0f, openMax = 0.0f;
    int openSeen = 0;
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
        const float c = std::cos(a), s = std::sin(a);
        float h = 0.0f;
        for (float r : {0.5f, 1.5f, 2.5f}) {
            ASSERT_TRUE(DrawnHeight(r * c, r * s, h)) << "the raft's water is in view";
            EXPECT_NEAR(h, game::OceanWaves::Height(r * c, r * s), 0.08f) << "at r " << r << " angle " << a;
            calmMax = std::max(calmMax, std::fabs(h));
        }
        for (float r : {9.0f, 11.0f}) {
            if (!DrawnHeight(r * c, r * s, h)) continue;
            ++openSeen;
            openMax = std::max(openMax, std::fabs(h));
        }
    }
    ASSERT_GE(openSeen, 12) << "enough open water in view";
    EXPECT_GT(openMax, 0.2f) << "the open sea has waves";
    EXPECT_LT(calmMax, 0.5f * openMax) << "calm " << calmMax << " open " << openMax;
}

}  // namespace
}  // namespace test
