// Real frames of the game scene under SDL's offscreen driver (llvmpipe): a
// sunny day and a full storm seen through the game camera. The storm frame
// is darker and greyer, with rain streaks over it. Skipped with a message
// when no GL 3.3 context can be made here.
//
// Set BRINEVALE_STORM_SHOT / BRINEVALE_SUNNY_SHOT to .png paths to keep the
// frames as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "AtmosphereScene.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/Input.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace test {
namespace {

constexpr int kW = 640, kH = 360;

struct FrameStats {
    double luminance = 0;   // mean, 0..255
    double saturation = 0;  // mean of max - min channel, 0..255
};

FrameStats Measure(const engine::ImageRGBA& img) {
    FrameStats s;
    uint8_t p[4];
    int n = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2) {
            img.Pixel(x, y, p);
            s.luminance += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            s.saturation += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            ++n;
        }
    s.luminance /= n;
    s.saturation /= n;
    return s;
}

class StormFrameTest : public AtmosphereScene {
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
    }

    // The game scene with a raft-sized wooden deck, a few seconds into play.
    void BuildSea() {
        engine::Input::SetScreenSize({kW, kH});
        Begin();
        engine::Input::SetScreenSize({kW, kH});
        raft->radius = 3.0f;
        auto wood = engine::Material::Create({0.55f, 0.38f, 0.22f, 1.0f});
        game_->Scene()
            .CreateObject("RaftDeck")
            ->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Cylinder(2.6f, 0.35f, 8), wood);
        StepSeconds(3.0f);
    }
    engine::ImageRGBA Shot(const char* envPath) {
        backend_->RenderScene(game_->Scene(), kW, kH);
        backend_->FinishFrame();
        engine::ImageRGBA img;
        std::string err;
        EXPECT_TRUE(backend_->CaptureFrame(img, 1, &err)) << err;
        if (const char* path = std::getenv(envPath)) {
            EXPECT_TRUE(img.WritePng(path, &err)) << err;
        }
        return img;
    }

    static inline engine::OffscreenGL* gl_ = nullptr;
    static inline engine::GLRenderBackend* backend_ = nullptr;
    static inline std::string skipReason_;
};

TEST_F(StormFrameTest, StormIsDarkerAndGreyerThanASunnyDay) {
    BuildSea();
    ASSERT_FLOAT_EQ(weather->Intensity(), 0.0f);
    const FrameStats sunny = Measure(Shot("BRINEVALE_SUNNY_SHOT"));

    weather->StartStorm();
    StepSeconds(5.0f);  // full intensity, the first clap has faded
    ASSERT_FLOAT_EQ(weather->Intensity(), 1.0f);
    ASSERT_FLOAT_EQ(lighting->flash, 0.0f);
    ASSERT_NE(weather->Rain(), nullptr);
    EXPECT_GT(weather->Rain()->ParticleCount(), 300) << "it rains";
    const FrameStats storm = Measure(Shot("BRINEVALE_STORM_SHOT"));

    EXPECT_LT(storm.luminance, 0.75 * sunny.luminance) << "sunny " << sunny.luminance << " storm " << storm.luminance;
    EXPECT_LT(storm.saturation, 0.8 * sunny.saturation)
        << "sunny " << sunny.saturation << " storm " << storm.saturation;
    EXPECT_GT(storm.luminance, 20.0) << "dark, not black";
}

}  // namespace
}  // namespace test
