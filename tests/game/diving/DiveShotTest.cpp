// A dive drawn for real under SDL's offscreen GL driver at 1280 × 720 and
// 1920 × 1080: the diver over the seabed with the dive HUD, and the summary.
// Skipped without a GL 3.3 context. Set BRINEVALE_DIVE_SHOT to a folder to
// keep the frames there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Core/GameManager.h"
#include "Core/ResourceBank.h"
#include "DiveGame.h"
#include "Diving/DiveController.h"
#include "Ocean/OceanWaves.h"
#include "engine/core/Input.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace test {
namespace {

TEST(DiveShot, DiverOverTheSeabedAndTheSummary) {
    std::string why;
    // Made before the renderer and destroyed after it, because Init and all drawing need a live
    // context.
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_DIVE_SHOT");
    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();
        // Sizes are set before the game is built, so its scene and HUD start out at the size of
        // the frame.
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        // The last argument leaves the real summary popup in place, since the second picture has
        // to show it.
        DiveGame g(2, true, false);
        // Draws the current state without stepping the game. Waves are pushed before the scene
        // that uses them, the UI goes on top, and the capture comes after FinishFrame. Name and
        // width together keep the files apart, as in dive-1280.png and dive-summary-1920.png.
        auto shoot = [&](const std::string& name) {
            game::OceanWaves::PushToShaders();
            backend.RenderScene(g.Scene(), w, h);
            engine::UISystem::Render(g.Scene(), backend, w, h);
            backend.FinishFrame();
            engine::ImageRGBA frame;
            EXPECT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
            EXPECT_EQ(frame.width, w);
            if (keep) {
                EXPECT_TRUE(frame.WritePng(std::string(keep) + "/" + name + "-" + std::to_string(w) + ".png", &why))
                    << why;
            }
        };
        ASSERT_TRUE(g.DiveDown());
        // With no loot in reach of the search the diver stays where it is and the picture is still
        // taken.
        if (auto p = g.Dive().NearestLoot()) g.Dive().DebugSwimTo(*p);
        g.StepSeconds(1.5f);
        shoot("dive");
        g.Hub().Bank().Add(game::ResourceType::Scrap, 24);
        g.Dive().Ascend();
        // Returns when the dive is over or after 60 seconds' worth of steps. The extra 0.6 seconds
        // give the summary time to appear before the picture.
        g.StepUntilSurface();
        g.StepSeconds(0.6f);
        shoot("dive-summary");
    }
}

}  // namespace
}  // namespace test
