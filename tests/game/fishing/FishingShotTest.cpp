// The fishing HUD, the landing (the species' own model leaping from the big
// splash and flying in) and the catch popup in real frames under SDL's
// offscreen GL driver (1920 × 1080 and 1280 × 720). The 1920 splash frame
// is kept as docs/fishing.png. Skipped without a GL 3.3 context. Set
// BRINEVALE_FISHING_SHOT to a folder to keep the other frames there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Core/GameManager.h"
#include "Core/SaveData.h"
#include "Core/TutorialController.h"
#include "Fishing/FishingController.h"
#include "HeadlessGame.h"
#include "Ocean/OceanWaves.h"
#include "Raft/RaftGrid.h"
#include "UI/CatchPopup.h"
#include "UI/UIManager.h"
#include "engine/core/Input.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/ImageRGBA.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace {

TEST(FishingShot, FightAndCatchFrames) {
    std::string why;
    auto gl = engine::OffscreenGL::Create(1920, 1080, &why);
    if (!gl) GTEST_SKIP() << "no GL 3.3 context: " << why;
    engine::GLRenderBackend backend;
    if (!backend.Init(&why)) GTEST_SKIP() << "renderer set-up failed: " << why;
    const char* keep = std::getenv("BRINEVALE_FISHING_SHOT");
    for (glm::vec2 size : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::RenderQuality::Reset();
        engine::Input::Reset();
        test::HeadlessGame g;
        game::SaveData s;
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) s.tiles.push_back({x, y});
        s.raftLevel = 4;
        s.tutorialStep = 6;
        g.WriteSaveFile(s, g.WallClock());
        engine::Input::SetScreenSize(size);
        engine::UIScreen::SetSize(size);
        g.Start();
        g.Step();
        g.Hub().BeginGame();
        g.Step();
        if (auto* t = g.Hub().Tutorial()) t->SkipForTest();
        g.StepSeconds(2.0f);  // the HUD has faded in after the title
        game::FishingController& f = *g.Hub().Fishing();
        f.BeginChoosing();
        f.SitAt(g.Hub().Raft()->GetTile({2, 0}));
        ASSERT_EQ(f.Current(), game::FishingController::State::Ready);
        g.StepSeconds(1.0f);
        f.DebugHook();
        f.PressAction(true);
        g.StepSeconds(0.3f);

        auto shoot = [&](const std::string& name, const std::string& path = "") {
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
            if (!path.empty()) {
                EXPECT_TRUE(frame.WritePng(path, &why)) << why;
            }
        };
        shoot("fishing-fight");
        f.PressAction(false);
        f.DebugCatch(game::ItemQuality::Legendary);
        g.StepSeconds(0.25f);  // the fish leaps from the big splash
        ASSERT_EQ(f.Current(), game::FishingController::State::Landing);
        shoot("fishing-splash", w == 1920 ? std::string(BRINEVALE_DOCS_DIR) + "/fishing.png" : "");
        g.StepSeconds(0.61f);  // and is nearly in front of the camera
        ASSERT_EQ(f.Current(), game::FishingController::State::Landing);
        shoot("fishing-landing");
        g.StepSeconds(0.64f);
        EXPECT_TRUE(g.Hub().UI()->catchPopup->IsOpen());
        shoot("fishing-catch");
    }
    engine::UIScreen::ClearSize();
    engine::Input::Reset();
}

}  // namespace
