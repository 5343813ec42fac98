// A real frame of a cutscene shot under SDL's offscreen GL driver: the
// colony raft set piece on the open sea, the letterbox bars, and a line of
// dialogue half typed. Kept as docs/cutscene.png. Skipped with a message
// when no GL 3.3 context can be made here.
#include <gtest/gtest.h>

#include <string>

#include "Ocean/OceanWaves.h"
#include "StoryGame.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UISystem.h"

namespace test {
namespace {

TEST(CutsceneShot, ALetterboxedShotOverTheColonyRaft) {
    constexpr int kW = 1280, kH = 720;
    std::string why;
    auto gl = engine::OffscreenGL::Create(kW, kH, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    engine::RenderQuality::Reset();

    StoryGame g;
    g.Boot();
    g.Begin();
    game::CutsceneShot shot = StoryGame::Shot("大家快来看！远处好像有一座漂浮的城市……我们得做好准备。", "xiaoman", 6.0f);
    shot.stage = "raft_colony";
    shot.camFrom = {6.5f, 4.2f, -9.0f};
    shot.camTo = {5.5f, 3.6f, -8.0f};
    shot.lookFrom = {0, 1.0f, 0};
    shot.lookTo = {0, 1.2f, 0};
    shot.fov = 40;
    shot.mood = game::CutsceneMood::Dawn;
    g.Story().library.chapters.push_back(StoryGame::Chapter("shot", 5, {shot}));
    ASSERT_TRUE(g.Story().PlayById("shot", {}));
    g.StepSeconds(0.6f + 1.2f);  // past the fade-in, the line half typed
    ASSERT_EQ(g.Story().ShotIndex(), 0);
    ASSERT_LT(g.View().FadeAlpha(), 0.01f);

    game::OceanWaves::PushToShaders();
    backend.RenderScene(g.Scene(), kW, kH);
    engine::UISystem::Render(g.Scene(), backend, kW, kH);
    backend.FinishFrame();
    engine::ImageRGBA frame;
    ASSERT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
    EXPECT_TRUE(frame.WritePng(std::string(BRINEVALE_DOCS_DIR) + "/cutscene.png", &why)) << why;

    // Letterbox: black rows at the very top and bottom, picture between.
    uint8_t px[4];
    for (int y : {2, kH - 3}) {
        frame.Pixel(kW / 3, y, px);
        EXPECT_LT(px[0] + px[1] + px[2], 20) << "bar at row " << y;
    }
    frame.Pixel(kW / 2, kH / 3, px);
    EXPECT_GT(px[0] + px[1] + px[2], 60) << "the picture shows between the bars";
    engine::RenderQuality::Reset();
}

}  // namespace
}  // namespace test
