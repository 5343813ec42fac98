// The expedition panel and the result popup in a real frame under SDL's
// offscreen GL driver at 1920 × 1080 and 1280 × 720. Skipped without a GL
// 3.3 context. Set BRINEVALE_VOYAGES_SHOT to a folder to keep the frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "VoyageScene.h"
#include "Core/GameManager.h"
#include "Ocean/OceanWaves.h"
#include "UI/ExpeditionPanel.h"
#include "UI/ExpeditionResultPopup.h"
#include "UI/UIManager.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

// The context and the renderer are made once and serve both sizes, while each size gets its own
// game. The context is declared before the renderer, so it is destroyed after it and is still
// there during the renderer's clean-up.
TEST(VoyageShot, PanelAndResult) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_VOYAGES_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w));
        // Quality is static state, so the second size must not inherit what the first one left.
        engine::RenderQuality::Reset();
        test::VoyageOptions o;
        o.realUI = true;
        test::VoyageScene s(o);
        // Input and interface keep separate static sizes. Both are set before Begin so that the
        // first frame is already laid out for this size.
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        s.Begin();
        s.Game().StepSeconds(8);  // level-up banners and toasts of the start fade
        // Draws the current state without advancing the game, so callers step time first. The
        // interface is drawn after the scene to lie on top of it, and the capture follows
        // FinishFrame. Capturing is checked even when no folder is set; a kept file is named like
        // expeditions-1920.png.
        auto shoot = [&](const std::string& name) {
            game::OceanWaves::PushToShaders();
            backend.RenderScene(s.Game().Scene(), w, h);
            engine::UISystem::Render(s.Game().Scene(), backend, w, h);
            backend.FinishFrame();
            engine::ImageRGBA frame;
            EXPECT_TRUE(backend.CaptureFrame(frame, 1, &why)) << why;
            EXPECT_EQ(frame.width, w);
            if (keep) {
                EXPECT_TRUE(frame.WritePng(std::string(keep) + "/" + name + "-" + std::to_string(w) + ".png", &why));
            }
        };
        // Sent before the panel opens, so the first picture is taken with a voyage under way while
        // a different region is selected.
        ASSERT_TRUE(s.Exp().TrySend(s.Region(), game::VehicleType::Submarine));
        s.Hub().UI()->ShowExpeditions();
        auto* panel = s.Game().Scene().FindObjectOfType<game::ExpeditionPanel>(true);
        ASSERT_NE(panel, nullptr);
        panel->SelectRegion(s.Hub().Config().GetRegion("coral_isles"));
        s.Game().StepSeconds(0.6f);
        shoot("expeditions");
        // The panel is closed and given time to go before the clock jumps, so that the returning
        // voyage opens its popup without it.
        panel->Close();
        s.Game().StepSeconds(0.4f);
        s.Game().AdvanceWallClock(1000);
        s.Game().StepSeconds(1.6f);
        auto* result = s.Game().Scene().FindObjectOfType<game::ExpeditionResultPopup>(true);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->IsOpen());
        shoot("expedition-result");
    }
    // Drops the forced size so that later tests in the same process do not run with 1280 × 720.
    engine::UIScreen::ClearSize();
}

}  // namespace
